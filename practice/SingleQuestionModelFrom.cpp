/*
 * Turns question groups read by a background worker into cells, a page at a time. One worker
 * serves two kinds of job: a page the reader asked for, whose unbuilt part waits in m_rest, and
 * the page after it, read ahead into m_next. Both deliver to receiveQuestionBycateIdBycount, where
 * m_next.loading tells them apart. Once a page is complete, showCells or finishPage sets its first
 * and last number and starts the next read. Code that relies on those numbers or on the cells in
 * the layout must call finishPage first, because they lag while a page is still being built.
 */
#include "SingleQuestionModelFrom.h"

#include "AccessibleNames.h"
#include "CellBk.h"
#include "ConfigFile.h"
#include "DataToUiThreadClass.h"
#include "FontBk.h"
#include "InterpretationForm.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "PracticeCellPool.h"
#include "PracticeKeys.h"
#include "PracticePaging.h"
#include "PracticeTexts.h"
#include "QuestionErrorReport.h"
#include "ReadableText.h"
#include "ReturnQuestionsDialog.h"
#include "ReviewSession.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "SectionRow.h"
#include "StyleSetting.h"
#include "ui_SingleQuestionModelFrom.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QIntValidator>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

const QString kDefaultColour = QStringLiteral("255,255,255,255");
const QString kDefaultFont = QStringLiteral("12");
// White tile, matching the default colour.
const QString kDefaultPicture = QStringLiteral("bg6.png");

} // namespace

SingleQuestionModelFrom::SingleQuestionModelFrom(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::SingleQuestionModelFrom)
{
    ui->setupUi(this);
    // The clock as it reads from its first second, for the eye and the ear.
    ui->label_time->setText(m_clock.text());
    // Made without a parent, so the destructor has to delete it.
    m_messageBox = new MyMessageBox();
    m_messageBox->setTitle(QStringLiteral("提示"));

    // The label's events go through eventFilter. Qt::TabFocus lets the keyboard reach the label,
    // while a click does not give it the focus.
    ui->label_typetext->installEventFilter(this);
    ui->label_typetext->setFocusPolicy(Qt::TabFocus);
    // A reader hears the explanation from the label itself.
    ui->label_typetext->setAccessibleDescription(InterpretationForm::spokenText());
    ui->pushButton_font->setToolTip(QStringLiteral("字体"));
    // It shows "Aa"; a reader hears what it does.
    ui->pushButton_font->setAccessibleName(QStringLiteral("字体大小"));
    // The validator blocks impossible typing, but unfinished text such as an empty box can still
    // be read, so readPageSize checks the text again.
    ui->lineEdit->setValidator(new QIntValidator(PracticePaging::kMinPageSize, PracticePaging::kMaxPageSize,
                                                 ui->lineEdit));

    m_questionFont = ConfigFile::value(QStringLiteral("QuestionCell/questionfont"));
    m_questionColor = ConfigFile::value(QStringLiteral("QuestionCell/questioncolor"));
    m_questionButton = ConfigFile::value(QStringLiteral("QuestionCell/questionbutton"));
    // Missing or non-numeric text gives 0, which further down stands for no stored size.
    int cellCount = ConfigFile::value(QStringLiteral("QuestionCell/questionCellCount")).toInt();
    const int checked = ConfigFile::value(QStringLiteral("QuestionCell/IsChecked")).toInt();

    // A stored 1 means unticked; a missing value ticks the box. setChecked does not emit clicked,
    // so loading the setting does not write it back.
    ui->checkBox_answer->setChecked(checked != 1);

    // A stored size the box would refuse counts as none.
    if (!PracticePaging::isPageSize(cellCount))
        cellCount = 0;
    if (cellCount != 0)
        ui->lineEdit->setText(QString::number(cellCount));
    else
        ui->lineEdit->setText(QStringLiteral("1"));
    m_pageSize = cellCount != 0 ? cellCount : 1;
    // Gets 0 when no size is stored, although the page then holds 1 question, so the button texts
    // can differ from those for a chosen size of 1.
    setPagingTexts(cellCount);

    // Spliced into style sheets: a value that fails its check is missing.
    m_questionColor = StyleSetting::colour(m_questionColor, kDefaultColour);
    m_questionFont = StyleSetting::fontSize(m_questionFont, kDefaultFont);
    m_questionButton = StyleSetting::cellPicture(m_questionButton, kDefaultPicture);
    applyCellStyle(m_questionButton, m_questionColor, m_questionFont);

    m_cells = new PracticeCellPool(m_store, ui->scrollAreaWidgetContents, this);
    connect(m_cells, &PracticeCellPool::sendState, this, &SingleQuestionModelFrom::receiveState);
    connect(m_cells, &PracticeCellPool::sendHandedIn, this, &SingleQuestionModelFrom::receiveHandedIn);
    connect(m_cells, &PracticeCellPool::sendChangeError, this, &SingleQuestionModelFrom::receiveChangeError);
    // An interval of 0 fires once per turn of the event loop, so cells are built one by one
    // between the reader's clicks and key presses.
    m_nextBuilder = new QTimer(this);
    m_nextBuilder->setInterval(0);
    connect(m_nextBuilder, &QTimer::timeout, this, &SingleQuestionModelFrom::buildNextCell);
    m_restBuilder = new QTimer(this);
    m_restBuilder->setInterval(0);
    connect(m_restBuilder, &QTimer::timeout, this, &SingleQuestionModelFrom::buildRestCell);

    // The list is read from the layout at each call, so it follows the order on screen and leaves
    // out cells still waiting in m_rest or m_next.
    m_keys = new PracticeKeys(this, [this] {
        QList<QWidget*> cells;
        for (int i = 0; i < ui->verticalLayout_add->count(); ++i) {
            if (QWidget* cell = ui->verticalLayout_add->itemAt(i)->widget())
                cells << cell;
        }
        return cells;
    });
    // Going through click() runs the same slots as the mouse, and a disabled button stays without
    // effect.
    m_keys->setPaging([this] { ui->pushButton_up->click(); }, [this] { ui->pushButton_down->click(); });
    // The questions are the stops after the head, before the paging; the
    // area round them is none of its own (a reader still finds it by name).
    ui->scrollArea->setFocusPolicy(Qt::NoFocus);
    m_keys->setTabNeighbours(ui->checkBox_answer, {ui->pushButton_up, ui->pushButton_down});
}

