/*
 * Lets the user choose sections in a tree and question counts in a table, then opens a mock exam
 * from them. A worker delivers the tree level by level after the first show, under a waiting
 * overlay, while the table is filled at once from the store. Clicks on sections are stored
 * immediately; counts are read from the inputs when the exam starts. Table rows, m_parts and
 * m_countInputs share one index and must stay in step. A second set of methods works with check
 * boxes on tree rows and passes their state up and down the levels.
 */
#include "SimulatedExaminatinWidget.h"

#include "AccessibleNames.h"
#include "DataToUiThreadClass.h"
#include "ExamPageStyles.h"
#include "ExamRoomOpener.h"
#include "MockExamSetup.h"
#include "PaperPart.h"
#include "QuestionType.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "SectionRow.h"
#include "WaitingForm.h"
#include "ui_SimulatedExaminatinWidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QTreeWidgetItemIterator>

namespace {

// The tree rows are also the data store: id and state are kept as text in columns 1 and 2 and read
// back from there.
enum Column { NameColumn = 0, IdColumn = 1, StateColumn = 2 };

// These texts are the stored choose values, so a row's state can be turned into a number and
// written as it is.
const QString kNotChosen = QStringLiteral("0");
const QString kChosen = QStringLiteral("1");
const QString kPartly = QStringLiteral("2");

// The id and state columns are out of sight; a screen reader walking the
// cells hears the row's name and, on sections, whether it is chosen.
void describeRow(QTreeWidgetItem* row)
{
    // Reads the state and the children as they are now, so it must be called again after either
    // changes.
    const QString state = row->text(StateColumn);
    const QString name = row->text(NameColumn);
    QString spoken;
    // Rows with children or without a state get no spoken state. Partly chosen is spoken as
    // chosen, matching its picture.
    if (row->childCount() == 0 && !state.isEmpty())
        spoken = state == kNotChosen ? QStringLiteral("未选") : QStringLiteral("已选");
    row->setData(NameColumn, Qt::AccessibleDescriptionRole, spoken);
    row->setData(IdColumn, Qt::AccessibleTextRole, name);
    row->setData(StateColumn, Qt::AccessibleTextRole, spoken.isEmpty() ? name : spoken);
}

} // namespace

SimulatedExaminatinWidget::SimulatedExaminatinWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::SimulatedExaminatinWidget)
    , m_chosenImage(QStringLiteral(":/QuestionCell/images/QuestionCell/checkboxon.png"))
    , m_notChosenImage(QStringLiteral(":/QuestionCell/images/QuestionCell/checkbox.png"))
{
    ui->setupUi(this);
    connect(ui->treeWidget, &QTreeWidget::itemClicked, this, &SimulatedExaminatinWidget::receiveItemClicked);
    initPage();
}

SimulatedExaminatinWidget::~SimulatedExaminatinWidget()
{
    // The tree outlives this body, and a message box closed with the
    // members below may still send it focus: no filter of this page then.
    ui->treeWidget->removeEventFilter(this);
    // Tree levels not yet delivered are freed by the worker.
    m_worker->stop();
    // The worker was given the store and sends to this page, so it goes before the parts and the
    // widgets.
    delete m_worker;
    // The parts belong to this page. getTalkExamQuestion hands out the same pointers, which end
    // here.
    qDeleteAll(m_parts);
    delete ui;
}

