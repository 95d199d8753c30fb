/*
 * Loads the answered questions on a worker thread and lists them by time range. reloadQuestions
 * stops any earlier job, empties the lists and starts a new one; receiveNewKnowQuestion then takes
 * in one group at a time, and receiveThreadNewKnowQuestion ends the load, restores the order and
 * shows today. m_all owns the groups while the range lists, m_shown and m_tableRows borrow the
 * same pointers, so emptyLists must clear the view and those lists before it frees anything.
 * showRange picks the list to show, and each choice of a row, by mouse, key or paging, passes
 * through on_tableWidget_clicked.
 */
#include "NewKnowWidget.h"

#include "AccessibleNames.h"
#include "CurveBuckets.h"
#include "DataToUiThreadClass.h"
#include "DueForecastChart.h"
#include "MainQuestion.h"
#include "PageWaiting.h"
#include "PracticeKeys.h"
#include "QuestionListKeys.h"
#include "QuestionTextRendering.h"
#include "ReviewBook.h"
#include "ReviewQuestionView.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubQuestion.h"
#include "ui_NewKnowWidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QPixmap>

namespace {

const QColor kTotalColor(107, 107, 107, 255);
const QColor kRightColor(119, 183, 51, 255);
const QColor kWrongColor(255, 0, 0, 255);

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QString counterStyle(const char* rgba)
{
    return QStringLiteral("border:0px;font: 75 12pt \"微软雅黑\";color:rgba(%1);").arg(QLatin1String(rgba));
}

// The table's row `row` (from 0) for `group`.
QTableWidgetItem* rowItem(int row, const MainQuestion* group)
{
    // A group without sub-questions still gets a row, with its number and no text.
    const QString text = group->subQuestions.isEmpty() ? QString() : group->subQuestions.first()->queText;
    // The number is filled in before the text, so a %1 or %2 inside a question is not taken for a
    // placeholder. Row 0 of a question "abc" reads "  [1]abc".
    auto* item = new QTableWidgetItem(QStringLiteral("  [%1]%2").arg(row + 1).arg(text));
    item->setToolTip(item->text());
    // Read without the blanks drawn before it, and with its pictures named.
    item->setData(Qt::AccessibleTextRole, AccessibleNames::plain(QStringLiteral("[%1]%2").arg(row + 1).arg(
                                              QuestionTextRendering::nameImageTags(text))));
    return item;
}

} // namespace

NewKnowWidget::NewKnowWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::NewKnowWidget)
    , m_worker(new DataToUiThreadClass(store))
    , m_waiting(new PageWaiting(this))
{
    ui->setupUi(this);
    ui->widget_cell->setStore(m_store);
    // The review schedule's next 30 days, under the curve.
    m_dueChart = new DueForecastChart(m_store.reviewBook(), ui->tab_2);
    ui->verticalLayout->addWidget(m_dueChart);
    // The signal has two overloads: the one with just an int reports the end of a load, the one
    // with a group delivers a question.
    connect(m_worker, qOverload<int>(&DataToUiThreadClass::sendNewKnowQuestion), this,
            &NewKnowWidget::receiveThreadNewKnowQuestion);
    connect(m_worker, qOverload<int, MainQuestion*>(&DataToUiThreadClass::sendNewKnowQuestion), this,
            &NewKnowWidget::receiveNewKnowQuestion);
    QTableWidget* table = ui->tableWidget;
    ScrollAreaCellForm* view = ui->widget_cell;
    // The list's keys call the same slot as a mouse click, so both follow one path for showing a
    // question.
    m_listKeys = new QuestionListKeys(
        table, [this](int row) { on_tableWidget_clicked(ui->tableWidget->model()->index(row, 0)); },
        [view] { return view->currentCell(); });
    m_keys = new PracticeKeys(this, [view] {
        // No cell exists while no question is shown; the empty list then stands for "nothing to
        // handle" instead of a null entry.
        QWidget* cell = view->currentCell();
        return cell ? QList<QWidget*>{cell} : QList<QWidget*>();
    });
    m_keys->setPaging([this] { receiveUpQestion(); }, [this] { receiveDownQestion(); });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);

    ui->pushButton->setIcon(swatch(kTotalColor));
    ui->pushButton_2->setIcon(swatch(kRightColor));
    ui->pushButton_3->setIcon(swatch(kWrongColor));
    for (QPushButton* counter : {ui->pushButton, ui->pushButton_2, ui->pushButton_3})
        counter->setIconSize(QSize(16, 16));
    // These strings repeat the components of kTotalColor, kRightColor and kWrongColor. Change them
    // together, or the counter text no longer matches its icon and curve.
    ui->pushButton->setStyleSheet(counterStyle("107,107,107,255"));
    ui->pushButton_2->setStyleSheet(counterStyle("119,183,51,255"));
    ui->pushButton_3->setStyleSheet(counterStyle("255,0,0,255"));
    ui->widget_2->setCurveColors(kTotalColor, kRightColor, kWrongColor);
}

