/*
 * Draws a button from two images by generating a style sheet out of a path prefix and a state.
 * Both are remembered, so a change of either rebuilds the sheet from the two together.
 */
#include "PushButton.h"

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
{
    // No style of its own: the form's style sheet stays until an image is set.
}

PushButton::~PushButton() = default;

void PushButton::setId(int id)
{
    m_id = id;
}

int PushButton::id() const
{
    return m_id;
}

QString PushButton::styleSheetFor(int state, const QString& prefix)
{
    const QString normal = prefix + QStringLiteral("_normal.png");
    const QString hover = prefix + QStringLiteral("_hover.png");
    switch (state) {
    case 0:
        return QStringLiteral("QPushButton{background-color: transparent;border-image: url(%1)}"
                              "QPushButton:hover{background-color: transparent;border-image: url(%2)}")
            .arg(normal, hover);
    case 1:
    case 2:
        return QStringLiteral("QPushButton{border-image: url(%1)}").arg(hover);
    default:
        return QString();
    }
}

void PushButton::setState(int state)
{
    setStyleSheet(styleSheetFor(state, m_prefix));
    m_state = state;
}

int PushButton::state() const
{
    return m_state;
}

void PushButton::setImagePath(const QString& prefix)
{
    // The prefix is stored first because setState() builds the sheet from it; the state chosen
    // earlier is kept.
    m_prefix = prefix;
    setState(m_state);
    // Removes the caption, so a text wanted beside the image has to be set after this call.
    setText(QString());
}
