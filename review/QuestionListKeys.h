#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QTableWidget;
class QWidget;

// A review page's question list by keys: one Tab stop, where ↑/↓ (PageUp,
// PageDown, Home, End) choose a question that the view beside shows at
// once, and Enter or Space goes on into the question. Rows the page shows
// by itself (a click, a new load, its own previous/next) are set through
// showRow(), which keeps a reader's focus where it is.
class QuestionListKeys : public QObject
{
    Q_OBJECT
public:
    using ShowRow = std::function<void(int row)>;
    using Question = std::function<QWidget*()>;

    // `show` shows a row's question; `question` is the question in view.
    QuestionListKeys(QTableWidget* list, const ShowRow& show, const Question& question);

    // The list's current row follows a question the page shows.
    void showRow(int row);
    // A new load: no row is shown.
    void forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chosen(int row);

    QPointer<QTableWidget> m_list;
    ShowRow m_show;
    Question m_question;
    int m_row = -1;
};
