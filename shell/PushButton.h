#pragma once

#include <QPushButton>
#include <QString>

// Push button of the Designer forms. Besides behaving as a plain button it can
// carry an id and draw itself from a pair of images sharing one path prefix:
// prefix + "_normal.png" and prefix + "_hover.png".
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);
    ~PushButton() override;

    void setId(int id);
    int id() const;

    // 0 normal (hover image on mouse-over), 1 and 2 selected (hover image
    // throughout); any other value drops the button's own style.
    void setState(int state);
    int state() const;

    void setImagePath(const QString& prefix);

    static QString styleSheetFor(int state, const QString& prefix);

private:
    int m_id = 0;
    QString m_prefix;
    int m_state = 0;
};
