#pragma once

#include "ExamClock.h"
#include "PaperNumbering.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class Calculator;
class DataToUiThreadClass;
class HelpDialog;
class MainQuestion;
class MyMessageBox;
class NewTalkExamCell;
class PaperPart;
class QLabel;
class QProgressBar;
class QTimer;
class QuestionTypeTipDialog;
class QuestionTypeTipDialog2;
class QuestionTypeTipDialog3;
class QuestionTypeTipDialog4;
class QuestionTypeTipDialog5;
class ScrollAreaCellForm;
class SqliteClass;
class ViewReport;
class WaitingForm;

// What the two dialogue-exam windows do alike around their paper: drawing it
// on a worker, the clock, the answer count, showing a question, the part
// entry question, submission, grading and the exam record, the calculator
// and the help. Each window keeps its own answer card and its rules for
// moving about; it sets up its form and then hands its widgets over with
// attachView().
class ExamPaperWindow : public QWidget
{
    Q_OBJECT
public:
    // The exam room hands the paper in when the time is up, its clock
    // running on after a submission until then; the plainer window only
    // stops the clock at 0 and shows the time left.
    enum class ClockRule { HandsInAtZero, StopsAtZero };

    ~ExamPaperWindow() override;

    void setSkinColor(const QString& colour);

    // One of the three is called once per window: a human-machine dialogue
    // paper of kind 0, 1 or 2; a mock exam of the set-up rows (count, name,
    // type, description), which stay the caller's; the predicted-question
    // paper `cateId` in paper mode `mode` (2).
    void startTalkExam(int kind);
    void startMockExam(const QList<PaperPart*>& rows);
    void startPredictedPaper(int cateId, int mode);

    int paperMode() const { return m_paperMode; }
    int talkExamKind() const { return m_talkExamKind; }
    bool isReady() const { return m_ready; }
    bool isSubmitted() const { return m_submitted; }
    bool isClockRunning() const { return m_timer != nullptr; }
    const QList<PaperPart*>& keptParts() const { return m_keptParts; }
    const QList<NewTalkExamCell*>& cardParts() const { return m_cardParts; }
    int currentPart() const { return m_currentPart; }
    int currentQuestion() const { return m_currentIndex; }
    QString currentNumber() const { return m_currentNumber; }
    int highestPart() const { return m_highestPart; }
    int answeredCount() const { return m_answered; }
    int totalCount() const { return m_total; }

public slots:
    // The worker's deliveries: one drawn list of a question type, then the
    // end of the drawing.
    virtual void receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions) = 0;
    virtual void receiveTalkError(int result) = 0;
    // The candidate confirmed entering `part`.
    virtual void receiveNextSignal(int part) = 0;
    // A number of the answer card was clicked.
    void receiveNewTalkExam(int part, int index, QString number);
    void receiveTimeOut();
    void receiveState(int index, int status, QString answer);
    void receiveDialog3(int value);
    void on_btn_submit_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

protected:
    // The form's widgets the shared steps work on.
    struct View
    {
        ScrollAreaCellForm* questions = nullptr;
        QLabel* time = nullptr;
        QProgressBar* timeBar = nullptr;
        QLabel* count = nullptr;
        QProgressBar* countBar = nullptr;
        QLabel* legend = nullptr;
    };
    enum DrawTask { DialogueTask = 7, PredictedTask = 15, MockTask = 16 };

    ExamPaperWindow(SqliteClass& store, ClockRule clockRule, int fractionDigits, QWidget* parent);

    // Called once, right after the form is set up.
    void attachView(const View& view);

    // The parts of a dialogue paper of `kind`.
    virtual QList<PaperPart*> dialogueParts(int kind) = 0;
    // The paper's parts are read, the worker is about to draw them.
    virtual void partsRead(DrawTask task) {}
    // Before submission: whether the chosen question may be shown now. A
    // window that says no may explain or ask instead.
    virtual bool allowsMove(int part, int index) = 0;

    // The worker is done; false when the paper was ready before.
    bool endDrawing(int result);
    // With the kept parts and their cards set: counts, clock, the first
    // question and the paper's description, or the empty-paper message.
    void openPaper();

    MainQuestion* questionAt(int part, int index) const;
    // The first question of a part just entered takes the focus.
    void focusNextQuestion();
    // Asks before entering `part`; receiveNextSignal() follows a yes.
    void askToEnterPart(int part);
    // A refused move or key: the room's notice with `text`.
    void showNotice(const QString& text);

    // Whatever closes the room (its frame, Alt+F4, the window manager)
    // asks first while it holds answers not handed in: they go with it.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    SqliteClass& m_store;
    // The paper as it is drawn (m_paperParts, the window's own) and the
    // parts and cards kept once the drawing is done.
    QList<PaperPart*> m_paperParts;
    QList<PaperPart*> m_keptParts;
    QList<NewTalkExamCell*> m_cardParts;
    PaperNumbering m_numbering;
    ExamClock m_clock;
    int m_talkExamKind = 0;
    bool m_ready = false;
    bool m_submitted = false;
    int m_currentPart = 0;
    int m_currentIndex = 0;
    int m_highestPart = 0;

private:
    // Starts the one paper of this window: false when it has one already.
    bool beginPaper(int mode);
    // Sets the worker drawing the questions of the paper's parts.
    void startDrawing(DrawTask task, int cateId = 0);
    void showClock();
    // 交卷 after grading: the paper is in, the room stays open.
    void answerSecondHandIn();
    // A paper that could not be stored: told, in one notice at a time.
    void tellHandInFailed(const QString& text);
    // The question before the room closes with `answered` answers not
    // handed in; a yes closes it.
    void askToLeave(int answered);

    const ClockRule m_clockRule;
    View m_view;
    DataToUiThreadClass* m_worker = nullptr;
    QTimer* m_timer = nullptr;
    bool m_started = false;   // a window holds one paper for its whole life
    int m_paperMode = 0;
    QString m_currentNumber;
    int m_previousPart = -1;
    int m_previousIndex = -1;
    int m_answered = 0;
    int m_total = 0;
    WaitingForm* m_waiting = nullptr;
    QPointer<QuestionTypeTipDialog> m_tipDialog;
    QPointer<QuestionTypeTipDialog2> m_tipDialog2;
    QPointer<QuestionTypeTipDialog3> m_tipDialog3;
    QPointer<QuestionTypeTipDialog4> m_tipDialog4;
    QPointer<QuestionTypeTipDialog5> m_tipDialog5;
    QPointer<QuestionTypeTipDialog3> m_leaveDialog;
    QPointer<QuestionTypeTipDialog5> m_handInNotice;
    bool m_leaving = false;   // the candidate said yes to leaving
    QPointer<ViewReport> m_viewer;
    QPointer<HelpDialog> m_help;
    QPointer<Calculator> m_calculator;
    MyMessageBox* m_messageBox = nullptr;
    QString m_skinColor;
};
