#pragma once

#include <QAbstractItemModel>
#include <QLabel>
#include <QPointer>
#include <QString>

class QFont;
class QTableWidget;

// A full-width line above a table that shows the text of its first column
// header in place of the header row. The search table keeps its progress
// and count line there ("关键字【…】:搜索到[n]个相关项"): as a header section it
// shared the width with the chapter column and lost both ends once the
// question view narrowed the table, and the corner beside it came out
// black. The line wraps onto a second line where needed and elides only
// beyond that; its tool tip always holds the whole text.
class TableHeaderLine : public QLabel
{
    Q_OBJECT
public:
    // Hides `table`'s horizontal header and follows its section 0 text.
    explicit TableHeaderLine(QTableWidget* table, QWidget* parent = nullptr);

    // The header text as it stands, before any eliding.
    QString fullText() const { return m_full; }

    // `text` as it fits into `lines` lines of `width` pixels: unchanged
    // when it does, else cut with "…".
    static QString fitted(const QString& text, const QFont& font, int width, int lines);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void refit();
    int textWidth() const;

    // Read through the model, never the table: the model still signals
    // while the table is being destroyed.
    QPointer<QAbstractItemModel> m_model;
    QString m_full;
};
