#pragma once

#include "ExamClock.h"
#include "PaperNumbering.h"

#include <QHash>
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
class ViewReport;
class WaitingForm;

namespace Ui {
class NewTalkExamForm2;
}

// A second, plainer exam window: the same papers, answer card, tip dialogs,
// grading and exam record as the exam room, but it stands outside the
// one-exam-window rule, only asks before a later part (no other move rule),
// numbers group questions with one decimal (26.1 ... 26.10), keeps a
// predicted paper in the store's part order, and lets the countdown stop the
// clock at 0 without submitting. It deletes itself when closed.
class NewTalkExamForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit NewTalkExamForm2(QWidget* parent = nullptr);
    ~NewTalkExamForm2() override;

    void setSkinColor(const QString& colour);

    // One of the three is called once per window.
    void startTalkExam(int kind);
    // Works on copies of the set-up rows; the rows stay the caller's.
    void startMockExam(const QList<PaperPart*>& rows);
    void startPredictedPaper(int cateId, int mode);

    int paperMode() const { return m_paperMode; }
    bool isReady() const { return m_ready; }
    bool isSubmitted() const { return m_submitted; }
    bool isClockRunning() const { return m_timer != nullptr; }
    const QList<PaperPart*>& keptParts() const { return m_keptParts; }
    const QList<NewTalkExamCell*>& cardParts() const { return TempNewTalkExamCellList; }
    int currentPart() const { return m_currentPart; }
    int currentQuestion() const { return m_currentIndex; }
    QString currentNumber() const { return m_currentNumber; }
    int highestPart() const { return m_highestPart; }
    int answeredCount() const { return m_answered; }
    int totalCount() const { return m_total; }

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
    void resizeEvent(QResizeEvent* event) override;

private:
    bool beginPaper(int mode);
    void startWorker();
    NewTalkExamCell* cardOf(PaperPart* part);
    void enterPart(int part);

    Ui::NewTalkExamForm2* ui;
    QHash<const PaperPart*, NewTalkExamCell*> m_cards;
    QList<NewTalkExamCell*> TempNewTalkExamCellList;
    QTimer* m_timer = nullptr;
    ExamClock m_clock;
    QList<PaperPart*> m_paperParts;
    QList<PaperPart*> m_keptParts;
    DataToUiThreadClass* m_worker = nullptr;
    PaperNumbering m_numbering{1};
    int m_lastType = -1;
    int m_previousPart = -1;
    int m_previousIndex = -1;
    int m_highestPart = 0;
    QPointer<QuestionTypeTipDialog> m_tipDialog;
    QPointer<QuestionTypeTipDialog2> m_tipDialog2;
    QPointer<QuestionTypeTipDialog3> m_tipDialog3;
    QPointer<QuestionTypeTipDialog4> m_tipDialog4;
    int m_currentPart = 0;
    int m_currentIndex = 0;
    QString m_currentNumber;
    QPointer<ViewReport> m_viewer;
    QPointer<HelpDialog> m_help;
    QPointer<Calculator> m_calculator;
    QString m_skinColor;
    int m_answered = 0;
    int m_total = 0;
    bool m_submitted = false;
    bool m_started = false;
    bool m_ready = false;
    WaitingForm* m_waiting = nullptr;
    int m_paperMode = 0;
    int m_talkExamKind = 0;
    MyMessageBox* m_messageBox = nullptr;
};
