#pragma once

#include <QString>
#include <QWidget>

#include <future>

class QLabel;
class QPushButton;
class ReviewBook;

// The home page's line of today's review: "今日复习 N 题", N being the
// questions of the review schedule due today (held at [Review] DailyLimit),
// and the button that opens the practice page in review mode (off while
// nothing is due). Hidden while review is off or no bank is open.
class HomeReviewLine : public QWidget
{
    Q_OBJECT
public:
    explicit HomeReviewLine(ReviewBook& book, QWidget* parent = nullptr);
    ~HomeReviewLine() override;

    // Reads the count again: one indexed count in the schedule file. The
    // first reading of a bank opens its schedule and prunes it against the
    // bank's questions (a long read on a large bank): that runs on a worker
    // and the line shows its count when it is done.
    void refresh();
    void setSkinColor(const QString& colour);

    // -1 while hidden.
    int count() const { return m_count; }
    static QString text(int count);

signals:
    void startReview();

private:
    void showCount();

    ReviewBook& m_book;
    std::future<void> m_opening;
    QLabel* m_label;
    QPushButton* m_button;
    int m_count = -1;
};
