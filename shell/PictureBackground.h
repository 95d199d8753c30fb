#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

// Paints a picture stretched over a widget, as a style sheet's border-image
// would, but decodes it only when the widget is first painted and only at
// the size drawn, and keeps that one copy. A style sheet decodes its
// pictures as soon as a rule is resolved, whether or not anything is drawn.
class PictureBackground : public QObject
{
    Q_OBJECT
public:
    // Owned by `widget`.
    static PictureBackground* install(QWidget* widget, const QString& path);

    // Whether the picture has been decoded (only after a paint).
    bool isDecoded() const { return !m_pixmap.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PictureBackground(QWidget* widget, const QString& path);

    QWidget* m_widget;
    QString m_path;
    QPixmap m_pixmap;
};
