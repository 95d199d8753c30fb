#pragma once

#include "HomeFiguresCache.h"
#include "SectionRow.h"

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>


class DataToUiThreadClass;
class HomeReviewLine;
class MyMessageBox;
class SetExamTime;
class SqliteClass;

namespace Ui {
class HomePageWidget;
}

// Page 0 of the main window: overall progress in the open bank, how
// recently the user studied, the exam countdown and its date, the recently
// practised sections (each can be reopened for practice), a start button
// for a newcomer and three tutorial links. After a subject change
// (Remove/Type not 2) its constructor cleans up the bank and rebuilds the
// answer statuses.
class HomePageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HomePageWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~HomePageWidget() override;

    // Refreshes the figures and starts loading the history; 0.
    int initData();
    // Starts that load before the page is first shown, so that the bank
    // counts run while the window is still being built. The next initData()
    // keeps it unless the store has changed since.
    void startLoading();
    // Whole days from today to a "yyyy-MM-dd" date.
    int daysFromToday(const QString& date) const;

    int historyCount() const;
    bool isLoading() const;
    SetExamTime* examTimeDialog() const;
    HomeReviewLine* reviewLine() const { return m_reviewLine; }
    MyMessageBox* expiredMessage() const;

signals:
    void sendStartlearn();
    // A recent row's section to practise, in `mode` (0 the last answer's
    // place, 2 on from the history).
    void sendSection(SectionRow section, int mode, QString chapterName);
    // The review line's button: today's review on the practice page.
    void sendStartReview();

public slots:
    void setSkinColor(const QString& colour);
    void receivetQueLogAnswerHistory(int index, SectionRow section, QString parentName, QString questionText);
    void receiveThreadRet(int result);
    void receiveStatistics(int result, int total, int done, int right, int wrong, int viewed);
    void receiveSummary(int result, const BankSummary& counted);
    void receiveTableCellData(int row);
    void receiveDateTime(QDate date);
    void receiveLastAnswer();

    void on_tableWidget_doubleClicked(const QModelIndex& index);
    void on_pushButton_startlearn_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushbutton_examtime_clicked();

private:
    struct HistoryEntry
    {
        SectionRow section;
        QString parentName;
    };

    void applyContactDefaults();
    void applyTutorialButtons();
    int cleanUpQuestionBank();
    void runCleanUpRule();
    int updateStudyState();
    void clearHistory();
    // Drops a running load and reads the figures and history afresh.
    void startLoad();
    void showFigures(const BankSummary::Figures& figures);
    void openTutorial(const QString& key);

    SqliteClass& m_store;
    Ui::HomePageWidget* ui;
    QPointer<SetExamTime> m_examTime;
    QList<HistoryEntry> m_history;
    QString m_skinColor;
    DataToUiThreadClass* m_worker = nullptr;
    MyMessageBox* m_expiredMessage = nullptr;
    HomeReviewLine* m_reviewLine = nullptr;
    int m_logoType = 0;
    // The store's change stamp when startLoading() ran; -1 when no early
    // load is waiting for the first visit.
    qint64 m_earlyStamp = -1;
    // The bank file's identity when the running count started; empty when
    // nothing is counted or its figures are not to be kept (see
    // HomeFiguresCache).
    QByteArray m_figuresStamp;
    // The store's change stamp when the running count started.
    qint64 m_countStoreStamp = -1;
};
