#pragma once

#include "ExamPaperWindow.h"

#include <QHash>
#include <QList>
#include <QString>

class MainQuestion;
class NewTalkExamCell;
class PaperPart;

namespace Ui {
class NewTalkExamForm2;
}

// A second, plainer exam window: the same papers, answer card, tip dialogs,
// grading and exam record as the exam room, but it stands outside the
// one-exam-window rule, only asks before a later part (no other move rule),
// numbers group questions with one decimal (26.1 ... 26.10), keeps a
// predicted paper in the store's part order, and lets the countdown stop the
// clock at 0 without submitting. It deletes itself when closed.
class NewTalkExamForm2 : public ExamPaperWindow
{
    Q_OBJECT
public:
    explicit NewTalkExamForm2(SqliteClass& store, QWidget* parent = nullptr);
    ~NewTalkExamForm2() override;

public slots:
    void on_btn_last_clicked();
    void on_btn_next_clicked();

private:
    QList<PaperPart*> dialogueParts(int kind) override;
    void receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions) override;
    // A part's card is made with the part's first questions.
    NewTalkExamCell* cardOf(PaperPart* part);
    void receiveTalkError(int result) override;

    bool allowsMove(int part, int index) override;
    void enterPart(int part);
    void receiveNextSignal(int part) override;

    Ui::NewTalkExamForm2* ui;
    // The cards made so far while the paper is drawn; the kept ones are
    // cardParts().
    QHash<const PaperPart*, NewTalkExamCell*> m_cards;
};
