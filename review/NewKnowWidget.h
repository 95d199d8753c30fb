#pragma once

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

class SqliteClass;
class DataToUiThreadClass;
class DueForecastChart;
class MainQuestion;
class PageWaiting;
class PracticeKeys;
class QuestionListKeys;

namespace Ui {
class NewKnowWidget;
}

// The recent-learning page: every answered question, by today, the last
// week, the last month or all time, with the clicked one shown in practice
// mode and the counts of the range drawn as a curve.
class NewKnowWidget : public QWidget
{
    Q_OBJECT
public:
    // The page reads and writes the bank through `store`.
    explicit NewKnowWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~NewKnowWidget() override;

    void setSkinColor(const QString& colour);
    // Stops a running load and empties every list and the table.
    void clearQuestions();
    // Stops a running load and reads the answered questions again.
    void reloadQuestions();
    void showRange(int range);

    int daysSince(const QDateTime& answered) const;
    QString rangeButtonStyle(bool selected, int position) const;

    bool isLoading() const;
    int shownRange() const { return m_range; }
    const QList<MainQuestion*>& shownQuestions() const { return m_shown; }
    const QList<MainQuestion*>& allQuestions() const { return m_all; }
    DueForecastChart* dueChart() const { return m_dueChart; }

public slots:
    void receiveNewKnowQuestion(int index, MainQuestion* group);
    void receiveThreadNewKnowQuestion(int result);
    void on_pushButton_all_clicked(bool checked = false);
    void on_pushButton_day_clicked(bool checked = false);
    void on_pushButton_week_clicked(bool checked = false);
    void on_pushButton_month_clicked(bool checked = false);
    void on_tableWidget_clicked(const QModelIndex& index);
    void receiveUpQestion();
    void receiveDownQestion();

private:
    SqliteClass& m_store;
    void placeQuestion(MainQuestion* group);
    void placeAll();
    void pressRange(int position);
    void emptyLists();
    void showRow(int row);
    void appendRow(MainQuestion* group);

    Ui::NewKnowWidget* ui;
    // Oldest answer first once loaded. While loading, in the order the rows
    // come: today's part first, then from m_earlierFrom on the earlier part.
    QList<MainQuestion*> m_all;
    int m_earlierFrom = -1;
    DataToUiThreadClass* m_worker;
    QDate m_loadDay;
    QList<MainQuestion*> m_today;
    QList<MainQuestion*> m_week;
    QList<MainQuestion*> m_month;
    QList<MainQuestion*> m_shown;
    // What the table lists, row by row.
    QList<MainQuestion*> m_tableRows;
    QString m_skinColor;
    int m_range = -1;
    PageWaiting* m_waiting;
    DueForecastChart* m_dueChart;
    QuestionListKeys* m_listKeys = nullptr;
    PracticeKeys* m_keys = nullptr;
    int m_shownRow = -1;
};
