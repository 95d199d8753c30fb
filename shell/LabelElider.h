#pragma once

#include <QObject>
#include <QString>

class QFont;
class QLabel;

// Shows a text from a setting or a bank in a one-line label without letting
// it widen the window: a text that does not fit ends in "…" and the whole
// text becomes the tooltip.
//
// `setText` elides once, to a fixed width budget. An instance follows its
// label instead: it elides again at each resize and font change, and the
// label no longer asks for the width of its whole text (for labels in
// layouts, such as table rows).
class LabelElider : public QObject
{
    Q_OBJECT
public:
    // `maxWidth` in pixels; -1: the label's present width (for labels
    // placed at a fixed geometry).
    static void setText(QLabel* label, const QString& text, int maxWidth = -1);
    // For a word-wrapped label at a fixed geometry: the text as it fits in
    // the label's lines, ending in "…" when cut; the whole text becomes the
    // tooltip. Returns what is shown.
    static QString setWrappedText(QLabel* label, const QString& text);

    explicit LabelElider(QLabel* label);

    void setFullText(const QString& text);
    QString fullText() const;

    // `text` cut to `width` pixels at `font`, ending in "…" when cut.
    static QString elide(const QString& text, const QFont& font, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QLabel* m_label;
    QString m_fullText;
};