void SimulatedExaminatinWidget::initPage()
{
    // Made before the worker and the table, so the overlay already covers the page while they are
    // set up.
    m_waiting = new WaitingForm(this);
    m_waiting->setGeometry(rect());
    m_waiting->show();

    // Created and connected here but not started; the first show starts it, when all receivers are
    // in place.
    m_worker = new DataToUiThreadClass(m_store);
    connect(m_worker, &DataToUiThreadClass::sendAlltCate, this, &SimulatedExaminatinWidget::receiveAlltCate);
    connect(m_worker, &DataToUiThreadClass::sendSqliteClass, this, &SimulatedExaminatinWidget::receiveSqliteClass);
    // A tree load that fails part way ends without its last level: the
    // overlay still goes when the worker is done, and the rows read so far
    // stay usable.
    connect(m_worker, &QThread::finished, this, &SimulatedExaminatinWidget::hideOverlay);

    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move along the rows, Space or Enter chooses as a click does.
    tree->setFocusPolicy(Qt::StrongFocus);
    // Sends the tree's key presses through eventFilter, which turns Space and Enter into clicks.
    tree->installEventFilter(this);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderHidden(true);
    tree->setColumnCount(3);
    // The id and state columns only carry data: one pixel each, so they
    // stay out of sight (the header would otherwise widen them to its
    // minimum), and the names take the rest of the width.
    tree->header()->setMinimumSectionSize(1);
    tree->header()->setStretchLastSection(false);
    tree->setColumnWidth(NameColumn, 300);
    tree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    tree->setColumnWidth(IdColumn, 1);
    tree->setColumnWidth(StateColumn, 1);

    buildTypeTable();
    m_waiting->setGeometry(rect());
}

void SimulatedExaminatinWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tree is loaded on the first show alone. Loading it again would add a second copy of the
    // subjects, since receiveAlltCate appends rows.
    if (m_treeAsked)
        return;
    m_treeAsked = true;
    m_worker->setTask(WorkerJob::CategoryTree, 0);
    m_worker->start(QThread::InheritPriority);
}

bool SimulatedExaminatinWidget::isLoading() const
{
    // isHidden asks whether the overlay itself was hidden, so it still counts as loading while the
    // whole page is out of view.
    return !m_waiting->isHidden();
}

void SimulatedExaminatinWidget::hideOverlay()
{
    // Can run twice for one load, on level 4 and again when the thread finishes.
    if (m_waiting)
        m_waiting->close();
}

void SimulatedExaminatinWidget::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    SkinColor::paintAccentBars({ui->label_10, ui->label_11}, colour);
    QString itemColour = colour;
    // The indentation of a chosen row stays plain, like the row itself.
    ui->treeWidget->setStyleSheet(m_store.getTreeWidgetStyle(itemColour)
                                  + QStringLiteral("QTreeWidget::branch:selected{background: transparent;}"));
    // Set back to the page colour, so the table style starts from it whatever the first call did
    // with the copy.
    itemColour = colour;
    ui->tableWidget->setStyleSheet(m_store.getTableWidgetStyle(itemColour));
    ui->pushButton_startExam->setStyleSheet(ExamPageStyles::startButton(colour));
}

void SimulatedExaminatinWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can come before initPage has made the overlay.
    if (m_waiting)
        m_waiting->setGeometry(0, 0, width(), height());
}

// Adds one batch of rows. Level 1 fills the top, level 2 goes under subject i, level 3 under
// chapter j of subject i, and level 4 ends the load. Level 3 with i = 0 and j = 2 fills the third
// chapter of the first subject. Parents are found by position, so they must arrive first and the
// tree must not be reordered during the load.
void SimulatedExaminatinWidget::receiveAlltCate(int level, int i, int j, QList<SectionRow> records)
{
    QTreeWidget* tree = ui->treeWidget;
    // Subjects and chapters carry no state; only sections are chosen.
    if (level == 1) {
        for (const SectionRow& record : qAsConst(records)) {
            auto* row = new QTreeWidgetItem(tree);
            row->setText(NameColumn, record.name);
            row->setText(IdColumn, QString::number(record.cateId));
            describeRow(row);
        }
    } else if (level == 2) {
        // Null when there is no such subject; the batch is then dropped.
        QTreeWidgetItem* subject = tree->topLevelItem(i);
        if (subject) {
            for (const SectionRow& record : qAsConst(records)) {
                auto* row = new QTreeWidgetItem(subject);
                row->setText(NameColumn, record.name);
                // Tool tips may be read as rich text, so characters such as < in a name are
                // escaped to show as they are.
                row->setToolTip(NameColumn, record.name.toHtmlEscaped());
                row->setText(IdColumn, QString::number(record.cateId));
                describeRow(row);
            }
            // Described again now that the subject may have children.
            describeRow(subject);
            subject->setExpanded(true);
        }
    } else if (level == 3) {
        QTreeWidgetItem* subject = tree->topLevelItem(i);
        // Either parent may be missing; a null chapter skips the batch.
        QTreeWidgetItem* chapter = subject ? subject->child(j) : nullptr;
        if (chapter) {
            for (const SectionRow& record : qAsConst(records)) {
                auto* row = new QTreeWidgetItem(chapter);
                row->setText(NameColumn, record.name);
                row->setText(IdColumn, QString::number(record.cateId));
                row->setToolTip(NameColumn,
                                MockExamSetup::sectionToolTip(record.name, QString::number(record.questions)));
                const int choose = record.choose;
                // Both values show the ticked picture, but the state column keeps them apart as 1
                // and 2.
                if (choose == 1 || choose == 2) {
                    row->setIcon(NameColumn, QIcon(m_chosenImage));
                    row->setText(StateColumn, choose == 1 ? kChosen : kPartly);
                } else {
                    // Any value the program does not write shows as not chosen.
                    row->setIcon(NameColumn, QIcon(m_notChosenImage));
                    row->setText(StateColumn, kNotChosen);
                }
                describeRow(row);
                chapter->setExpanded(true);
            }
            describeRow(chapter);
        }
    } else if (level == 4) {
        hideOverlay();
    }
}