// The worker is stopped before the groups are freed, so it cannot deliver into a page being torn
// down. ui goes last because clearCells still needs its layout. The popups are held by QPointer,
// so one already closed and deleted reads as null, and deleting null does nothing.
SingleQuestionModelFrom::~SingleQuestionModelFrom()
{
    delete m_timer;
    delete m_messageBox;
    if (m_worker) {
        // Drops and frees a page that has not been delivered yet.
        m_worker->stop();
        delete m_worker;
    }
    // Groups that were delivered but not yet made into cells belong to the page; takeCell frees
    // the others.
    qDeleteAll(m_next.groups);
    qDeleteAll(m_rest.groups);
    clearCells();
    delete m_cellBk.data();
    delete m_fontBk.data();
    delete m_interpretation.data();
    delete ui;
}

// True while the rest of a page is being built, a finished page waits for its queued swap, or the
// worker reads a page the reader asked for. Reading ahead does not count, as m_jobWanted is false
// then. m_jobWanted can stay true after a delivery, hence the extra test that the worker is
// running.
bool SingleQuestionModelFrom::isLoading() const
{
    return m_restPending || m_swapQueued || (m_jobWanted && m_worker && m_worker->isRunning());
}

// The colour is placed inside rgba(), so it has to be a comma-separated list like
// "255,255,255,255". The single arg() call fills both places marked %1.
QString SingleQuestionModelFrom::buttonStyle(const QString& colour)
{
    return QStringLiteral("QPushButton{border-radius:3px;border:1px solid rgb(120, 120, 120);"
                          "color: rgb(120, 120, 120);font: 75 11pt \"微软雅黑\";}"
                          "QPushButton:hover{color: rgb(255, 255, 255);background-color: rgba(%1);"
                          "border:1px solid rgba(%1);}")
        .arg(colour);
}