NewKnowWidget::~NewKnowWidget()
{
    // Needs ui, because it clears the question view, so ui is deleted last.
    emptyLists();
    m_worker->stop();
    delete m_worker;
    delete ui;
}

void NewKnowWidget::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    ui->widget_2->setAxisColor(colour);
    m_dueChart->setAxisColor(colour);
    QString copy = colour;
    ui->tableWidget->setStyleSheet(m_store.getTableWidgetStyle(copy));
    ui->widget_cell->setSkinColor(colour, 1);
}

bool NewKnowWidget::isLoading() const
{
    // The thread may have finished while its closing signal still waits in the event queue. The
    // waiting page stays up until that signal is handled, so the load counts as running until
    // then.
    return m_worker->isRunning() || m_waiting->isShown();
}

void NewKnowWidget::emptyLists()
{
    // Neither a row nor the view may refer to a group about to be freed.
    ui->widget_cell->clearQuestions();
    m_shownRow = -1;
    m_listKeys->forget();
    m_shown.clear();
    m_tableRows.clear();
    m_earlierFrom = -1;
    m_today.clear();
    m_week.clear();
    m_month.clear();
    // Each received group is in m_all exactly once, while today's may also sit in several range
    // lists. Deleting through m_all alone frees each group once.
    qDeleteAll(m_all);
    m_all.clear();
}

void NewKnowWidget::clearQuestions()
{
    m_worker->stop();
    m_waiting->close();
    emptyLists();
    ui->tableWidget->clear();
    ui->tableWidget->setRowCount(0);
}

void NewKnowWidget::reloadQuestions()
{
    // A load still running is given up, so the lists hold one load's rows.
    m_worker->stop();
    emptyLists();
    m_dueChart->refresh();
    // The page opens on today's questions: they are listed as they come,
    // as every other list fills, and the rest follows once all are read.
    m_loadDay = StoreClock::now().date();
    // Set directly instead of through showRange, so receiveNewKnowQuestion adds today's rows as
    // they come while the counters and the curve wait for the end of the load.
    m_range = 0;
    pressRange(2);
    QTableWidget* table = ui->tableWidget;
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(0);
    m_waiting->show();
    m_worker->setTask(WorkerJob::RecentLearning, -1);
    m_worker->start(QThread::InheritPriority);
}

int NewKnowWidget::daysSince(const QDateTime& answered) const
{
    // Counts from the current day, not from m_loadDay, by which the range lists are filled.
    return CurveBuckets::daysSince(answered, StoreClock::now().date());
}