bool SimulatedExaminatinWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->treeWidget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A key held with Ctrl or Shift is left to the tree, as is a press with no current row.
        if (press && key->modifiers() == Qt::NoModifier && ui->treeWidget->currentItem()) {
            receiveItemClicked(ui->treeWidget->currentItem(), NameColumn);
            // True stops the key here, so the tree does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handles mouse clicks and the keys from eventFilter alike. A row with children just opens or
// closes; a section flips its state and is stored at once. The column does not matter, so the
// whole row can be clicked.
void SimulatedExaminatinWidget::receiveItemClicked(QTreeWidgetItem* row, int column)
{
    Q_UNUSED(column)
    if (!row)
        return;
    if (row->childCount() > 0) {
        row->setExpanded(!row->isExpanded());
        return;
    }
    const QString state = row->text(StateColumn);
    // Only section rows carry a state; a subject or chapter without children
    // has none and nothing of it is stored.
    if (state.isEmpty())
        return;
    if (state == kNotChosen) {
        row->setIcon(NameColumn, QIcon(m_chosenImage));
        row->setText(StateColumn, kChosen);
    } else {
        // Chosen or partly chosen (shown as chosen): the click takes it back.
        row->setIcon(NameColumn, QIcon(m_notChosenImage));
        row->setText(StateColumn, kNotChosen);
    }
    // Must follow the change of the state text, which it reads.
    describeRow(row);
    QString error;
    // The row's id and new state are read back from its hidden columns. A failed write is logged,
    // and the row keeps the state it shows.
    if (m_store.updateCateChoose(row->text(IdColumn).toInt(), row->text(StateColumn).toInt(), &error) == -1)
        qDebug() << QStringLiteral("[Error:]") + error;
}

// Gives -1 when the type is not loaded, which callers must tell apart from a stored count of 0.
int SimulatedExaminatinWidget::storedExamCount(int typeId)
{
    // Starts as null so that a lookup that sets nothing can be recognised below.
    QuestionType* type = nullptr;
    m_store.getQueType(type, typeId);
    if (!type) {
        qDebug() << QStringLiteral("[Error:]question type %1 is not loaded").arg(typeId);
        return -1;
    }
    return type->examCount;
}

// Makes one part, one row and one input per question type that has a name. The three are matched
// by index later, so a row must not be added or removed without its part and its input.
void SimulatedExaminatinWidget::buildTypeTable()
{
    QTableWidget* table = ui->tableWidget;
    table->setFocusPolicy(Qt::NoFocus);
    // Tab goes from count to count and on to the start button, not round
    // the table's cells.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    // Row numbers mean nothing to the user, and a clicked count shows no
    // selection colour behind its input.
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);

    QList<int> typeIds;
    QString error;
    if (m_store.selectQueTypes(typeIds, &error) == -1)
        qDebug() << QStringLiteral("[Error:]") + error;
    for (int typeId : qAsConst(typeIds)) {
        const QString name = MockExamSetup::typeName(typeId);
        // A type without a name gets no part, so row numbers do not follow the positions in
        // typeIds.
        if (name.isEmpty())
            continue;
        auto* part = new PaperPart;
        part->queTypeId = typeId;
        part->name = name;
        // A description that cannot be read is logged, and the part still gets its row.
        if (m_store.selectQueTypeMemo(part->memo, typeId, &error) == -1)
            qDebug() << QStringLiteral("[Error:]") + error;
        m_parts << part;
    }

    table->setColumnCount(3);
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 100);
    // The names take what the count and "题" columns leave, so the table
    // fits its column without a scroll bar.
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setColumnWidth(2, 40);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All rows are made first; the loop below fills them and cuts the table short if a count is
    // not available.
    table->setRowCount(m_parts.size());
    for (int r = 0; r < m_parts.size(); ++r) {
        PaperPart* part = m_parts.at(r);
        const int stored = storedExamCount(part->queTypeId);
        if (stored == -1) {
            // The start reads one input per row: rows that could not be
            // filled leave the table together with their parts.
            for (int k = r; k < m_parts.size(); ++k)
                delete m_parts.at(k);
            // With five parts and a failure at r = 2, parts 2 to 4 are gone and rows 0 and 1
            // remain. The inputs need no cut, since this row's input has not been made yet.
            m_parts.erase(m_parts.begin() + r, m_parts.end());
            table->setRowCount(r);
            break;
        }
        table->setItem(r, 0, new QTableWidgetItem(part->name));
        auto* input = new QLineEdit;
        // Limits typing to digits, but the field can still be emptied, so readCount may be handed
        // an empty text.
        input->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), input));
        input->setText(QString::number(MockExamSetup::shownCount(stored)));
        input->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Appended in row order, which makes the list index equal the table row.
        m_countInputs << input;
        // The table takes ownership of the input; m_countInputs just refers to it.
        table->setCellWidget(r, 1, input);
        AccessibleNames::nameCell(table, r, 1, QStringLiteral("%1题数").arg(part->name));
        input->setAccessibleName(QStringLiteral("%1题数").arg(part->name));
        table->setItem(r, 2, new QTableWidgetItem(QStringLiteral("题")));
    }
    // The chapters, the counts in their rows' order, then the start.
    QWidget* before = ui->treeWidget;
    // Links each input to the one before it. This has to wait until the inputs sit in the table,
    // because a tab order needs widgets of the same window. Without inputs the tree leads straight
    // to the start button.
    for (QLineEdit* input : qAsConst(m_countInputs)) {
        QWidget::setTabOrder(before, input);
        before = input;
    }
    QWidget::setTabOrder(before, ui->pushButton_startExam);
}