void SingleQuestionModelFrom::setSkinColor(const QString& colour)
{
    m_messageBox->setButtonColor(colour);
    ui->progressBar_count->setBarColor(colour);
    SkinColor::paintAccentBars({ui->label_10}, colour);
    m_skinColor = colour;
    // Brings the waiting cells into the layout first, so that the loop below reaches them too.
    finishPage();
    m_cells->setSkinColor(colour);
    // Cells built ahead carry the old colour, so they are given up; the next-page button then
    // reads that page again. Groups not yet in cells can stay, because their cells are taken after
    // the pool has the new colour.
    if (!m_next.cells.isEmpty())
        discardNextPage();
    // The cells on show follow at once.
    for (int i = 0; i < ui->verticalLayout_add->count(); ++i)
        PracticeCellPool::setCellSkinColor(ui->verticalLayout_add->itemAt(i)->widget(), colour);
    ReadableText::apply(ui->scrollAreaWidgetContents, m_questionColor);
    const QString sheet = buttonStyle(colour);
    ui->pushButton_return->setStyleSheet(sheet);
    ui->pushButton_up->setStyleSheet(sheet);
    ui->pushButton_down->setStyleSheet(sheet);
    ui->pushButton_cellcount->setStyleSheet(sheet);
}

// Starts a section, or moves the page to another one. Until the first call m_worker is null, and
// loadPage and startNextPage do nothing.
void SingleQuestionModelFrom::setChapterData(const SectionRow& section, int mode, const QString& chapter)
{
    m_mode = mode;
    m_cateId = section.cateId;
    // The last section among its siblings always gets mode 1, even if 2 was passed. Elsewhere 2 is
    // kept and other values become 0: passing 1 for a section that is not the last gives 0.
    const int last = m_store.selectLastSiblingCateId(m_cateId);
    if (last == m_cateId)
        m_mode = 1;
    else if (m_mode != 2)
        m_mode = 0;
    qDebug() << "pType:" << m_mode << "pCateId:" << m_cateId << "lastcateId:" << last;

    m_chapterName = chapter;
    m_total = section.questions;
    ui->label_title->setText(section.name);
    ui->label_tatol->setText(PracticeTexts::totalLabel(QString::number(section.questions)));

    m_answered = section.answered;
    ui->progressBar_count->setMaxValue(section.questions);
    ui->progressBar_count->setCurrentValue(QString::number(section.answered));
    m_right = section.right;

    m_startIndex = PracticePaging::startIndex(m_answered);

    // Made once and reused for later sections; connecting again would deliver each page twice.
    if (!m_worker) {
        m_worker = new DataToUiThreadClass(m_store);
        connect(m_worker, &DataToUiThreadClass::sendQuestionBycateIdBycount, this,
                &SingleQuestionModelFrom::receiveQuestionBycateIdBycount);
        m_timer = new QTimer();
        connect(m_timer, &QTimer::timeout, this, &SingleQuestionModelFrom::receiveTimeOut);
    }
    m_timer->start(1000);

    m_pageSize = readPageSize();
    // Both leftovers of the former section go before the new job starts. If m_next.loading stayed
    // set, the new section's first page would be taken for a page read ahead and not be shown.
    dropRest();
    discardNextPage();
    m_worker->stop();
    m_jobWanted = true;
    m_worker->setTaskPage(WorkerJob::QuestionPage, m_cateId, m_startIndex, m_pageSize);
    m_worker->start(QThread::InheritPriority);
}

void SingleQuestionModelFrom::receiveTimeOut()
{
    m_clock.tick();
    ui->label_time->setText(m_clock.text());
}

