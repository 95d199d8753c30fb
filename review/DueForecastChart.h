#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class ReviewBook;

// The curve tab's small chart of the review schedule: how many questions
// fall due on each of the next 30 days (the first day also holds every
// overdue one), drawn like the recent-learning curve: axis colour from the
// skin, a grid with its counts on the left, the days below. Hidden while
// review is off.
class DueForecastChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDays = 30;

    explicit DueForecastChart(ReviewBook& book, QWidget* parent = nullptr);

    void setAxisColor(const QString& colour);
    // Reads the book's schedule from today on; hides the chart
    // while review is off.
    void refresh();
    void setCounts(const QDate& from, const QVector<int>& counts);

    const QVector<int>& counts() const { return m_counts; }
    QDate firstDay() const { return m_from; }
    QString title() const;

    // Top of the count scale: a round number from 5 up that holds the
    // largest count and divides into five grid steps.
    static int scaleMaximum(const QVector<int>& counts);
    // The day label under bar `index` ("12/16"), empty where none is drawn.
    static QString dayLabel(const QDate& from, int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReviewBook& m_book;
    QString m_axisColor;
    QDate m_from;
    QVector<int> m_counts;
};