bool SimulatedExaminatinWidget::hasChosenSection() const
{
    // Walks all rows of the tree. Subjects and chapters have an empty state and never match, and a
    // state of 2 does not count either.
    for (QTreeWidgetItemIterator it(ui->treeWidget); *it; ++it) {
        if ((*it)->text(StateColumn) == kChosen)
            return true;
    }
    return false;
}

// Tests the counts held in the parts, not the inputs, so the inputs must be read into the parts
// first. The first failed check shows its message and ends the test, so one message appears at a
// time.
bool SimulatedExaminatinWidget::passesStartChecks()
{
    if (MockExamSetup::allCountsZero(m_parts)) {
        m_messages.show(m_skinColor, QStringLiteral("题目数量不能全为0."));
        return false;
    }
    if (!hasChosenSection()) {
        m_messages.show(m_skinColor, QStringLiteral("请勾选章节."));
        return false;
    }
    return true;
}

void SimulatedExaminatinWidget::on_pushButton_startExam_clicked()
{
    // Asked before the counts are read, so nothing is stored while another exam window is open.
    if (ExamRoomOpener::isOpen(m_store)) {
        m_messages.show(m_skinColor, ExamRoomOpener::twoWindowsMessage());
        return;
    }
    for (int r = 0; r < m_parts.size(); ++r) {
        PaperPart* part = m_parts.at(r);
        // The count goes into the part as well as the store. If the write fails it is logged, and
        // this exam still uses the number typed.
        part->count = MockExamSetup::readCount(m_countInputs.at(r)->text());
        QString error;
        if (m_store.updateQueTypeExamCount(part->queTypeId, part->count, &error) == -1)
            qDebug() << QStringLiteral("[Error:]") + error;
    }
    // Comes after the loop, since it tests the counts just read. Counts are therefore stored even
    // when the start is refused.
    if (!passesStartChecks())
        return;
    // The window gets the page's own parts, which remain owned here.
    m_examWindow = ExamRoomOpener::openMockExam(m_store, m_skinColor, m_parts);
}