// Receives both kinds of job and takes ownership of the groups. Waiting for the thread to end also
// matters for reading ahead: startNextPage, reached from here through showCells, refuses to start
// while the worker is running.
void SingleQuestionModelFrom::receiveQuestionBycateIdBycount(QList<MainQuestion*> quelist, int index, int)
{
    // The worker is done with the records before they are handed to cells.
    if (m_worker)
        m_worker->wait();
    // A page read ahead. If the reader pressed the button meanwhile, loadPage has set m_jobWanted
    // and the page is shown now; otherwise its cells are built in idle turns.
    if (m_next.loading) {
        m_next.loading = false;
        m_next.delivered = true;
        m_next.index = index;
        m_next.groups = quelist;
        if (m_jobWanted)
            showNextPage();   // asked for while it was read
        else
            m_nextBuilder->start();
        return;
    }
    // On a page on show, only the cells that fill the visible area are built
    // before it is drawn; the others follow one per turn of the event loop.
    dropRest();
    m_rest.index = index;
    m_rest.groups = quelist;
    QWidget* viewport = ui->scrollArea->viewport();
    // A viewport not on screen has no useful height, so the limit is lifted and the whole page is
    // built at once.
    const int room = viewport->isVisible() ? viewport->height() : std::numeric_limits<int>::max();
    QList<QWidget*> cells;
    int height = 0;
    // At least one cell is built, however small the room. With a room of 600 and cells of 250, the
    // heights run 250, 500, 750, so three are built now and the others wait.
    while (!m_rest.groups.isEmpty() && (cells.isEmpty() || height < room)) {
        if (QWidget* cell = takeCell(m_rest)) {
            cells << cell;
            height += cell->sizeHint().height();
        }
    }
    // index counts from 0, the numbers from 1: index 20 with 10 groups gives 21 to 30. An empty
    // delivery keeps the former last number.
    const int first = index + 1;
    // A type without a cell still takes its number.
    const int last = m_rest.numbered > 0 ? index + m_rest.numbered : m_lastNumber;
    if (m_rest.groups.isEmpty()) {
        m_rest = NextPage();
        showCells(cells, first, last);
        return;
    }
    placeCells(cells, true);
    ui->scrollArea->verticalScrollBar()->setValue(0);
    m_keys->pageShown();
    // Until finishPage runs, m_firstNumber and m_lastNumber still describe the page before this
    // one; the new first number waits in m_restFirst.
    m_restPending = true;
    m_restFirst = first;
    m_restBuilder->start();
}

// With replace the former cells go back to the pool; without it the new ones are added below them,
// as finishPage needs for the rest of a page.
void SingleQuestionModelFrom::placeCells(const QList<QWidget*>& cells, bool replace)
{
    // Cells shown while the question area is hidden are laid out with it in
    // one pass; in a shown area each cell would lay out all those before it.
    QWidget* area = ui->scrollAreaWidgetContents;
    // The focus waits on the question area while its cells change; hidden
    // with them it would go on to the title bar (自动同步), and a reader
    // would announce that before every question.
    if (area->isAncestorOf(QApplication::focusWidget()))
        ui->scrollArea->setFocus(Qt::OtherFocusReason);
    // Remembered so that an area hidden by someone else is not shown at the end.
    const bool hideArea = !area->isHidden();
    if (hideArea)
        area->hide();
    while (replace && ui->verticalLayout_add->count() > 0) {
        // takeAt hands over the layout item but leaves the widget alive: the item is deleted here,
        // the cell goes back for reuse.
        QLayoutItem* item = ui->verticalLayout_add->takeAt(0);
        m_cells->giveBack(item->widget());
        delete item;
    }
    for (QWidget* cell : cells) {
        // A cell may have been built ahead under another state of the box, so the present state is
        // set again when it comes into view.
        PracticeCellPool::setShowAnswerAtOnce(cell, ui->checkBox_answer->isChecked());
        ui->verticalLayout_add->addWidget(cell);
        cell->show();
    }
    ReadableText::apply(area, m_questionColor);
    if (hideArea)
        area->show();
}

