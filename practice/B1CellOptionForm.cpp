/*
 * Shows one question of a matching group with a box to pick its letter, and judges, stores and
 * reports the pick. A pick by the user and an answer brought back by setQuestion both end in
 * applyChoice, whose restoring flag keeps the second from being written again. Display mode 0
 * stores and reveals at once; the other modes only report the pick. setOptions has to come before
 * setQuestion, which searches the box for the stored letter. Verdicts are spoken later through
 * AnswerReadout, from the members as they stand by then.
 */
#include "B1CellOptionForm.h"

#include "AccessibleNames.h"
#include "AnswerJudge.h"
#include "AnswerReadout.h"
#include "B1CellForm.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellStore.h"
#include "ClosedComboGuard.h"
#include "QuestionTextRendering.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_B1CellOptionForm.h"

#include <QPointer>
#include <QSignalBlocker>

B1CellOptionForm::B1CellOptionForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::B1CellOptionForm)
{
    ui->setupUi(this);
    // Needs the buttons that setupUi has just created, so it cannot move above that call.
    m_actions = std::make_unique<CellActionButtons>(m_store, ui->pushButton_showanswer, ui->pushButton_mark,
                                                    ui->pushButton_note, ui->pushButton_error,
                                                    CellButtonStyle::HoverWhite);
    // The answer area, the right answer and the explanation stay hidden until showAnswer.
    ui->widget_answer->hide();
    ui->label_rigthanswer->hide();
    ui->textEdit_prompt->hide();
    ui->label_title->setWordWrap(true);
    ui->textEdit_prompt->setWordWrap(true);
    ui->label_title->setTextFormat(Qt::RichText);
    ui->textEdit_prompt->setTextFormat(Qt::RichText);
    ui->label_rigthanswer->setTextFormat(Qt::PlainText);
    // The box takes the focus (a reader hears "答案：" and its question);
    // its arrows open the list instead of storing a choice at each press.
    new ClosedComboGuard(ui->comboBox_answer);
    ui->comboBox_answer->setFocusPolicy(Qt::StrongFocus);
    AnswerReadout::describe(ui->comboBox_answer, QStringLiteral("按字母键作答，或按↓打开答案列表，回车选定"));
    connect(ui->pushButton_note, &QPushButton::clicked, this, &B1CellOptionForm::receiveNoteButton);
}

B1CellOptionForm::~B1CellOptionForm()
{
    delete ui;
}

// Doubles as a marker: applyChoice compares the picked text with it, and a match means that the
// answer is taken back.
QString B1CellOptionForm::placeholderText()
{
    return QStringLiteral("请选择答案");
}

QString B1CellOptionForm::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverWhite);
}

QString B1CellOptionForm::comboStyle(const QString& colour)
{
    return QStringLiteral("QComboBox{border:1px solid gray;border-radius:3px;padding:1px 18px 1px 3px;"
                          "font: 75 12pt \"微软雅黑\";}"
                          "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:15px;"
                          "border-left-width:1px;border-left-color:darkgray;border-left-style:solid;"
                          "border-top-right-radius:3px;border-bottom-right-radius:3px;background-color: rgba(%1);}"
                          "QComboBox::down-arrow{image: url(:/icon/images/icon/sewlectoff.png);}"
                          "QComboBox QAbstractItemView{border:1px solid darkgray;selection-background-color:lightgray;selection-color:rgb(34, 34, 34);}")
        .arg(colour);
}

void B1CellOptionForm::setOptions(const QStringList& letters)
{
    // The letters are added before the signal is connected, so filling the box is not taken for a
    // pick. Call this once for each form: a second call would append the letters again and handle
    // each change twice.
    ui->comboBox_answer->addItems(letters);
    connect(ui->comboBox_answer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { receiveIndexChange(ui->comboBox_answer->itemText(index)); });
}

void B1CellOptionForm::setSkinColor(const QString& colour)
{
    m_actions->setSkinColor(colour);
    ui->comboBox_answer->setStyleSheet(comboStyle(colour));
}

void B1CellOptionForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