// Takes over the group by adding it to m_all. A second index 0 marks where the earlier part
// begins: after three rows of today, m_earlierFrom becomes 3. If today has no rows, the first
// index 0 finds m_all empty and m_earlierFrom stays -1, so placeAll has nothing to turn round.
void NewKnowWidget::receiveNewKnowQuestion(int index, MainQuestion* group)
{
    if (!group)
        return;
    // The earlier part numbers its rows from 0 again.
    if (index == 0 && !m_all.isEmpty() && m_earlierFrom < 0)
        m_earlierFrom = m_all.size();
    m_all.append(group);
    placeQuestion(group);
    // placeQuestion has just run, so this group is last in m_today exactly when it counts as
    // today's. Such a group goes into m_shown and the table together, which keeps row numbers and
    // list positions equal.
    if (m_range == 0 && !m_today.isEmpty() && m_today.last() == group) {
        m_shown.append(group);
        appendRow(group);
    }
}

// The three tests are independent, so one group can be in several ranges. The time of the first
// sub-question decides for the whole group; a group without sub-questions stays in m_all alone.
void NewKnowWidget::placeQuestion(MainQuestion* group)
{
    if (group->subQuestions.isEmpty())
        return;
    const QDateTime answered = group->subQuestions.first()->userTime;
    if (CurveBuckets::inRange(0, answered, m_loadDay))
        m_today << group;
    if (CurveBuckets::inRange(1, answered, m_loadDay))
        m_week << group;
    if (CurveBuckets::inRange(2, answered, m_loadDay))
        m_month << group;
}

void NewKnowWidget::placeAll()
{
    // Moves the earlier part to the front. With today's t1, t2 loaded before e1, e2, e3,
    // m_earlierFrom is 2 and the result is e1, e2, e3, t1, t2.
    if (m_earlierFrom > 0)
        m_all = m_all.mid(m_earlierFrom) + m_all.mid(0, m_earlierFrom);
    m_earlierFrom = -1;
    // The range lists are refilled from the reordered m_all, against an m_loadDay that may have
    // changed if midnight passed during the load.
    m_today.clear();
    m_week.clear();
    m_month.clear();
    for (MainQuestion* group : qAsConst(m_all))
        placeQuestion(group);
}

void NewKnowWidget::appendRow(MainQuestion* group)
{
    QTableWidget* table = ui->tableWidget;
    // The row count before the insertion is the index of the new last row.
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, rowItem(row, group));
    m_tableRows.append(group);
}

void NewKnowWidget::receiveThreadNewKnowQuestion(int result)
{
    // The signal can arrive before the thread has quite ended, so wait for it before reading its
    // error or letting a new load start.
    m_worker->wait();
    m_waiting->close();
    // A failure is logged and no more: the groups that did arrive are still ordered and shown.
    if (result == -1)
        qDebug() << QStringLiteral("\"%1\"").arg(m_worker->jobError());
    // Both parts in the order of their answers, and the ranges of today.
    m_loadDay = StoreClock::now().date();
    placeAll();
    // The page opens on today's questions; with nothing answered the
    // counters and the chart start from 0, not from an earlier load.
    on_pushButton_day_clicked();
}

QString NewKnowWidget::rangeButtonStyle(bool selected, int position) const
{
    QString corners;
    // The four buttons form one bar, so just its outer ends, positions 1 and 4, are rounded.
    if (position == 1)
        corners = QStringLiteral("border-top-left-radius:5px;border-bottom-left-radius:5px;");
    else if (position == 4)
        corners = QStringLiteral("border-top-right-radius:5px;border-bottom-right-radius:5px;");
    const QString look = selected ? QStringLiteral("color:rgb(255,255,255);background-color: rgba(%1);")
                                  : QStringLiteral("color:rgba(%1);");
    QString style = QStringLiteral("QPushButton{width:70px;height:23px;") + corners
                    + QStringLiteral("border:1px solid rgba(%1);") + look
                    + QStringLiteral("}QPushButton:hover{color:rgb(255,255,255);background-color: rgba(%1);}");
    // Runs on the joined text, so the border, the look and the hover part all receive the skin
    // colour.
    return style.replace(QLatin1String("%1"), m_skinColor);
}

// Positions count the buttons from 1 as all, day, week, month, and differ from the range codes of
// showRange, where 0 is today, 1 week, 2 month and 3 all. The week button, for example, is
// position 3 but range 1.
void NewKnowWidget::pressRange(int position)
{
    QPushButton* buttons[] = {ui->pushButton_all, ui->pushButton_day, ui->pushButton_week, ui->pushButton_month};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setStyleSheet(rangeButtonStyle(i + 1 == position, i + 1));
}