// Puts a complete page in view. The numbers must be set before startNextPage, which works out the
// following range from m_lastNumber.
void SingleQuestionModelFrom::showCells(const QList<QWidget*>& cells, int firstNumber, int lastNumber)
{
    dropRest();
    placeCells(cells, true);
    m_firstNumber = firstNumber;
    m_lastNumber = lastNumber;
    ui->scrollArea->verticalScrollBar()->setValue(0);
    m_keys->pageShown();
    startNextPage();
}

// Makes a cell from the first waiting group, so page.groups must not be empty. The count goes up
// before it is used: with index 20 the first group gets number 21. The group is freed here, and
// the result is null for a type without a cell, so callers must check it.
QWidget* SingleQuestionModelFrom::takeCell(NextPage& page)
{
    MainQuestion* group = page.groups.takeFirst();
    ++page.numbered;
    QWidget* cell = m_cells->take(group, page.index + page.numbered, ui->checkBox_answer->isChecked());
    // Styled now, not when it comes into view.
    if (cell)
        cell->ensurePolished();
    delete group;
    return cell;
}

// Takes one group per turn and joins the page in the same turn as the last one.
void SingleQuestionModelFrom::buildRestCell()
{
    if (!m_rest.groups.isEmpty()) {
        if (QWidget* cell = takeCell(m_rest))
            m_rest.cells << cell;
        if (!m_rest.groups.isEmpty())
            return;
    }
    finishPage();
}

// Completes a page still being built, without waiting for the timer; with nothing pending it does
// nothing, so it can be called before any step that needs the whole page. The scroll bar is left
// alone, since the reader may already have moved it.
void SingleQuestionModelFrom::finishPage()
{
    if (!m_restPending)
        return;
    m_restBuilder->stop();
    while (!m_rest.groups.isEmpty()) {
        if (QWidget* cell = takeCell(m_rest))
            m_rest.cells << cell;
    }
    // The state is cleared before the cells are placed, so the page no longer counts as loading
    // when the next read starts.
    const NextPage rest = m_rest;
    m_rest = NextPage();
    m_restPending = false;
    placeCells(rest.cells, false);
    m_keys->prepareCells();
    m_firstNumber = m_restFirst;
    // numbered also counts the groups built for the first view: index 20 and 10 groups end at 30.
    m_lastNumber = rest.index + rest.numbered;
    startNextPage();
}

// Gives up the part of a page not yet joined. Its cells already in the layout stay until
// placeCells replaces them.
void SingleQuestionModelFrom::dropRest()
{
    if (!m_restPending)
        return;
    m_restBuilder->stop();
    qDeleteAll(m_rest.groups);
    for (QWidget* cell : qAsConst(m_rest.cells))
        m_cells->giveBack(cell);
    m_rest = NextPage();
    m_restPending = false;
}

// Reads ahead at most one page, and only when the worker is idle and a further page exists.
// Clearing m_jobWanted keeps isLoading false, so the reader can still page meanwhile.
void SingleQuestionModelFrom::startNextPage()
{
    PracticePaging::Range range;
    if (!m_worker || m_worker->isRunning() || m_next.start >= 0
        || !PracticePaging::nextPage(m_lastNumber, m_total, m_pageSize, &range))
        return;
    m_next.start = range.start;
    m_next.count = range.count;
    m_next.loading = true;
    m_jobWanted = false;
    m_worker->setTaskPage(WorkerJob::QuestionPage, m_cateId, range.start, range.count);
    m_worker->start(QThread::InheritPriority);
}

void SingleQuestionModelFrom::buildNextCell()
{
    if (m_next.groups.isEmpty()) {
        m_nextBuilder->stop();
        return;
    }
    if (QWidget* cell = takeCell(m_next))
        m_next.cells << cell;
}