void B1CellOptionForm::setQuestion(int paperMode, const QString& numberText, int index, SubQuestion* question,
                                   int displayMode)
{
    m_index = index;
    m_displayMode = displayMode;
    AnswerReadout::clear(ui->comboBox_answer);
    if (displayMode == 1) {
        ui->pushButton_showanswer->hide();
        ui->pushButton_mark->hide();
        ui->pushButton_note->hide();
        ui->pushButton_error->hide();
    }
    // Comes after the hiding above on purpose: with display mode 1 and paper mode 2 the error
    // button is the only one of the four shown again. The flag is sent along with sendChangeError.
    if (paperMode == 2) {
        m_errorFlag = 1;
        ui->pushButton_error->show();
    } else {
        m_errorFlag = 0;
        ui->pushButton_error->hide();
    }

    QuestionTextRendering rendering(m_store.getDBPath());
    m_questionText = question->queText;
    QString text = displayMode == 0 ? question->queText
                                    : QStringLiteral("(%1) %2").arg(numberText, question->queText);
    // Line breaks are taken out before the conversion, so only the question's own text is
    // affected, not the HTML made from it.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text = rendering.imageTagsToHtml(text, 0);
    if (displayMode == 2)
        text = rendering.highlightKeyword(text, m_searchText.simplified());
    ui->label_title->setText(text);
    // The box is read as the question it answers, not by its value. Qt 5
    // under X names a combo box by its value alone and takes the rest from
    // its label: the question beside it is that label.
    const QString heard = QStringLiteral("答案：%1").arg(AccessibleNames::plain(text));
    ui->comboBox_answer->setAccessibleName(heard);
    ui->label_title->setAccessibleName(heard);
    ui->label_title->setBuddy(ui->comboBox_answer);

    // These members have to be filled before storedRow and applyChoice run below, as those read
    // the stored and the right answer from them.
    m_questionId = question->queId;
    m_rightAnswer = question->answer;
    m_userAnswer = question->userAnswer;
    m_explanation = question->prompt;
    ui->textEdit_prompt->setText(QStringLiteral("解析:%1").arg(rendering.imageTagsToHtml(m_explanation, 0)));
    ui->label_rigthanswer->setText(QStringLiteral("正确答案: %1").arg(m_rightAnswer));

    m_actions->setFavourite(question->userFav);
    m_actions->setNote(question->userNote, true);

    // Bring back an earlier answer: judged and reported, not stored again.
    const int row = storedRow();
    // Row 0 means that nothing is stored or that no letter matches; then nothing is judged,
    // revealed or reported.
    if (row > 0)
        applyChoice(ui->comboBox_answer->itemText(row), true);
}

// Sets the box to the row of m_userAnswer and returns that row, or 0 when there is none. The
// search starts at 1 because row 0 is no answer, and it stops at the first match: with A, B, C in
// rows 1 to 3, a stored " b" gives 2.
int B1CellOptionForm::storedRow()
{
    QComboBox* combo = ui->comboBox_answer;
    const QString stored = AnswerJudge::compact(m_userAnswer);
    int row = 0;
    for (int i = 1; i < combo->count() && row == 0 && !stored.isEmpty(); ++i) {
        if (AnswerJudge::sameLetter(combo->itemText(i), stored))
            row = i;
    }
    // Without the blocker the new index would come back through receiveIndexChange as a pick by
    // the user and be written to the store.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(row);
    return row;
}

void B1CellOptionForm::receiveIndexChange(QString text)
{
    applyChoice(text, false);
}