void NewKnowWidget::on_pushButton_all_clicked(bool)
{
    pressRange(1);
    showRange(3);
}

void NewKnowWidget::on_pushButton_day_clicked(bool)
{
    pressRange(2);
    showRange(0);
}

void NewKnowWidget::on_pushButton_week_clicked(bool)
{
    pressRange(3);
    showRange(1);
}

void NewKnowWidget::on_pushButton_month_clicked(bool)
{
    pressRange(4);
    showRange(2);
}

void NewKnowWidget::showRange(int range)
{
    m_range = range;
    m_shown.clear();
    m_shown = range == 3 ? m_all : range == 0 ? m_today : range == 1 ? m_week : m_month;
    // setData returns the counts as comma-separated text in the order total, right, wrong. value()
    // gives an empty string for a missing part, where at() would go out of bounds.
    const QStringList counts = ui->widget_2->setData(range, m_shown).split(QLatin1Char(','));
    ui->pushButton->setText(QStringLiteral("已做总题数:%1").arg(counts.value(0)));
    ui->pushButton_2->setText(QStringLiteral("正确题数:%1").arg(counts.value(1)));
    ui->pushButton_3->setText(QStringLiteral("错误题数:%1").arg(counts.value(2)));

    QTableWidget* table = ui->tableWidget;
    ui->widget_cell->clearQuestions();
    // Row numbers now refer to another list, so the old one must not make row 0 below look as if
    // it were already shown.
    m_shownRow = -1;
    m_listKeys->forget();
    // Rows listed while loading stay when they are the range's rows.
    if (m_tableRows != m_shown || table->rowCount() != m_shown.size()) {
        table->verticalHeader()->hide();
        table->horizontalHeader()->hide();
        table->clear();
        table->setColumnCount(1);
        table->setRowCount(m_shown.size());
        for (int i = 0; i < m_shown.size(); ++i)
            table->setItem(i, 0, rowItem(i, m_shown.at(i)));
        // Lets the next showRange tell, by comparing pointers in order, whether the table already
        // lists its rows.
        m_tableRows = m_shown;
    }
    // The counters and the curve are up to date by now; with no question to open, the view is
    // hidden.
    if (m_shown.isEmpty()) {
        ui->widget_cell->hide();
        return;
    }
    ui->widget_cell->show();
    showRow(0);
}

void NewKnowWidget::showRow(int row)
{
    on_tableWidget_clicked(ui->tableWidget->model()->index(row, 0));
}

void NewKnowWidget::on_tableWidget_clicked(const QModelIndex& index)
{
    const int row = index.row();
    // model()->index gives an invalid index for a row outside the table, so showRow needs no check
    // of its own.
    if (!index.isValid() || row < 0 || row >= m_shown.size())
        return;
    // A click on the list has shown its row already as it became current.
    if (row == m_shownRow && ui->widget_cell->currentCell())
        return;
    ReviewQuestionView::showInPractice(m_store, ui->widget_cell, m_shown.at(row), row);
    // Set before the list is told: if making the row current calls this slot again, the check
    // above ends that second call.
    m_shownRow = row;
    m_listKeys->showRow(row);
    // Chosen in the list by its arrows: the focus stays there.
    if (ui->tableWidget->hasFocus())
        m_keys->prepareCells();
    else
        m_keys->pageShown();
}

void NewKnowWidget::receiveUpQestion()
{
    // Stops at the first row, and does nothing while no row is shown.
    if (m_shownRow > 0)
        showRow(m_shownRow - 1);
}

void NewKnowWidget::receiveDownQestion()
{
    // Stops at the last row. With m_shownRow at -1 and rows in the table, it opens row 0.
    if (m_shownRow + 1 < ui->tableWidget->rowCount())
        showRow(m_shownRow + 1);
}