// Also runs as a queued call, by which time the page may have been discarded. m_swapQueued is
// therefore cleared before that check; left set, it would make isLoading refuse every later
// request.
void SingleQuestionModelFrom::showNextPage()
{
    m_swapQueued = false;
    m_jobWanted = false;
    if (!m_next.delivered)
        return;   // dropped meanwhile
    m_nextBuilder->stop();
    // Builds what the idle turns have not reached yet.
    while (!m_next.groups.isEmpty())
        buildNextCell();
    const NextPage next = m_next;
    // Emptied before showCells, which ends in startNextPage: that one does nothing while m_next
    // still holds a page.
    m_next = NextPage();
    showCells(next.cells, next.index + 1, next.numbered > 0 ? next.index + next.numbered : m_lastNumber);
}

// The worker is stopped before the record is reset; a late delivery would otherwise find loading
// false and be shown as a page asked for.
void SingleQuestionModelFrom::discardNextPage()
{
    if (m_next.start < 0)
        return;
    if (m_next.loading && m_worker)
        m_worker->stop();   // also drops what it has not delivered
    m_nextBuilder->stop();
    qDeleteAll(m_next.groups);
    for (QWidget* cell : qAsConst(m_next.cells))
        m_cells->giveBack(cell);
    m_next = NextPage();
}

// Deletes the cells outright, unlike placeCells, which returns them to the pool.
void SingleQuestionModelFrom::clearCells()
{
    while (QLayoutItem* item = ui->verticalLayout_add->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SingleQuestionModelFrom::receiveHandedIn(int, int state)
{
    if (m_review)
        noteReviewAnswer(state);
}

// Counts anew in the store instead of adding one, so changing an answer does not depend on how
// many signals arrive. If the count fails, the ring keeps its last value.
void SingleQuestionModelFrom::receiveState(int, int, QString)
{
    // A review counts handed-in answers only.
    if (m_review)
        return;
    QString error;
    const int done = m_store.selectDoneCountByCateId(m_cateId, &error);
    if (done == -1) {
        qDebug() << "[Error:]" << error;
        return;
    }
    m_answered = done;
    ui->progressBar_count->setCurrentValue(QString::number(done));
}

void SingleQuestionModelFrom::receiveChangeError(int, int queid, QString queText)
{
    m_errorReport = QuestionErrorReport::open(m_skinColor, 0, queid, queText, m_cells->reporter());
}

// Uses the page read ahead if section, start and count all match, and otherwise discards it and
// reads afresh. With 20 and 10 read ahead, a request for 20 and 5 after a change of page size does
// not match. A matching page still being read is only marked as wanted, and its delivery then
// shows it.
void SingleQuestionModelFrom::loadPage(int cateId, int start, int count)
{
    // A request while the page loads is dropped.
    if (!m_worker || isLoading())
        return;
    const bool nextOnItsWay = m_next.delivered || (m_next.loading && m_worker->isRunning());
    if (nextOnItsWay && cateId == m_cateId && start == m_next.start && count == m_next.count) {
        m_jobWanted = true;
        if (m_next.delivered) {
            // Shown on the next turn of the event loop, like a page read.
            m_swapQueued = true;
            QMetaObject::invokeMethod(this, &SingleQuestionModelFrom::showNextPage, Qt::QueuedConnection);
        }
        return;
    }
    discardNextPage();
    m_worker->stop();
    m_jobWanted = true;
    m_worker->setTaskPage(WorkerJob::QuestionPage, cateId, start, count);
    m_worker->start(QThread::InheritPriority);
}

// finishPage brings m_lastNumber up to date and may itself start reading the following page;
// loadPage then joins that read instead of starting a second one. With no page left, the chapter
// report appears.
void SingleQuestionModelFrom::on_pushButton_down_clicked()
{
    if (m_review) {
        if (m_reviewDone)
            emit sendQuestionsFormCloseEvent(2);
        else
            showNextReview();
        return;
    }
    finishPage();
    PracticePaging::Range range;
    if (PracticePaging::nextPage(m_lastNumber, m_total, m_pageSize, &range))
        loadPage(m_cateId, range.start, range.count);
    else
        showChapterReport();
}

void SingleQuestionModelFrom::on_pushButton_up_clicked()
{
    if (m_review)
        return;
    finishPage();
    PracticePaging::Range range;
    if (!PracticePaging::previousPage(m_firstNumber, m_pageSize, &range)) {
        // From 0 the page-size button starts again at the first question.
        m_firstNumber = 0;
        m_messageBox->setMessage(QStringLiteral("已经是第一页了."));
        m_messageBox->show();
        return;
    }
    loadPage(m_cateId, range.start, range.count);
}

// Returns the size without storing it; the callers set m_pageSize. The box is rewritten when its
// text differs from the size in use, so the two agree.
int SingleQuestionModelFrom::readPageSize()
{
    // The box takes 1 to 100 only; anything else keeps the size in use.
    const int size = PracticePaging::pageSize(ui->lineEdit->text(), m_pageSize);
    if (ui->lineEdit->text() != QString::number(size))
        ui->lineEdit->setText(QString::number(size));
    return size;
}

void SingleQuestionModelFrom::setPagingTexts(int pageSize)
{
    ui->pushButton_down->setText(PracticePaging::nextButtonText(pageSize));
    ui->pushButton_up->setText(PracticePaging::previousButtonText(pageSize));
    // Setting a text drops the arrow-key shortcuts of the form.
    ui->pushButton_up->setShortcut(QKeySequence(Qt::Key_Left));
    ui->pushButton_down->setShortcut(QKeySequence(Qt::Key_Right));
}

void SingleQuestionModelFrom::on_pushButton_cellcount_clicked()
{
    // The comparison below counts cells in the layout, so those still waiting must join first.
    finishPage();
    m_pageSize = readPageSize();
    // Reloads from the first question on show: with 21 first and a new size of 5, the start is 20
    // and the page covers 21 to 25. A short last page differs from the size too and is read again.
    if (m_pageSize != ui->verticalLayout_add->count())
        loadPage(m_cateId, m_firstNumber > 0 ? m_firstNumber - 1 : 0, m_pageSize);
    setPagingTexts(m_pageSize);
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), QString::number(m_pageSize));
}