void SimulatedExaminatinWidget::receiveSqliteClass(int result)
{
    // The signal can arrive while the thread is still finishing, so its end is awaited before its
    // error is read.
    m_worker->wait();
    hideOverlay();
    if (result == -1)
        qDebug() << QStringLiteral("[Error:]") + m_worker->jobError();
    // A failed job is logged and does not stop the start; these checks and the one for an open
    // window decide.
    if (!passesStartChecks())
        return;
    if (ExamRoomOpener::isOpen(m_store)) {
        m_messages.show(m_skinColor, ExamRoomOpener::twoWindowsMessage());
        return;
    }
    m_examWindow = ExamRoomOpener::openMockExam(m_store, m_skinColor, m_parts);
}

QList<PaperPart*> SimulatedExaminatinWidget::getTalkExamQuestion()
{
    // A failure is logged and the parts are returned all the same. The caller must not delete
    // them.
    if (saveCountsAndChoices() == -1)
        qDebug() << "[error:]getTalkExamQuestion()";
    return m_parts;
}

int SimulatedExaminatinWidget::saveCountsAndChoices()
{
    for (int r = 0; r < m_parts.size(); ++r) {
        PaperPart* part = m_parts.at(r);
        part->count = MockExamSetup::readCount(m_countInputs.at(r)->text());
        QString error;
        // The first failed write ends the save: later parts keep their earlier counts, and the
        // section choices are not collected.
        if (m_store.updateQueTypeExamCount(part->queTypeId, part->count, &error) == -1) {
            qDebug() << QStringLiteral("[Error:]") + error;
            return -1;
        }
    }
    // The collector appends, so choices from an earlier save are cleared first.
    m_categoryChoices.clear();
    collectCategoryChoices(m_categoryChoices);
    // A busy worker is left alone, since start() does nothing on a running thread and its task
    // should not change under it.
    if (m_worker && !m_worker->isRunning()) {
        m_worker->setTaskCategoryList(WorkerJob::CategoryChoice, m_categoryChoices);
        m_worker->start(QThread::InheritPriority);
    }
    // Success means that the counts were written; the worker's job goes on by itself and is not
    // awaited.
    return 0;
}

