#include "PictureCaptions.h"

#include <QLabel>

QLabel* PictureCaptions::add(QWidget* panel, const QRect& where, const QString& text)
{
    auto* caption = new QLabel(panel);
    caption->setObjectName(QStringLiteral("pictureCaption"));
    // The picture shows the text; the label only names it. A panel's own
    // border-image would be drawn again in each label.
    caption->setStyleSheet(QStringLiteral("border-image: none; background: transparent; border: none;"));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAccessibleName(text);
    caption->setGeometry(where);
    return caption;
}
