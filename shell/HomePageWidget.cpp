/*
 * Drives the home page from the store, the configuration file and a worker that reads the figures
 * and recent sections. Every load goes through startLoad(); its results come back in the receive
 * slots as figures, a counted summary and single history rows, and receiveThreadRet() then settles
 * the study sentence and the exam countdown. A table row's number is used as an index into
 * m_history, so startLoad() empties both before new rows arrive. Stamps taken before a count
 * decide whether its summary may be kept afterwards.
 */
#include "HomePageWidget.h"

#include "AccessibleNames.h"
#include "BankSchema.h"
#include "ConfigFile.h"
#include "DataToUiThreadClass.h"
#include "HomeFiguresCache.h"
#include "HomePageTableCell.h"
#include "HomeReviewLine.h"
#include "MyMessageBox.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "ServiceDialogFactory.h"
#include "SetExamTime.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "StartupProbe.h"
#include "StudyDays.h"
#include "WebPageLink.h"
#include "ui_HomePageWidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QUrl>

namespace {
const char kExamTimeKey[] = "ExamTime";

// The tutorial links and the paths of their default pages on the maker's
// web site.
struct Tutorial
{
    const char* key;
    const char* path;
    const char* defaultIcon;
};
// The order counts: entry i belongs to the i-th tutorial button and its click slot, and entry 0 is
// the one applyContactDefaults() tests. applyTutorialButtons() works with exactly three buttons
// and texts, so a further entry would need those extended too.
const Tutorial kTutorials[] = {
    {"Hygienicqualification", "/app", ":/HomePage/images/HomePage/Hygienicqualification.png"},
    {"Physicianqualification", "/chanpin", ":/HomePage/images/HomePage/Physicianqualification.png"},
    {"Licensedpharmacist", "/gift.html", ":/HomePage/images/HomePage/Licensedpharmacist.png"},
};

// openTutorial() puts the same "ContactUs/" prefix together itself, so a change here has to be
// made there as well, or the buttons would read other keys than the defaults are written to.
QString contactKey(const char* key)
{
    return QStringLiteral("ContactUs/") + QLatin1String(key);
}

// The maker's web site; an offline installation has none, and its
// tutorial links stay empty.
QString tutorialDefault(const Tutorial& tutorial)
{
    QString base = ConfigFile::value(QStringLiteral("Server/SiteUrl")).trimmed();
    // Each path in kTutorials brings its own leading slash, so those at the end of the base are
    // cut: "host//" becomes "host", and with "/app" gives "host/app".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString() : base + QLatin1String(tutorial.path);
}
}

// The form must be set up before anything touches ui, and the clean-up runs before a load can be
// started from outside, so the first count reads the bank as the clean-up left it. The store is
// held by reference and has to outlive the page, whose destructor still uses it.
HomePageWidget::HomePageWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::HomePageWidget)
{
    // setupUi() also connects the on_<object>_<signal> slots by name; renaming one of them cuts
    // its connection without a compile error.
    ui->setupUi(this);
    ui->tableWidget->setFocusPolicy(Qt::NoFocus);
    ui->pushbutton_examtime->setFocusPolicy(Qt::TabFocus);
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidget->horizontalHeader()->setVisible(false);
    ui->tableWidget->verticalHeader()->setVisible(false);
    ui->label_text->setTextFormat(Qt::RichText);
    // Today's review sits at the end of the figures' title row.
    m_reviewLine = new HomeReviewLine(m_store.reviewBook(), this);
    ui->horizontalLayout_5->addWidget(m_reviewLine);
    connect(m_reviewLine, &HomeReviewLine::startReview, this, &HomePageWidget::sendStartReview);
    // Tab as drawn: today's review ends the figures' title row, before the
    // service links beside it.
    if (auto* review = m_reviewLine->findChild<QPushButton*>(QStringLiteral("pushButton_review"))) {
        // Each call places one widget after another, so the chain is built front to back, every
        // call starting from the widget the previous one placed.
        setTabOrder(ui->pushbutton_examtime, review);
        setTabOrder(review, ui->pushButton);
        setTabOrder(ui->pushButton, ui->pushButton_2);
        setTabOrder(ui->pushButton_2, ui->pushButton_3);
    }

    // A missing or non-numeric value reads as 0. Types 0 and 2 get both the default links and the
    // button texts, type 1 neither and keeps the form's own buttons, and other values get the
    // button texts but keep their stored links.
    m_logoType = ConfigFile::value(QStringLiteral("Logo/Type")).toInt();
    if (m_logoType == 0 || m_logoType == 2)
        applyContactDefaults();
    if (m_logoType != 1)
        applyTutorialButtons();
    runCleanUpRule();
}

