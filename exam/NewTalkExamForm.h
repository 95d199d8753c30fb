#pragma once

#include "ExamPaperWindow.h"
#include "ExamRules.h"

#include <QList>
#include <QPointer>
#include <QString>

class MainQuestion;
class NewTalkExamCell;
class PaperPart;
class SqliteClass;

namespace Ui {
class NewTalkExamForm;
}

// The exam room: one timed window in which every simulated exam is sat.
// Its opener creates it without parent, shows it, gives it the skin colour
// and calls one of the start operations; the window draws the paper on its own
// worker, shows one question at a time with the answer card beside it,
// keeps the candidate to the part order, grades the paper on submission and
// stores the exam record through an unseen report viewer. It deletes itself
// when closed. Only one exists at a time: see isOpen().
class NewTalkExamForm : public ExamPaperWindow
{
    Q_OBJECT
public:
    explicit NewTalkExamForm(SqliteClass& store, QWidget* parent = nullptr);
    ~NewTalkExamForm() override;

    // True while an exam-room window on `store` exists; openers refuse a
    // second one.
    static bool isOpen(SqliteClass& store);

public slots:
    void on_btn_last_clicked();
    void on_btn_next_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QList<PaperPart*> dialogueParts(int kind) override;
    void partsRead(DrawTask task) override;
    void addCardPart(const PaperPart* part);
    void receiveTalkQuestion(int queTypeId, QList<MainQuestion*> questions) override;
    void receiveTalkError(int result) override;

    // The part order: a part is entered once the ones before it are done.
    bool allowsMove(int part, int index) override;
    ExamRules::Position position() const;
    void enterPart(int part);
    void receiveNextSignal(int part) override;

    Ui::NewTalkExamForm* ui;
    // One card a part while the paper is drawn; the kept ones are cardParts().
    QList<NewTalkExamCell*> m_cards;
    int m_lastType = -1;
    int m_labelIndex = 0;
};
