#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "PracticeClock.h"

class CellBk;
class DataToUiThreadClass;
class FontBk;
class InterpretationForm;
class MainQuestion;
class MyMessageBox;
class PracticeCellPool;
class PracticeKeys;
class QTimer;
class ReturnQuestionsDialog;
class ReviewSession;
class SqliteClass;
struct SectionRow;

namespace Ui {
class SingleQuestionModelFrom;
}

// The chapter practice page: one section's questions, one page at a time,
// loaded by its own worker and shown as question cells that judge and store
// the answers themselves. Around them: the section title, a ring of the
// answered questions, a clock, paging, the page size, the question area's
// background and font (kept in Config.ini) and, after the last page, the
// chapter report. In review mode it shows today's due questions of the
// review schedule instead of a section. Everything it shows and stores goes
// through the bank it is handed.
class SingleQuestionModelFrom : public QWidget
{
    Q_OBJECT
public:
    explicit SingleQuestionModelFrom(SqliteClass& store, QWidget* parent = nullptr);
    ~SingleQuestionModelFrom() override;

    void setSkinColor(const QString& colour);
    // The section to practise: its id, title, questions, answered and
    // right.
    void setChapterData(const SectionRow& section, int mode, const QString& chapter);

    int chapterMode() const { return m_mode; }
    int firstNumber() const { return m_firstNumber; }
    int lastNumber() const { return m_lastNumber; }
    int pageSize() const { return m_pageSize; }
    int answeredCount() const { return m_answered; }
    bool isLoading() const;
    // The page after the one shown is being read in the background.
    bool isReadingAhead() const { return m_next.loading; }

    static QString buttonStyle(const QString& colour);

    // Review mode: the questions due today (at most [Review] DailyLimit),
    // most overdue first, one at a time, each answer stored by its cell as
    // in practice; after the last one, what was reviewed. Instead of
    // setChapterData.
    void startReview();
    // Null outside review mode.
    const ReviewSession* reviewSession() const { return m_review.get(); }

signals:
    // 0: on to the next section; 1: back to the chapter list; 2: back to
    // the home page (review mode). The receiver may delete the page; the
    // page touches nothing after emitting.
    void sendQuestionsFormCloseEvent(int way);

public slots:
    void receiveTimeOut();
    void receiveQuestionBycateIdBycount(QList<MainQuestion*> quelist, int index, int count);
    void receiveState(int id, int state, QString answer);
    void receiveHandedIn(int id, int state);
    void receiveChangeError(int titletype, int queid, QString queText);
    void receiveCellData(QString bkname, QString bk);
    void receiveCellFontData(int font);
    void receiveReturnQuestion(int model);

    void on_pushButton_down_clicked();
    void on_pushButton_up_clicked();
    void on_pushButton_cellcount_clicked();
    void on_pushButton_bk_clicked();
    void on_pushButton_font_clicked();
    void on_checkBox_answer_clicked(bool checked);
    void on_pushButton_return_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPage(int cateId, int start, int count);
    void applyCellStyle(const QString& picture, const QString& colour, const QString& fontSize);
    struct NextPage;
    void placeCells(const QList<QWidget*>& cells, bool replace);
    void showCells(const QList<QWidget*>& cells, int firstNumber, int lastNumber);
    QWidget* takeCell(NextPage& page);
    void buildRestCell();
    void finishPage();
    void dropRest();
    void startNextPage();
    void buildNextCell();
    void showNextPage();
    void discardNextPage();
    void showInterpretation();
    void showChapterReport();
    void clearCells();
    int readPageSize();
    void setPagingTexts(int pageSize);
    QPoint popupPosition(QWidget* anchor, const QSize& size) const;
    void showNextReview();
    void showReviewSummary();
    void noteReviewAnswer(int state);
    // Hands in the answers of the cells on show (before the review moves on).
    void handInShownCells();

    SqliteClass& m_store;
    Ui::SingleQuestionModelFrom* ui;
    QTimer* m_timer = nullptr;
    PracticeClock m_clock;
    QString m_skinColor;
    int m_cateId = 0;
    int m_startIndex = 0;
    int m_total = 0;
    DataToUiThreadClass* m_worker = nullptr;
    int m_answered = 0;
    int m_right = 0;
    MyMessageBox* m_messageBox = nullptr;
    QPointer<FontBk> m_fontBk;
    QPointer<CellBk> m_cellBk;
    QString m_questionColor;
    QString m_questionFont;
    QString m_questionButton;
    int m_pageSize = 1;
    int m_firstNumber = 0;
    int m_lastNumber = 0;
    QPointer<InterpretationForm> m_interpretation;
    QPointer<ReturnQuestionsDialog> m_report;
    int m_mode = 0;
    QString m_chapterName;
    QPointer<QWidget> m_errorReport;

    PracticeCellPool* m_cells = nullptr;
    PracticeKeys* m_keys = nullptr;
    // The worker's job is a page the reader asked for, not the next page
    // read ahead.
    bool m_jobWanted = false;
    bool m_swapQueued = false;
    // The page after the one shown: read and built while the reader reads,
    // so that the next-page button only puts it in view.
    struct NextPage
    {
        int start = -1;   // -1: none
        int count = 0;
        bool loading = false;
        bool delivered = false;
        int index = 0;
        int numbered = 0;                 // groups taken so far
        QList<MainQuestion*> groups;      // read, not yet in cells
        QList<QWidget*> cells;            // built, hidden
    };
    NextPage m_next;
    QTimer* m_nextBuilder = nullptr;
    // The page asked for: only the cells that fill the visible area are
    // built before it is drawn; the others follow one per turn of the event
    // loop and join it together (index, numbered, groups and cells used).
    NextPage m_rest;
    bool m_restPending = false;
    int m_restFirst = 0;
    QTimer* m_restBuilder = nullptr;

    std::unique_ptr<ReviewSession> m_review;
    bool m_reviewDone = false;
};