HomePageWidget::~HomePageWidget()
{
    // A summary the store kept current stands for the bank as it is left:
    // the next start can show it at once.
    BankSummary kept;
    if (m_store.keptSummary(&kept)) {
        const HomeFiguresCache cache(m_store.bankFile());
        cache.write(cache.stamp(), kept);
    }
    delete m_expiredMessage;
    clearHistory();
    // The worker is a QThread without a parent, so the page deletes it. It has to be stopped
    // first: destroying a QThread that still runs aborts the program.
    if (m_worker) {
        m_worker->stop();
        delete m_worker;
    }
    delete ui;
}

// Runs before the buttons can be clicked, as they read these values. A change made to the second
// or third link alone survives, because only the first is compared.
void HomePageWidget::applyContactDefaults()
{
    // The first link stands for all three: once it differs from its
    // default, all three are set back.
    if (ConfigFile::value(contactKey(kTutorials[0].key)) == tutorialDefault(kTutorials[0]))
        return;
    for (const Tutorial& tutorial : kTutorials)
        ConfigFile::setValue(contactKey(tutorial.key), tutorialDefault(tutorial));
}

void HomePageWidget::applyTutorialButtons()
{
    QPushButton* const buttons[] = {ui->pushButton, ui->pushButton_2, ui->pushButton_3};
    const PublicData* publicData = PublicData::getPublicData();
    QStringList texts;
    QStringList icons;
    for (const Tutorial& tutorial : kTutorials)
        icons.append(QLatin1String(tutorial.defaultIcon));
    // The first proxy text alone switches all three labels. Icons are chosen separately: without a
    // "_1.png" file at the proxy path, the proxy texts appear with the default icons.
    if (!publicData->proxyButtonText1.isEmpty()) {
        const QString prefix = publicData->proxyButtonPath;
        // Only the first picture is looked for; the set is taken as complete when it exists, so
        // the three files belong together.
        if (QFileInfo::exists(prefix + QStringLiteral("_1.png"))) {
            icons = QStringList{prefix + QStringLiteral("_1.png"), prefix + QStringLiteral("_2.png"),
                                prefix + QStringLiteral("_3.png")};
        }
        texts = QStringList{publicData->proxyButtonText1, publicData->proxyButtonText2,
                            publicData->proxyButtonText3};
    } else {
        texts = QStringList{QStringLiteral("手机版下载"), QStringLiteral("更多辅导产品"),
                            QStringLiteral("领取活动礼包")};
    }
    for (int i = 0; i < 3; ++i) {
        // The leading spaces only set the text off from the icon; the accessible name below is
        // made from the bare text, so they are not part of it.
        buttons[i]->setText(QStringLiteral("    %1").arg(texts.at(i)));
        buttons[i]->setAccessibleName(texts.at(i).simplified());
        buttons[i]->setIcon(QIcon(icons.at(i)));
    }
    ui->label_new_6->setText(QStringLiteral(
        "<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">用户服务专区</span></p></body></html>"));
}

int HomePageWidget::cleanUpQuestionBank()
{
    // It lives with the data services, which plug it in at start.
    return ServiceDialogFactory::runBankCleanUp();
}

// Remove/Type works as a progress mark: 2 means nothing is left to do, 1 that the clean-up
// succeeded. When rebuilding the statuses fails, 2 is not written, and the next construction of
// the page runs both steps again.
void HomePageWidget::runCleanUpRule()
{
    if (ConfigFile::value(QStringLiteral("Remove/Type")).toInt() == 2)
        return;
    if (cleanUpQuestionBank() != -1)
        ConfigFile::setValue(QStringLiteral("Remove/Type"), QStringLiteral("1"));
    // The statuses are rebuilt even when the clean-up failed.
    QString error;
    if (m_store.repairQueStatus(&error) == -1)
        qDebug() << "[Error:]" << error;
    else
        ConfigFile::setValue(QStringLiteral("Remove/Type"), QStringLiteral("2"));
}

// Called when the page is visited. The review line is refreshed in either case, since it is not
// part of the worker's load.
int HomePageWidget::initData()
{
    m_reviewLine->refresh();
    // An early load whose rows are still current stands for this one.
    const qint64 earlyStamp = m_earlyStamp;
    // The early stamp is used up by the first visit, whether or not it matches, so later visits
    // load again. For example, a stamp of 7 against a store still at 7 keeps the early load; a
    // store at 8 starts a new one.
    m_earlyStamp = -1;
    if (earlyStamp != -1 && m_worker && earlyStamp == m_store.changeStamp())
        return 0;
    startLoad();
    return 0;
}

void HomePageWidget::startLoading()
{
    m_reviewLine->refresh();
    // The stamp is taken before the worker starts, so that a write during the load makes it differ
    // and initData() loads again.
    m_earlyStamp = m_store.changeStamp();
    startLoad();
}

void HomePageWidget::startLoad()
{
    // The worker is created once and reused, so its signals are connected only here; connecting
    // them on each load would deliver every result several times.
    if (!m_worker) {
        m_worker = new DataToUiThreadClass(m_store);
        connect(m_worker, SIGNAL(sendSqliteClass(int)), this, SLOT(receiveThreadRet(int)));
        connect(m_worker, SIGNAL(sendHomeStatistics(int,int,int,int,int,int)), this,
                SLOT(receiveStatistics(int,int,int,int,int,int)));
        connect(m_worker, &DataToUiThreadClass::sendHomeSummary, this, &HomePageWidget::receiveSummary);
        connect(m_worker, &DataToUiThreadClass::sendtQueLogAnswerHistory, this,
                &HomePageWidget::receivetQueLogAnswerHistory);
    }
    // A load still running started before the latest answers: its figures
    // would be stale, so it is dropped and started again.
    m_worker->stop();

    // The bank-wide figures and recent sections take a pass over the whole
    // question table. The store keeps them current as answers are written,
    // and a start finds them kept beside the bank file as it was left; only
    // a bank changed otherwise (a restore, a repair, a new subject, an
    // update) is counted again, on the worker, and until then the page
    // shows no figures rather than those of an earlier visit.
    const HomeFiguresCache cache(m_store.bankFile());
    // Both stamps are read before the count begins. Taken later, they could already include a
    // change the count had missed, and receiveSummary() would keep outdated figures as current.
    m_figuresStamp = cache.stamp();
    m_countStoreStamp = m_store.changeStamp();
    BankSummary kept;
    // The store's own summary comes first, then the one kept beside the bank file. A summary read
    // from that file is handed to the store, so the next load finds it there.
    bool known = m_store.keptSummary(&kept);
    if (!known && cache.read(m_figuresStamp, &kept)) {
        m_store.keepSummary(kept);
        known = true;
    }
    // An empty stamp tells receiveSummary() that there is no count whose result should go to the
    // file.
    m_figuresStamp = known ? QByteArray() : m_figuresStamp;
    if (known) {
        showFigures(kept.figures);
    } else {
        ui->label_text->clear();
        // A range of 0 to 1 with value 0 draws an empty bar; a range of 0 to 0 would make Qt show
        // a busy indicator instead.
        ui->progress_study_progress->setRange(0, 1);
        ui->progress_study_progress->setValue(0);
        ui->progress_right_rate->setRange(0, 100);
        ui->progress_right_rate->setValue(0);
    }

    // History and table are emptied together, or the numbers of the new rows would point at
    // entries of the previous load.
    clearHistory();
    ui->tableWidget->clear();
    ui->tableWidget->setColumnCount(1);
    ui->tableWidget->setRowCount(0);

    // A null summary stands for figures not yet known, which the worker then has to count.
    m_worker->setTaskHome(known ? &kept : nullptr);
    m_worker->start(QThread::InheritPriority);
}

// After a failed count the page keeps what startLoad() left there. The arguments fill Figures by
// position, so their order must follow the order of its members.
void HomePageWidget::receiveStatistics(int result, int total, int done, int right, int wrong, int viewed)
{
    if (result == -1)
        return;
    showFigures(BankSummary::Figures{total, done, right, wrong, viewed});
}

void HomePageWidget::receiveSummary(int result, const BankSummary& counted)
{
    if (result == -1)
        return;
    // It stands for the bank only when nothing was written while it was
    // counted; the store then keeps it current from here on.
    if (m_store.changeStamp() != m_countStoreStamp)
        return;
    m_store.keepSummary(counted);
    const HomeFiguresCache cache(m_store.bankFile());
    // The file is written only if the bank file still has the identity it had before the count;
    // otherwise the summary would be filed under a state it was not counted from.
    if (!m_figuresStamp.isEmpty() && cache.stamp() == m_figuresStamp)
        cache.write(m_figuresStamp, counted);
    m_figuresStamp.clear();
}

// The first bar measures progress through the bank, the second the right answers among those done.
// With 200 questions, 50 done and 40 right, they stand at 50 of 200 (25%) and 40 of 50 (80%).
void HomePageWidget::showFigures(const BankSummary::Figures& f)
{
    ui->progress_study_progress->setRange(0, f.total);
    ui->progress_study_progress->setValue(f.done);
    // With nothing done the range falls back to 100, since 0 to 0 would turn the bar into a busy
    // indicator.
    ui->progress_right_rate->setRange(0, f.done == 0 ? 100 : f.done);
    ui->progress_right_rate->setValue(f.right);
    ui->label_text->setText(StudyDays::statisticsLine(f.total, f.done, f.right, f.wrong, f.viewed));
    StartupProbe::markAfterPaint(ui->label_text, "home-drawn");
}

void HomePageWidget::clearHistory()
{
    m_history.clear();
}

// Called once for each recent section while a load delivers its rows; a negative index carries no
// row. The cell is created without a parent and passes to the table in setCellWidget().
void HomePageWidget::receivetQueLogAnswerHistory(int index, SectionRow section, QString parentName,
                                                 QString questionText)
{
    if (index < 0)
        return;
    HomePageTableCell* cell = new HomePageTableCell(nullptr);
    connect(cell, SIGNAL(sendTableCellData(int)), this, SLOT(receiveTableCellData(int)));
    cell->setAnswerHistory(index, parentName, section.name, questionText, section.lastAnswered);
    cell->setSkinColor(m_skinColor);

    // QTableWidget ignores an insert beyond its end, so the index is held at the row count: index
    // 3 in a table of one row goes in as row 1.
    const int row = qMin(index, ui->tableWidget->rowCount());
    ui->tableWidget->insertRow(row);
    ui->tableWidget->setCellWidget(row, 0, cell);
    AccessibleNames::nameCell(cell);
    ui->tableWidget->setRowHeight(row, 80);
    m_history.append(HistoryEntry{section, parentName});
}

// The result is not looked at: the page settles its state from the rows that arrived, so a load
// that brought none shows the newcomer's view.
void HomePageWidget::receiveThreadRet(int)
{
    // The signal can arrive while the thread is still finishing, so its real end is awaited before
    // going on.
    if (m_worker)
        m_worker->wait();
    updateStudyState();
}

// An empty history selects the stacked widget's page 1, otherwise page 0 shows the table. The
// first entry is taken as the latest practice. Returns the result of the exam date lookup, -1 on
// failure.
int HomePageWidget::updateStudyState()
{
    if (m_history.isEmpty()) {
        ui->label_studystate->setText(StudyDays::firstStudySentence());
        ui->stackedWidget->setCurrentIndex(1);
    } else {
        ui->stackedWidget->setCurrentIndex(0);
        // The time goes through date text, so whole calendar days are counted rather than spans of
        // 24 hours. The C locale keeps the digits plain under any system language.
        const QString lastDay = QLocale::c().toString(m_history.first().section.lastAnswered, BankSchema::kExamDateFormat);
        ui->label_studystate->setText(StudyDays::studySentence(daysFromToday(lastDay)));
    }

    std::optional<ConfigTableRow> examTime;
    QString error;
    const int result = m_store.selectConfigTable(QLatin1String(kExamTimeKey), examTime, &error);
    if (result == -1)
        qDebug() << "[Error:]" << error;
    // Without a stored date the button keeps its present text.
    if (examTime)
        ui->pushbutton_examtime->setText(StudyDays::countdownText(daysFromToday(examTime->v1)));
    return result;
}

int HomePageWidget::daysFromToday(const QString& date) const
{
    return StudyDays::daysFrom(StudyDays::today(), date);
}

void HomePageWidget::receiveTableCellData(int row)
{
    // Rows stay visible after their history is cleared, and a double click may carry row -1; both
    // end here.
    if (row < 0 || row >= m_history.size())
        return;
    // A copy, because a receiver of the signal may start a load that clears the history, which
    // would leave a reference dangling.
    const HistoryEntry entry = m_history.at(row);
    emit sendSection(entry.section, 2, entry.parentName);
    clearHistory();
}

void HomePageWidget::on_tableWidget_doubleClicked(const QModelIndex& index)
{
    receiveTableCellData(index.row());
}

// Reopens the most recent section in mode 0. Unlike receiveTableCellData(), it leaves the history
// in place, so it can be called again.
void HomePageWidget::receiveLastAnswer()
{
    if (m_history.isEmpty())
        return;
    const HistoryEntry entry = m_history.first();
    emit sendSection(entry.section, 0, entry.parentName);
}

void HomePageWidget::on_pushButton_startlearn_clicked()
{
    emit sendStartlearn();
}

void HomePageWidget::openTutorial(const QString& key)
{
    WebPageLink::openOrTell(ConfigFile::value(QStringLiteral("ContactUs/") + key), m_skinColor);
}

void HomePageWidget::on_pushButton_clicked()
{
    openTutorial(QLatin1String(kTutorials[0].key));
}

void HomePageWidget::on_pushButton_2_clicked()
{
    openTutorial(QLatin1String(kTutorials[1].key));
}

void HomePageWidget::on_pushButton_3_clicked()
{
    openTutorial(QLatin1String(kTutorials[2].key));
}

// Opens the date dialog without waiting for it; the chosen day comes back through
// receiveDateTime(). m_examTime is a QPointer and turns null by itself once the dialog is
// destroyed.
void HomePageWidget::on_pushbutton_examtime_clicked()
{
    m_examTime = new SetExamTime(nullptr);
    m_examTime->setSkinColor(m_skinColor);
    connect(m_examTime, SIGNAL(sendDateTime(QDate)), this, SLOT(receiveDateTime(QDate)));

    std::optional<ConfigTableRow> examTime;
    m_store.selectConfigTable(QLatin1String(kExamTimeKey), examTime);
    if (examTime) {
        const QString stored = examTime->v1;
        const QStringList parts = stored.split(QLatin1Char('-'));
        // A stored "2030-06-15" gives the parts 2030, 6 and 15. Text with fewer than three parts
        // leaves the dialog at its own date.
        if (parts.size() >= 3)
            m_examTime->setDate(QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
        const int days = daysFromToday(stored);
        if (days < 0)
            ui->pushbutton_examtime->setText(StudyDays::countdownText(days));
    }
    m_examTime->show();
}

void HomePageWidget::receiveDateTime(QDate date)
{
    const QString text = QLocale::c().toString(date, BankSchema::kExamDateFormat);
    const int days = daysFromToday(text);
    // Today counts as 0 days and is refused like a past date; tomorrow, 1, is the earliest
    // accepted.
    if (days < 1) {
        // The page owns the message through a plain pointer and keeps one at a time: the previous
        // one is deleted here, the last in the destructor. The message must therefore not delete
        // itself when closed.
        delete m_expiredMessage;
        m_expiredMessage = new MyMessageBox(nullptr);
        m_expiredMessage->setButtonColor(m_skinColor);
        m_expiredMessage->setMessage(QStringLiteral("考试时间已过期,请重新设置."));
        m_expiredMessage->show();
        return;
    }
    ConfigTableRow row;
    row.v1 = text;
    QString error;
    // The button changes only once the store has taken the date, so it does not show a countdown
    // that would be gone at the next start.
    if (m_store.InsertOrUpdateConfigTable(QLatin1String(kExamTimeKey), row, &error) == -1)
        qDebug() << "[Error:]" << error;
    else
        ui->pushbutton_examtime->setText(StudyDays::countdownText(days));
}

void HomePageWidget::setSkinColor(const QString& colour)
{
    // The colour comes from Config.ini: anything but four integers leaves
    // the form's look.
    if (!SkinColor::isValid(colour))
        return;
    // Kept for what is created later: new history rows, the date dialog and the messages take
    // their colour from here.
    m_skinColor = colour;
    m_reviewLine->setSkinColor(colour);
    const QString bar = QStringLiteral(
        "QProgressBar{border:none;background-color: rgb(230, 230, 230);border-radius:7px;text-align:center;"
        "min-height:15px;}QProgressBar::chunk {background-color: rgba(%1);border-radius:7px;}")
                            .arg(colour);
    ui->progress_study_progress->setStyleSheet(bar);
    ui->progress_right_rate->setStyleSheet(bar);
    const QString hover = PublicData::getPublicData()->getLighterColor(colour);
    ui->pushButton_startlearn->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgba(%1);border-radius:5px;color: rgb(255, 255, 255);"
                       "font: 16pt \"微软雅黑\";}QPushButton:hover{background-color: rgba(%2);}")
            .arg(colour, hover));
    ui->pushbutton_examtime->setStyleSheet(
        QStringLiteral("QPushButton{border-radius:5px;max-height:34px;min-width:176px;max-width:176px;"
                       "min-height:34px;font: 12pt \"微软雅黑\";background-color: rgba(%1);"
                       "color: rgb(255, 255, 255);}QPushButton:hover{background-color: rgba(%2);}")
            .arg(colour, hover));
    // The accent bars before the section titles, and the rows already shown.
    SkinColor::paintAccentBars({ui->label_12, ui->label_13, ui->label_3}, colour);
    // Rows that arrived before the colour was set, or under another one, are painted again.
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (auto* cell = qobject_cast<HomePageTableCell*>(ui->tableWidget->cellWidget(row, 0)))
            cell->setSkinColor(colour);
    }
}

int HomePageWidget::historyCount() const
{
    return m_history.size();
}

bool HomePageWidget::isLoading() const
{
    return m_worker && m_worker->isRunning();
}

SetExamTime* HomePageWidget::examTimeDialog() const
{
    return m_examTime;
}

MyMessageBox* HomePageWidget::expiredMessage() const
{
    return m_expiredMessage;
}