// Stores 2 or 1, as the constructor reads them. Cells already on show are not touched; placeCells
// passes the new state to those that follow.
void SingleQuestionModelFrom::on_checkBox_answer_clicked(bool checked)
{
    ConfigFile::setValue(QStringLiteral("QuestionCell/IsChecked"), checked ? QStringLiteral("2") : QStringLiteral("1"));
}

// The right answers are counted in the store now, while the answered ones come from m_answered as
// receiveState keeps it. If the count fails, no report opens. The reader's choice arrives later in
// receiveReturnQuestion.
void SingleQuestionModelFrom::showChapterReport()
{
    QString error;
    const int right = m_store.selectRightCountByCateId(m_cateId, &error);
    if (right == -1) {
        qDebug() << "[Error:]" << error;
        return;
    }
    m_right = right;
    const QString text = PracticeTexts::chapterReport(m_mode, m_chapterName, m_total, m_right, m_answered);
    m_report = new ReturnQuestionsDialog();
    connect(m_report.data(), &ReturnQuestionsDialog::sendReturnQuestions, this,
            &SingleQuestionModelFrom::receiveReturnQuestion);
    m_report->setText(text, m_mode);
    m_report->setSkinColor(m_skinColor);
    m_report->show();
}

// In a review the answers on show are handed in before the page closes. The signal comes last,
// because its receiver may delete the page.
void SingleQuestionModelFrom::on_pushButton_return_clicked()
{
    if (m_review)
        handInShownCells();
    emit sendQuestionsFormCloseEvent(m_review ? 2 : 1);
}

// Choices other than 0 and 1 leave the page open.
void SingleQuestionModelFrom::receiveReturnQuestion(int model)
{
    if (model == 0 || model == 1)
        emit sendQuestionsFormCloseEvent(model);
}