namespace {

int chooseOfCheckState(const QTreeWidgetItem* row)
{
    // A row that was given no check box has no value for this role and counts as 0.
    const QVariant state = row->data(NameColumn, Qt::CheckStateRole);
    if (!state.isValid())
        return 0;
    switch (state.toInt()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

CategoryChoiceNode nodeOf(const QTreeWidgetItem* row)
{
    CategoryChoiceNode node;
    node.cateId = row->text(IdColumn).toInt();
    // The choice comes from the check box in the name column, not from the text in the state
    // column.
    node.choose = chooseOfCheckState(row);
    return node;
}

} // namespace

// Copies the three tree levels into nested nodes, appending to the list it is given.
void SimulatedExaminatinWidget::collectCategoryChoices(QList<CategoryChoiceNode>& nodes) const
{
    QTreeWidget* tree = ui->treeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* subject = tree->topLevelItem(i);
        CategoryChoiceNode top = nodeOf(subject);
        for (int j = 0; j < subject->childCount(); ++j) {
            const QTreeWidgetItem* chapter = subject->child(j);
            CategoryChoiceNode second = nodeOf(chapter);
            for (int k = 0; k < chapter->childCount(); ++k)
                second.children << nodeOf(chapter->child(k));
            // Nodes are stored by value, so a chapter goes into its subject after its sections are
            // complete. The same holds for the subject below.
            top.children << second;
        }
        nodes << top;
    }
}

void SimulatedExaminatinWidget::addSectionRows(QTreeWidgetItem* parentRow, int cateId)
{
    QList<SectionRow> records;
    QString error;
    // A failure is logged, and whatever records were read still become rows.
    if (m_store.selectChildCateStatistics(records, cateId, &error) == -1)
        qDebug() << "[Error:]" << error;
    for (const SectionRow& record : qAsConst(records)) {
        auto* row = new QTreeWidgetItem;
        row->setText(NameColumn, record.name);
        row->setText(IdColumn, QString::number(record.cateId));
        row->setToolTip(NameColumn, MockExamSetup::sectionToolTip(record.name, QString::number(record.questions)));
        // Any stored value other than 1 or 2 leaves the box unchecked.
        Qt::CheckState state = Qt::Unchecked;
        const int choose = record.choose;
        if (choose == 1)
            state = Qt::Checked;
        else if (choose == 2)
            state = Qt::PartiallyChecked;
        row->setCheckState(NameColumn, state);
        // Hands the row to its parent, which then owns it. Its box is already set by then, so the
        // tree reports no change for it.
        parentRow->addChild(row);
    }
}

void SimulatedExaminatinWidget::onCheckStateChanged(QTreeWidgetItem* row, int checkState, int level)
{
    // A partly checked state follows from the children and cannot be passed down to them, so it is
    // ignored.
    if (checkState == Qt::Unchecked || checkState == Qt::Checked)
        propagateCheckState(row, checkState, level);
}

// Passes a checked or unchecked state down to children and grandchildren, storing a value for
// each. For a level 3 row it then works out the rows above again. If one of three sections becomes
// checked, the chapter turns partly checked and is stored as 2, and so does the subject.
void SimulatedExaminatinWidget::propagateCheckState(QTreeWidgetItem* row, int checkState, int level)
{
    if (!row)
        return;
    const auto state = static_cast<Qt::CheckState>(checkState);
    for (int c = 0; c < row->childCount(); ++c) {
        QTreeWidgetItem* child = row->child(c);
        child->setCheckState(NameColumn, state);
        writeChoose(checkState, child->text(IdColumn).toInt());
        for (int g = 0; g < child->childCount(); ++g) {
            QTreeWidgetItem* grandchild = child->child(g);
            grandchild->setCheckState(NameColumn, state);
            writeChoose(checkState, grandchild->text(IdColumn).toInt());
        }
    }
    if (level != 3)
        return;
    // Goes upward from the nearest parent, because each state is worked out from the children just
    // below, which must already be up to date.
    for (QTreeWidgetItem* above = row->parent(); above; above = above->parent()) {
        const int aboveState = childCheckState(above);
        above->setCheckState(NameColumn, static_cast<Qt::CheckState>(aboveState));
        writeChoose(aboveState, above->text(IdColumn).toInt());
    }
}

// A partly checked child clears both flags, so the parent becomes partly checked too.
int SimulatedExaminatinWidget::childCheckState(QTreeWidgetItem* row)
{
    bool allChecked = true;
    bool allUnchecked = true;
    for (int c = 0; c < row->childCount(); ++c) {
        const int state = row->child(c)->checkState(NameColumn);
        allChecked = allChecked && state == Qt::Checked;
        allUnchecked = allUnchecked && state == Qt::Unchecked;
    }
    // Tested first: a row without children keeps both flags true and so gives unchecked.
    if (allUnchecked)
        return Qt::Unchecked;
    if (allChecked)
        return Qt::Checked;
    return Qt::PartiallyChecked;
}

void SimulatedExaminatinWidget::writeChoose(int checkState, int cateId)
{
    // Qt numbers partly checked 1 and checked 2, while the store uses 1 for chosen and 2 for
    // partly. The values must be mapped; a plain cast would swap them.
    int choose = 0;
    if (checkState == Qt::Checked)
        choose = 1;
    else if (checkState == Qt::PartiallyChecked)
        choose = 2;
    QString error;
    if (m_store.updateCateChoose(cateId, choose, &error) == -1)
        qDebug() << QStringLiteral("[Error:]") + error;
}
