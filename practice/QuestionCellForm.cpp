/*
 * Shows one choice question, takes picks by mouse or letter key, judges them and, in practice
 * mode, stores them. A fill method hands in pending ticks, clears the rows, copies the question
 * into members, builds a row for each option with shortcuts for the first thirteen, then puts the
 * stored answer back. Clicks and keys both end in selectOption(), which changes the rows, lets
 * recordAnswer() derive text and status from them and emits the result. m_displayMode and
 * m_answerMode steer these steps, so both are set before the rows are built. Practice ticks of a
 * multiple choice stay pending until handIn().
 */
#include "QuestionCellForm.h"

#include "AccessibleNames.h"
#include "AnswerJudge.h"
#include "AnswerReadout.h"
#include "CellActionButtons.h"
#include "CellButtonStyle.h"
#include "CellHead.h"
#include "CellStore.h"
#include "MainQuestion.h"
#include "PracticeKeys.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionOption.h"
#include "QuestionTextRendering.h"
#include "QuestionType.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "ui_QuestionCellForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>

namespace {

// Letter keys reach the first thirteen options (A to M).
const int kLetterKeys = 13;

// The type object wins when the group has one; otherwise the id kept in the group itself is used.
int typeIdOf(const MainQuestion* group)
{
    return group->queType ? group->queType->queTypeId : group->queTypeId;
}

QString typeNameOf(const MainQuestion* group)
{
    return group->queType ? group->queType->queTypeName : QString();
}

} // namespace

QuestionCellForm::QuestionCellForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::QuestionCellForm)
{
    ui->setupUi(this);
    m_actions = std::make_unique<CellActionButtons>(m_store, ui->pushButton_showanswer, ui->pushButton_mark,
                                                    ui->pushButton_note, ui->pushButton_error,
                                                    CellButtonStyle::HoverWhite);
    ui->textEdit_questiontypename->setWordWrap(true);
    ui->textEdit_title->setWordWrap(true);
    ui->textEdit_prompt->setWordWrap(true);
    ui->textEdit_questiontypename->setTextFormat(Qt::RichText);
    ui->textEdit_title->setTextFormat(Qt::RichText);
    ui->textEdit_prompt->setTextFormat(Qt::RichText);
    ui->label_typename->setTextFormat(Qt::PlainText);
    ui->label_rigthanswer->setTextFormat(Qt::PlainText);
    // Options, answer and explanation start where the question's text does.
    CellHead::arrange(ui->label_id, ui->label_typename, ui->textEdit_questiontypename, 70);
    ui->textEdit_prompt->hide();
    ui->label_rigthanswer->hide();
    ui->widget_answer->hide();

    QTableWidget* table = ui->tableWidget_questions;
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The rows' own labels take a click; the table under them never does.
    table->viewport()->installEventFilter(this);

    // Connected by hand, since setupUi() links slots by name where they are named like
    // on_pushButton_mark_clicked, and this one is not.
    connect(ui->pushButton_note, &QPushButton::clicked, this, &QuestionCellForm::receiveNoteButton);
}

