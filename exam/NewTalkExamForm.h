#pragma once

#include "ExamClock.h"
#include "ExamRules.h"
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
class QTimer;
class QuestionTypeTipDialog;
class QuestionTypeTipDialog2;
class QuestionTypeTipDialog3;
class QuestionTypeTipDialog4;
class QuestionTypeTipDialog5;
class ViewReport;
class WaitingForm;

namespace Ui {
class NewTalkExamForm;
}

// The exam room: one timed window in which every simulated exam is sat.
// Its opener creates it without parent, shows it, gives it the skin colour
// and calls one entry operation; the window draws the paper on its own
// worker, shows one question at a time with the answer card beside it,
// keeps the candidate to the part order, grades the paper on submission and
// stores the exam record through an unseen report viewer. It deletes itself
// when closed. Only one exists at a time: see isOpen().
class NewTalkExamForm : public QWidget
{
    Q_OBJECT
public:
    explicit NewTalkExamForm(QWidget* parent = nullptr);
    ~NewTalkExamForm() override;

    // True while an exam-room window exists; openers refuse a second one.
    static bool isOpen();

    void setSkinColor(const QString& colour);

    // A human-machine dialogue paper of kind 0, 1 or 2, drawn from the
    // whole bank.
    void startTalkExam(int kind);
    // A mock exam of the set-up rows (count, name, type, description),
    // drawn from the chosen chapters. The rows stay the caller's.
    void startMockExam(const QList<PaperPart*>& rows);
    // The predicted-question paper `cateId`; `mode` is the paper mode (2).
    void startPredictedPaper(int cateId, int mode);

    int paperMode() const;
    int talkExamKind() const;
    bool isReady() const;
    bool isSubmitted() const;
    const QList<PaperPart*>& keptParts() const;
    const QList<NewTalkExamCell*>& cardParts() const;
    int currentPart() const;
    int currentQuestion() const;
    QString currentNumber() const;
    int answeredCount() const;
    int totalCount() const;

public slots:
    void receiveTimeOut();
    void receiveTalkError(int result);
    void receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions);
    void receiveNewTalkExam(int part, int index, QString number);
    void receiveNextSignal(int part);
    void receiveState(int index, int status, QString answer);
    void receiveDialog3(int value);
    void on_pushButton_clicked();
    void on_btn_last_clicked();
    void on_btn_next_clicked();
    void on_btn_submit_clicked();
    void on_pushButton_2_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void beginPaper(int mode);
    void addCardPart(const PaperPart* part);
    void startWorker();
    void showTip(const QString& text);
    void enterPart(int part);
    void showPaperEmpty();
    void updateAnsweredCount();
    ExamRules::Position position() const;
    MainQuestion* questionAt(int part, int index) const;

    Ui::NewTalkExamForm* ui;
    QList<NewTalkExamCell*> m_cards;
    QList<NewTalkExamCell*> TempNewTalkExamCellList;
    QTimer* m_timer = nullptr;
    ExamClock m_clock;
    QList<PaperPart*> m_paperParts;
    QList<PaperPart*> m_keptParts;
    DataToUiThreadClass* m_worker = nullptr;
    PaperNumbering m_numbering;
    int m_lastType = -1;
    int m_labelIndex = 0;
    int m_previousPart = -1;
    int m_previousIndex = -1;
    int m_highestPart = 0;
    QPointer<QuestionTypeTipDialog> m_tipDialog;
    QPointer<QuestionTypeTipDialog2> m_tipDialog2;
    QPointer<QuestionTypeTipDialog3> m_tipDialog3;
    QPointer<QuestionTypeTipDialog4> m_tipDialog4;
    QPointer<QuestionTypeTipDialog5> m_tipDialog5;
    int m_currentPart = 0;
    int m_currentIndex = 0;
    QString m_currentNumber;
    QPointer<ViewReport> m_viewer;
    QPointer<HelpDialog> m_help;
    int m_answered = 0;
    int m_total = 0;
    bool m_submitted = false;
    bool m_started = false;   // a window holds one paper for its whole life
    bool m_ready = false;
    WaitingForm* m_waiting = nullptr;
    int m_paperMode = 0;
    int m_talkExamKind = 0;
    MyMessageBox* m_messageBox = nullptr;
    QPointer<Calculator> m_calculator;
    QString m_skinColor;
};