void B1CellOptionForm::applyChoice(const QString& text, bool restoring)
{
    // Taking the choice back leaves the question unanswered.
    const bool takenBack = text == placeholderText();
    const QString answer = takenBack ? QString() : text;
    const int status = takenBack ? int(AnswerJudge::NotAnswered) : AnswerJudge::letterStatus(text, m_rightAnswer);
    // Only a fresh pick in mode 0 is written. This happens before the members change, so after a
    // failed write they still hold the earlier answer, which storedRow puts back in the box.
    if (m_displayMode == 0 && !restoring && !CellStore(m_store).writeAnswer(m_questionId, answer, status)) {
        // The bank still holds the earlier answer: show and report that one.
        storedRow();
        emit sendAnswerState(m_index, m_answerState, m_userAnswer);
        return;
    }
    m_userAnswer = answer;
    m_answerState = status;
    // Also drops a verdict that is still queued for the box, which would otherwise be read after
    // the choice was taken back.
    if (takenBack)
        AnswerReadout::clear(ui->comboBox_answer);
    // An answer restored in another mode takes neither branch: it is reported below but not
    // announced.
    if (m_displayMode == 0 && !takenBack) {
        showAnswer();
        if (!restoring)
            m_actions->keepInView();
    } else if (!restoring) {
        // Not judged now (an exam paper): the pick is heard where the focus
        // is, the group or this question's box.
        QWidget* group = AnswerReadout::cellOf(this);
        // Positions are counted from 1 for the listener, so the third row is read as 3; 0 means no
        // group was found, and the pick is then told without a number.
        const int at = group ? group->findChildren<B1CellOptionForm*>().indexOf(this) + 1 : 0;
        const QString picked = takenBack ? QStringLiteral("未选择答案") : QStringLiteral("已选 %1").arg(answer);
        AnswerReadout::tellDone(group ? group : ui->comboBox_answer,
                                at > 0 ? QStringLiteral("第%1小题，%2").arg(at).arg(picked) : picked);
    }
    // Sent for restored answers too, so that the receiver learns the stored status without a new
    // pick.
    emit sendAnswerState(m_index, m_answerState, answer);
}

void B1CellOptionForm::showAnswer()
{
    ui->widget_answer->show();
    ui->label_rigthanswer->show();
    if (!m_explanation.isEmpty())
        ui->textEdit_prompt->show();
    // The box, when it holds the focus, reads its own verdict.
    QPointer<B1CellOptionForm> box = this;
    // Runs after the current event, when the form may be gone, hence the guarded pointer. An
    // unanswered question is named as such only in mode 1; in mode 0 just the right answer is
    // read.
    AnswerReadout::tell(ui->comboBox_answer, [box] {
        return box ? AnswerReadout::verdict(box->m_answerState, box->m_rightAnswer, box->m_displayMode == 1)
                   : QString();
    });
    // Otherwise the group holds the focus: it reads this question's verdict.
    B1CellForm* group = nullptr;
    for (QWidget* w = parentWidget(); w && !group; w = w->parentWidget())
        group = qobject_cast<B1CellForm*>(w);
    // Reached while setQuestion restores an answer before the row has been put into its group; the
    // box has been told by then.
    if (!group)
        return;
    const int at = group->rows().indexOf(this) + 1;
    QPointer<B1CellOptionForm> self = this;
    // The latest call for a widget wins, so when the group reveals all its rows in one go, it
    // reads the verdict of the last row only.
    AnswerReadout::tell(group, [self, at] {
        if (!self)
            return QString();
        return QStringLiteral("第%1小题，%2")
            .arg(at)
            .arg(AnswerReadout::verdict(self->m_answerState, self->m_rightAnswer, self->m_displayMode == 1));
    });
}

int B1CellOptionForm::answerState() const
{
    return m_answerState;
}

QString B1CellOptionForm::userAnswer() const
{
    return m_userAnswer;
}

void B1CellOptionForm::on_pushButton_showanswer_clicked()
{
    showAnswer();
}

void B1CellOptionForm::on_pushButton_mark_clicked()
{
    m_actions->toggleFavourite(m_questionId);
}

void B1CellOptionForm::on_pushButton_error_clicked()
{
    emit sendChangeError(m_errorFlag, m_questionId, m_questionText);
}

void B1CellOptionForm::receiveNoteButton(bool)
{
    // The slot is given as a string, so renaming receiveSaveNote or changing its parameter would
    // still compile but break the connection at run time.
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void B1CellOptionForm::receiveSaveNote(QString note)
{
    // Saved under the question this form holds when the note arrives, not under one remembered
    // from opening it.
    m_actions->saveNote(m_questionId, note);
}