bool QuestionCellForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click the table took would make its row the current cell, which a
    // screen reader is told as the focus leaving the question: the verdict
    // told on the question would go unheard.
    if (watched == ui->tableWidget_questions->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QuestionCellForm::~QuestionCellForm()
{
    // Leaving the page hands the last ticks in; the page is going, so it
    // is not told.
    if (m_handInPending)
        CellStore(m_store).handIn(m_questionId, m_answerStatus);
    clearRows();
    delete ui;
}

int QuestionCellForm::answerModeOfType(int typeId, int current)
{
    return AnswerJudge::answerModeOfType(typeId, current);
}

int QuestionCellForm::shortcutIndex(const QString& keyText)
{
    return AnswerJudge::shortcutIndex(keyText);
}

QString QuestionCellForm::buttonStyle(const QString& colour, bool filled)
{
    return CellButtonStyle::style(colour, filled, CellButtonStyle::HoverWhite);
}

void QuestionCellForm::setSkinColor(const QString& colour)
{
    ui->label_id->setStyleSheet(CellButtonStyle::numberLabelStyle(colour));
    ui->label_typename->setStyleSheet(CellButtonStyle::typeNameLabelStyle(colour));
    m_actions->setSkinColor(colour);
}

// Applies from the next single choice pick on. When off, the pick is still judged and its marks
// kept in the rows, but neither marks nor answer are shown.
void QuestionCellForm::setShowAnswerAtOnce(bool on)
{
    m_showAtOnce = on;
}

// Has to be set before setQuestionData(): the keyword is worked into the HTML while the cell is
// filled, and text already shown is not rendered again.
void QuestionCellForm::setSearchText(const QString& keyword)
{
    m_searchText = keyword;
}

// Reads m_displayMode, so the fill methods set the mode before they render; with an earlier mode a
// search result would lose its highlighting.
QString QuestionCellForm::rendered(const QString& text) const
{
    QuestionTextRendering rendering(m_store.getDBPath());
    QString html = rendering.imageTagsToHtml(text, 0);
    if (m_displayMode == 2)
        html = rendering.highlightKeyword(html, m_searchText);
    return html;
}

// Has to run before buildRows() and restoreAnswer(): the rows take m_answerMode from here, and the
// stored answer is matched through the compact forms. Both answers are kept twice, as given for
// showing and passing on, and compacted for comparing.
void QuestionCellForm::copyQuestion(MainQuestion* group, SubQuestion* question)
{
    AnswerReadout::clear(this);
    m_explanation = question->prompt;
    ui->label_rigthanswer->hide();
    m_answerMode = answerModeOfType(typeIdOf(group), m_answerMode);
    m_rightAnswer = question->answer;
    m_compactRight = AnswerJudge::compact(m_rightAnswer);
    m_actions->setNote(question->userNote, false);
    m_questionId = question->queId;
    m_userAnswer = question->userAnswer;
    m_compactUser = AnswerJudge::compact(m_userAnswer);
}

bool QuestionCellForm::setQuestionData(int number, MainQuestion* group, SubQuestion* question,
                                       const QList<QuestionOption*>& options, int searchFlag)
{
    // Comes first, while m_questionId, m_questionIndex and m_answerStatus still belong to the
    // question shown before; later, its ticks would be handed in under the new question.
    handIn();
    m_errorSource = 0;
    m_displayMode = searchFlag == 1 ? 2 : 0;
    m_questionIndex = number - 1;
    clearRows();
    // Nothing of a question shown before stays in view.
    m_revealed = false;
    ui->widget_answer->hide();
    ui->textEdit_prompt->hide();

    ui->label_id->setText(QString::number(number));
    ui->label_typename->setText(QStringLiteral("[%1]").arg(typeNameOf(group)));
    CellHead::setStem(ui->textEdit_questiontypename, rendered(group->publicQueText));
    m_questionText = question->queText;
    AccessibleNames::setRichText(ui->textEdit_title, rendered(question->queText));
    copyQuestion(group, question);

    m_actions->setFavourite(question->userFav);
    m_actions->setNote(question->userNote, true);

    buildRows(options, false);
    restoreAnswer();

    if (m_compactUser.isEmpty()) {
        ui->textEdit_prompt->hide();
        return false;
    }
    showAnswer();
    return true;
}

// Common start of both exam fills. Kind 2 shows the error button and reports source 1 through it;
// other kinds hide it. The number label is hidden here, so setStemQuestionData() shows it again
// afterwards. Since m_displayMode becomes 1, later picks are neither judged in view nor written to
// the bank.
void QuestionCellForm::setUpExamPaper(int kind, int index, MainQuestion* group)
{
    handIn();
    ui->label_id->hide();
    ui->pushButton_mark->hide();
    ui->pushButton_note->hide();
    ui->pushButton_showanswer->hide();
    ui->label_rigthanswer->hide();
    // The exam room re-fills one cell question after question: nothing of
    // the previous question's answer stays in view.
    m_revealed = false;
    ui->widget_answer->hide();
    ui->textEdit_prompt->clear();
    ui->textEdit_prompt->hide();
    if (kind == 2) {
        m_errorSource = 1;
        ui->pushButton_error->show();
    } else {
        m_errorSource = 0;
        ui->pushButton_error->hide();
    }
    m_displayMode = 1;
    m_questionIndex = index;
    clearRows();

    CellHead::setStem(ui->textEdit_questiontypename,
                      group->publicQueText.isEmpty() ? QString() : rendered(group->publicQueText));
}

void QuestionCellForm::setNumberedQuestionData(int kind, const QString& numberText, int index, MainQuestion* group,
                                               SubQuestion* question, const QList<QuestionOption*>& options)
{
    setUpExamPaper(kind, index, group);
    m_questionText = question->queText;
    // Both values go in by one arg() call, so a question text holding "%1" or "%2" stays as it is.
    AccessibleNames::setRichText(ui->textEdit_title, rendered(QStringLiteral("(%1) %2").arg(numberText, question->queText)));
    copyQuestion(group, question);

    buildRows(options, true);
    restoreAnswer();
}

void QuestionCellForm::setStemQuestionData(int kind, int index, MainQuestion* group, SubQuestion* question,
                                           const QList<QuestionOption*>& options)
{
    setUpExamPaper(kind, index, group);
    ui->label_id->setText(QString::number(index + 1));
    ui->label_id->show();
    ui->label_typename->setText(QStringLiteral("[%1]").arg(typeNameOf(group)));
    m_questionText = question->queText;
    AccessibleNames::setRichText(ui->textEdit_title, rendered(question->queText));
    copyQuestion(group, question);

    buildRows(options, true);
    restoreAnswer();
}

// Row, index and letter key go together: the third option has index 2 and, with m_firstLetter 'A',
// the key C. The shortcuts follow the position, while the recorded answer uses optName, so the
// options have to come in letter order for both to agree.
void QuestionCellForm::buildRows(const QList<QuestionOption*>& options, bool numbered)
{
    QTableWidget* table = ui->tableWidget_questions;
    table->setColumnCount(1);
    table->setRowCount(options.size());
    for (int i = 0; i < options.size(); ++i) {
        const QuestionOption* option = options.at(i);
        // Made in the table's viewport and filled before the table shows
        // it: the row is styled once, in its final place.
        auto* row = new QuestionAnswerCellForm(m_store, table->viewport());
        connect(row, &QuestionAnswerCellForm::sendclick, this, &QuestionCellForm::receiveclicked);
        const QString rowText = QStringLiteral("%1.%2").arg(option->optName, option->optText);
        const int imageHeight = row->setOptionText(option->optName, rowText);
        if (i < kLetterKeys) {
            auto* shortcut = new QShortcut(QKeySequence(int(m_firstLetter.unicode()) + i), this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, &QuestionCellForm::slt_KeyGoods);
            m_shortcuts << shortcut;
        }
        // Mode first: setChecked(0) picks the radio or check-box image from it, and a new row
        // starts with the check box.
        row->setAnswerMode(m_answerMode);
        row->setIndex(i);
        row->setChecked(0);
        table->setCellWidget(i, 0, row);
        AccessibleNames::nameCell(row);
        table->setRowHeight(i, AnswerJudge::optionRowHeight(imageHeight, rowText.size(), numbered));
        m_rows << row;
    }
}

// Deletes the letter keys too, as a second set for the same letters would make them ambiguous and
// Qt would then not activate them. m_rows holds borrowed pointers and is emptied once the table
// has dropped its widgets.
void QuestionCellForm::clearRows()
{
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
    // The table owns its cell widgets and deletes them with their rows.
    ui->tableWidget_questions->clearContents();
    ui->tableWidget_questions->setRowCount(0);
    m_rows.clear();
}

QString QuestionCellForm::pickedText() const
{
    QStringList picked;
    for (const QuestionAnswerCellForm* row : m_rows) {
        if (row->isChecked() == 1)
            picked << row->optionKey();
    }
    return picked.isEmpty() ? QStringLiteral("未选择选项")
                            : QStringLiteral("已选 %1").arg(picked.join(QStringLiteral("、")));
}

QStringList QuestionCellForm::rowLetters() const
{
    QStringList letters;
    for (const QuestionAnswerCellForm* row : m_rows)
        letters << row->optionKey();
    return letters;
}

void QuestionCellForm::receiveclicked(int index)
{
    handleOptionClick(index);
}

// One slot serves all letter keys: sender() tells which shortcut fired, and its key text is turned
// into a row index. A call that does not come from a shortcut does nothing.
void QuestionCellForm::slt_KeyGoods()
{
    auto* shortcut = qobject_cast<QShortcut*>(sender());
    if (!shortcut)
        return;
    // The letters are the window's: on a list beside the question they
    // would answer it unseen.
    if (PracticeKeys::isListBeside(QApplication::focusWidget(), this))
        return;
    handleOptionClick(shortcutIndex(shortcut->key().toString(QKeySequence::NativeText)));
}

// Practice answers stay open to change after the answer is shown; an exam paper takes picks until
// showAnswer() sets m_revealed.
void QuestionCellForm::handleOptionClick(int index)
{
    // A submitted exam paper is locked.
    if (m_displayMode == 1 && m_revealed)
        return;
    selectOption(index);
}

// A multiple choice toggles the one row and is not judged here. A single choice checks the picked
// row alone and, outside exam papers, marks it: with B right and C picked, row 2 gets mark 2 and
// row 1 mark 3. An index outside the rows, which a key may give, is dropped.
void QuestionCellForm::selectOption(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    QuestionAnswerCellForm* picked = m_rows.at(index);
    if (m_answerMode == 1) {
        picked->setChecked(picked->isChecked() == 1 ? 0 : 1);
        // Shown as picked, never made the current cell: a table tells a
        // reader that its new current cell has the focus, and the reader
        // would leave the question, which keeps it, and miss its verdict.
        QTableWidget* table = ui->tableWidget_questions;
        table->selectionModel()->select(table->model()->index(index, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        for (QuestionAnswerCellForm* row : qAsConst(m_rows))
            row->setChecked(row == picked ? 1 : 0);
        if (m_displayMode != 1) {
            // Marks of an earlier pick are cleared first; otherwise changing from C to B would
            // leave C marked wrong beside the right one.
            for (QuestionAnswerCellForm* row : qAsConst(m_rows))
                row->setResultMark(0, true);
            const int right = AnswerJudge::matchingRow(rowLetters(), m_compactRight);
            if (index == right) {
                picked->setResultMark(3, m_showAtOnce);
            } else {
                picked->setResultMark(2, m_showAtOnce);
                // A negative row means that no option matches the right answer; there is then no
                // row to mark as right.
                if (right >= 0)
                    m_rows.at(right)->setResultMark(3, m_showAtOnce);
            }
            if (m_showAtOnce) {
                showAnswer();
                m_actions->keepInView();
            } else {
                m_revealed = true;
            }
        }
    }
    // Comes before telling and emitting: if the bank refuses the write, rows, m_userAnswer and
    // status are back at the stored answer, and that is what pickedText() and sendState() then
    // carry.
    const int status = recordAnswer();
    // A pick that is not judged at once is heard as what is now picked.
    if (m_answerMode == 1 || m_displayMode == 1 || !m_showAtOnce)
        AnswerReadout::tellDone(this, pickedText());
    emit sendState(m_questionIndex, status, m_userAnswer);
    if (m_answerMode != 1 && m_displayMode == 0)
        emit sendHandedIn(m_questionIndex, status);
}

void QuestionCellForm::handIn()
{
    if (!m_handInPending)
        return;
    // Cleared before the signal, so a slot that comes back to handIn() finds nothing pending and
    // the answer is not handed in twice.
    m_handInPending = false;
    CellStore(m_store).handIn(m_questionId, m_answerStatus);
    emit sendHandedIn(m_questionIndex, m_answerStatus);
}

// Derives the answer from the ticked rows and returns its status. Practice mode writes it to the
// bank; exam papers and search results keep it in members alone. When a write fails, the members
// and rows go back to the answer held before.
int QuestionCellForm::recordAnswer()
{
    QStringList picked;
    for (const QuestionAnswerCellForm* row : qAsConst(m_rows)) {
        if (row->isChecked() == 1)
            picked << row->optionKey();
    }
    const QString stored = m_userAnswer;
    m_userAnswer = AnswerJudge::joinPicks(picked);
    m_compactUser = AnswerJudge::compact(m_userAnswer);
    const int status = AnswerJudge::choiceStatus(m_compactUser, m_compactRight);
    // A tick of a multiple choice is stored at once but judged only when
    // the answer is handed in.
    const bool ticked = m_answerMode == 1;
    // A single choice is handed in by its click. For a multiple choice, ticking A and then C gives
    // OnTheWay for A and TickAfterTick for C; after handIn() the next tick is OnTheWay again.
    const CellStore::Judging judging = !ticked         ? CellStore::Judging::HandedIn
                                       : m_handInPending ? CellStore::Judging::TickAfterTick
                                                         : CellStore::Judging::OnTheWay;
    if (m_displayMode == 0 && !CellStore(m_store).writeAnswer(m_questionId, m_userAnswer, status, judging)) {
        // The bank still holds the earlier answer: show that one.
        m_userAnswer = stored;
        m_compactUser = AnswerJudge::compact(stored);
        for (QuestionAnswerCellForm* row : qAsConst(m_rows)) {
            row->setChecked(0);
            row->setResultMark(0, true);
        }
        restoreAnswer();
        return m_answerStatus;
    }
    m_answerStatus = status;
    if (m_displayMode == 0 && ticked)
        m_handInPending = true;
    return status;
}

// Puts m_compactUser back on rows that are all unchecked, and sets m_answerStatus. A multiple
// choice gets its ticks but no marks. In a single choice outside exam papers the status doubles as
// the mark: 3 draws right, 2 draws wrong. It is drawn whatever m_showAtOnce says.
void QuestionCellForm::restoreAnswer()
{
    if (m_compactUser.isEmpty()) {
        m_answerStatus = AnswerJudge::NotAnswered;
        return;
    }
    const QStringList letters = rowLetters();
    const int status = AnswerJudge::choiceStatus(m_compactUser, m_compactRight);
    if (m_answerMode == 1) {
        for (int row : AnswerJudge::rowsOfLetters(letters, m_compactUser))
            m_rows.at(row)->setChecked(1);
    } else {
        // An answer that names no option checks nothing.
        const int stored = AnswerJudge::matchingRow(letters, m_compactUser);
        if (stored >= 0) {
            m_rows.at(stored)->setChecked(1);
            if (m_displayMode != 1)
                m_rows.at(stored)->setResultMark(status, true);
        }
        if (m_displayMode != 1 && !m_explanation.isEmpty())
            ui->textEdit_prompt->setVisible(true);
    }
    m_answerStatus = status;
}

// Reveals the answer and any explanation without touching the picks. On an exam paper it also
// locks the options, through m_revealed.
void QuestionCellForm::showAnswer()
{
    ui->widget_answer->show();
    m_revealed = true;
    ui->label_rigthanswer->setText(QStringLiteral("正确答案: %1").arg(m_rightAnswer));
    ui->label_rigthanswer->show();
    if (!m_explanation.isEmpty()) {
        ui->textEdit_prompt->setText(
            QStringLiteral("题目解析:%1").arg(QuestionTextRendering(m_store.getDBPath()).imageTagsToHtml(m_explanation, 0)));
        ui->textEdit_prompt->show();
    }
    // Read once the pick is recorded: the state is the one then.
    AnswerReadout::tell(this, [this] {
        return AnswerReadout::verdict(m_answerStatus, m_rightAnswer, m_displayMode == 1);
    });
}

int QuestionCellForm::answerState() const
{
    return m_answerStatus;
}

int QuestionCellForm::displayMode() const
{
    return m_displayMode;
}

QString QuestionCellForm::userAnswer() const
{
    return m_userAnswer;
}

bool QuestionCellForm::isAnswerRevealed() const
{
    return m_revealed;
}

bool QuestionCellForm::isNoteOpen() const
{
    return m_actions->isNoteOpen();
}

void QuestionCellForm::on_pushButton_mark_clicked(bool)
{
    m_actions->toggleFavourite(m_questionId);
}

void QuestionCellForm::on_pushButton_showanswer_clicked()
{
    handIn();
    showAnswer();
}

void QuestionCellForm::on_pushButton_error_clicked()
{
    emit sendChangeError(m_errorSource, m_questionId, m_questionText);
}

void QuestionCellForm::receiveNoteButton(bool)
{
    // SLOT() is a string: renaming receiveSaveNote or changing its parameter still compiles, but
    // the saved note would no longer arrive here.
    m_actions->openNote(this, SLOT(receiveSaveNote(QString)), m_questionId);
}

void QuestionCellForm::receiveSaveNote(QString note)
{
    m_actions->saveNote(m_questionId, note);
}
