#include "MainWidget.h"

#include "AboutApp.h"
#include "AccessibleNames.h"
#include "BankDamageNotice.h"
#include "BankStartCheck.h"
#include "ConfigFile.h"
#include "ConfigMenu.h"
#include "EditionWebPages.h"
#include "ExamRooms.h"
#include "ButtonEnterKey.h"
#include "CellTabKey.h"
#include "WindowPlacement.h"
#include "HomePageWidget.h"
#include "LabelElider.h"
#include "LogoFile.h"
#include "MyMessageBox.h"
#include "NavigationForm.h"
#include "PageArea.h"
#include "PageFactory.h"
#include "ProgramExit.h"
#include "PublicData.h"
#include "ServiceDialogOpeners.h"
#include "ShellKeys.h"
#include "SkinChange.h"
#include "SkinDialog.h"
#include "SqliteClass.h"
#include "StartCheck.h"
#include "StartProblemReport.h"
#include "StartUpStep.h"
#include "StartupProbe.h"
#include "SubjectNews.h"
#include "WelcomeWidget.h"
#include "WindowTitleBar.h"
#include "ui_MainWidget.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// Room for the bank's title in the window's narrowest form (1024 pixels):
// a longer title is elided, never widens the window.
const int kTitleWidth = 480;
}

MainWidget::MainWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::MainWidget)
{
    // Flags first: set after the form, they would polish every child's
    // style sheet (and load its pictures) a second time.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ui->setupUi(this);
    new WindowTitleBar(this, ui->widget_title, ui->pushButton_min, ui->pushButton_max);
    ui->label_Varnholt->hide();
    // The title comes from the bank.
    ui->label_title->setTextFormat(Qt::PlainText);
    m_pageArea = new PageArea(m_store, this, ui->verticalLayout_main);
    m_skin.reset(new SkinChange(ui->widget, m_pageArea));
    m_openers.reset(new ServiceDialogOpeners(this, [this] { return m_skin->colour(); },
                                             ConfigFile::value(QStringLiteral("DownLoadUrl/Url"))));
    m_startProblems = new StartProblemReport(*m_openers, this);

    m_contact = ConfigFile::value(QStringLiteral("ContactUs/Contact1"));
    m_version = ConfigFile::value(QStringLiteral("Version/PROGRAM"));
    m_dbPath = ConfigFile::value(QStringLiteral("Data/DBPath"));
    // The window keeps its size whatever the page or the texts: a page wider
    // than its area is cut, the contact line elided to the room it has.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    QString contact = m_contact;
    (new LabelElider(ui->label_Contactus))->setFullText(contact.replace(QLatin1Char('\n'), QLatin1Char('\t')));

    // Reached by Tab; a click leaves the focus where it was.
    for (QWidget* button : {ui->pushButton_skin, ui->pushButton_config, ui->pushButton_min, ui->pushButton_max,
                            ui->pushButton_exit})
        button->setFocusPolicy(Qt::TabFocus);
    ui->pushButton_skin->setToolTip(QStringLiteral("换肤"));
    ui->pushButton_min->setToolTip(QStringLiteral("最小化"));
    ui->pushButton_max->setToolTip(QStringLiteral("最大化"));
    ui->pushButton_exit->setToolTip(QStringLiteral("退出"));
    ui->pushButton_config->setToolTip(QStringLiteral("菜单"));

    m_damageNotice = new BankDamageNotice(this);
    connect(m_damageNotice, &BankDamageNotice::sendWayOut, this, [this](int way) {
        if (way == BankDamageNotice::Repair)
            receiveDataRecoveryWidget();
        else if (way == BankDamageNotice::Restore)
            receiveBkData();
        else
            showSelectSubjects();
    });
    m_exit = new ProgramExit(this);
    connect(m_exit, &ProgramExit::confirmed, this, &MainWidget::receiveChoiceDialogOk);
    AccessibleNames::install();
    ButtonEnterKey::install();
    CellTabKey::install();
    WindowPlacement::install();
    m_keys = new ShellKeys(this);
}

MainWidget::~MainWidget()
{
    // The pages and the practice forms go while the page area stands.
    delete m_pageArea;
    delete m_welcome;
    delete m_aboutApp;
    delete ui;
}

int MainWidget::startUp(StartUpStep::Occasion occasion)
{
    const StartUpStep::Outcome step = StartUpStep::run(occasion);
    m_logoType = step.logoType;
    switch (step.next) {
    case StartUpStep::EndProgram:
        return -1;
    case StartUpStep::ReportProblem:
        m_startProblems->report(step.problem);
        return 0;
    case StartUpStep::ChooseSubject:
        m_startProblems->chooseSubject(step.problem);
        return 0;
    case StartUpStep::OpenBank:
        break;
    }
    initMainWindow();
    StartUpStep::finish();
    return 0;
}

int MainWidget::initMainWindow()
{
    if (m_logoType == 1) {
        ui->label_Varnholt->show();
    } else if (m_logoType == 0 || m_logoType == 2) {
        ui->label_Varnholt->hide();
    } else {
        const QString logo = LogoFile::find(QStringLiteral("logo/logo.png"));
        if (!logo.isEmpty()) {
            ui->label_Varnholt->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(logo));
            ui->label_Varnholt->show();
        }
    }

    if (!m_welcome)
        m_welcome = new WelcomeWidget(m_store, nullptr, WelcomeWidget::Role::DataOnly);
    if (m_dbPath.isEmpty())
        m_dbPath = QStringLiteral("./data");
    const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
    m_dbPath = BankStartCheck::folderToOpen(m_dbPath, key);
    // Told with the start's problem, or over the window once it shows.
    m_stepNote = BankStartCheck::finishInterrupted(m_dbPath);
    // Nothing is opened (or created) before the folder and the file have
    // shown to be a bank inside the program's data folder.
    const BankStartCheck::Verdict verdict = BankStartCheck::judge(m_dbPath, key);
    if (!verdict.problem.isEmpty()) {
        qDebug() << "[Error:]" << verdict.problem;
        m_startProblems->report(BankStartCheck::withNote(verdict.problem, m_stepNote), verdict.restoreFolder,
                                verdict.bankThere, StartCheck::subjectFolder(m_dbPath));
        m_stepNote.clear();
        return 0;
    }
    QString error;
    const int ready = m_welcome->initData(m_dbPath, &error);
    if (ready == -1) {
        qDebug() << "[Error:]" << error;
        m_startProblems->report(BankStartCheck::withNote(StartCheck::openFailure(m_dbPath, error), m_stepNote),
                                QString(), true, StartCheck::subjectFolder(m_dbPath));
        m_stepNote.clear();
        return 0;
    }
    m_skin->remember(m_welcome->skinColor(), m_welcome->skinImage());
    m_logoPath = m_welcome->logoImagePath();

    QString value;
    QString memo;
    m_store.selectSysConfig(QStringLiteral("sysTypeISN"), value, memo);
    LabelElider::setText(ui->label_title, memo, kTitleWidth);
    ui->checkBox->setChecked(PublicData::getPublicData()->isDataSynchronization);
    if (ready == 1)
        showMainWindow();
    return 0;
}

void MainWidget::showMainWindow()
{
    move(WindowPlacement::centred(size()));
    createPages();
    if (m_welcome)
        m_welcome->close();
    show();
    StartupProbe::markAfterPaint(this, "window-shown");
    m_damageNotice->setSkinColor(m_skin->colour());
    m_damageNotice->checkAfterPaint(QDir(StartCheck::resolvedFolder(m_dbPath)).filePath(QStringLiteral("MedicalDB.db")));
    createNavigation();
    if (!m_stepNote.isEmpty()) {
        MyMessageBox* box = MyMessageBox::tell(this, stepNoteTitle(), m_stepNote, m_skin->colour());
        box->setWindowTitle(stepNoteTitle());
        m_stepNote.clear();
    }
    SubjectNews::tellIn(this, page(0), m_skin->colour());
    if (PublicData::getPublicData()->isDataSynchronization)
        on_pushButton_clicked();
    // Feedback kept while offline goes out once the window has been drawn:
    // its read of the store would otherwise wait behind the home page's
    // counts before the first paint. The other pages follow it.
    m_firstPaintDue = true;
}

void MainWidget::receiveRestored()
{
    // The window up, the restore has reopened the bank in use: the home
    // page in view shows the restored bank's figures at once.
    if (isVisible()) {
        if (!m_exit->isExiting() && m_pageArea->currentPageIndex() == 0)
            receiveButtonSlot(0);
        return;
    }
    // The start stopped at the bank that is now replaced: it runs again,
    // in a new window, as after a repair.
    m_startProblems->closeForRestart();
    emit sendMainWidget();
}

void MainWidget::showSelectSubjects()
{
    // Never the direct download: it would install into "data" in place of
    // the program's own bank.
    m_openers->openSubjectCatalogue();
}

void MainWidget::receiveCurrentDBPath(QString folder)
{
    // The chooser hands a subject over once the exam rooms have let it go.
    openSubject(folder);
}

void MainWidget::openSubject(const QString& folder)
{
    // After a start that stopped at its bank, the notice goes with the
    // chooser: the start runs again on the subject chosen.
    if (!isVisible())
        m_startProblems->closeForRestart();
    m_openers->closeSubjectChooser();
    // The chooser only asks; the switch is settled here.
    ConfigFile::setValue(QStringLiteral("Data/DBPath"), folder);
    ConfigFile::setValue(QStringLiteral("Remove/Type"), QStringLiteral("0"));
    // The owner replaces this window; nothing of it may run after this.
    emit sendMainWidget();
}

void MainWidget::receiveDataRecovery()
{
    m_openers->closeDataRepair();
    emit sendMainWidget();
}

void MainWidget::openDataSynchronization(bool automatic)
{
    m_openers->openSynchronization(automatic);
}

void MainWidget::on_pushButton_clicked()
{
    openDataSynchronization(ui->checkBox->isChecked());
    // Without a synchronisation dialog an exit must not wait for one.
    if (!m_openers->synchronization() && m_exit->isExiting())
        receiveDataSynchronization();
}

void MainWidget::on_checkBox_clicked()
{
    PublicData::getPublicData()->setDataSynchronization(ui->checkBox->isChecked());
}

void MainWidget::receiveDataSynchronization()
{
    if (m_exit->isExiting()) {
        m_exit->end(m_openers->synchronization());
        return;
    }
    receiveButtonSlot(m_pageArea->currentPageIndex());
    m_openers->closeSynchronization();
}

void MainWidget::receiveDataSynchronized()
{
    // The home page shows the figures the run has just changed; another
    // page is left as the student has it until the dialog closes.
    if (!m_exit->isExiting() && m_pageArea->currentPageIndex() == 0)
        receiveButtonSlot(0);
}

void MainWidget::on_pushButton_exit_clicked()
{
    if (!m_exit->isExiting())
        m_exit->ask(m_skin->colour());
}

void MainWidget::receiveChoiceDialogOk()
{
    // An exam left open would lose its answers with the program: it asks
    // first, and while it stays the program does.
    m_exit->closeOthers([this](bool closed) {
        if (closed) {
            leave();
            return;
        }
        // Seen over the window, as the repair and the chooser show it in
        // theirs, and heard on 关闭 unless the focus stands elsewhere.
        SubjectNews::showOver(this, ExamRooms::stayedText(), m_skin->colour());
        ExamRooms::tellStayed(focusWidget() ? focusWidget() : ui->pushButton_exit);
    });
}

void MainWidget::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the window manager's close leave as 关闭 does: asked,
    // the rooms asked, the last synchronisation run. Only the way out
    // closes the window, once it has hidden it.
    if (m_exit->isExiting() && !isVisible()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    on_pushButton_exit_clicked();
}

void MainWidget::leave()
{
    m_exit->begin();
    // With automatic synchronisation a last one runs; its closing ends,
    // however its window goes (the window manager's close too).
    if (ui->checkBox->isChecked()) {
        on_pushButton_clicked();
        if (QWidget* synchronisation = m_openers->synchronization())
            connect(synchronisation, &QObject::destroyed, this, [this] { m_exit->end(); });
        return;
    }
    m_exit->end();
}

void MainWidget::on_pushButton_skin_clicked()
{
    SkinDialog* chooser = SkinChange::openChooser(this, ui->pushButton_skin);
    connect(chooser, SIGNAL(sendSkinDialogColor(QString,QString)), this,
            SLOT(receiveSkinDialogColor(QString,QString)));
    chooser->show();
}

void MainWidget::receiveSkinDialogColor(QString image, QString colour)
{
    m_skin->choose(image, colour);
}

void MainWidget::setSkinColor(const QString& colour)
{
    m_skin->remember(colour, m_skin->image());
}

void MainWidget::createConfigMenu()
{
    if (m_configMenu)
        return;
    m_configMenu = new ConfigMenu(ui->pushButton_config);
    connect(m_configMenu, &ConfigMenu::sendChoice, this, &MainWidget::receiveConfigAction);
}

void MainWidget::receiveConfigAction(int entry)
{
    switch (entry) {
    case ConfigMenu::Subjects:
        m_openers->openSubjectCatalogue();
        break;
    case ConfigMenu::OnlineCourse:
        openWebPage(QStringLiteral("OnLineCurriculum"));
        break;
    case ConfigMenu::Feedback:
        recieveFeedbace();
        break;
    case ConfigMenu::About:
        receiveAboutApp();
        break;
    case ConfigMenu::ServerSettings:
        openServerSettings();
        break;
    default:
        break;
    }
}

void MainWidget::receiveTrayiconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
        showNormal();
        raise();
    }
}

void MainWidget::createPages()
{
    // Made inside the page area (hidden until it is switched to): made
    // without a parent, its move into the window would polish every style
    // sheet of the page a second time.
    HomePageWidget* home = new HomePageWidget(m_store, ui->verticalLayout_main->parentWidget());
    home->hide();
    connect(home, SIGNAL(sendStartlearn()), this, SLOT(receiveStartlearn()));
    connect(home, &HomePageWidget::sendSection, this, &MainWidget::receiveSingleQuestionModelFrom);
    connect(home, SIGNAL(sendStartReview()), this, SLOT(receiveStartReview()));
    home->setSkinColor(m_skin->colour());
    // The home page comes first; its bank counts run while the other pages
    // are built.
    home->startLoading();
    addPage(0, home, [home] { home->initData(); });
    m_pageArea->queuePagesAfterFirstPaint();
}

void MainWidget::addPage(int index, QWidget* page, const std::function<void()>& onSwitch,
                         bool collapsesSidebar)
{
    m_pageArea->addPage(index, page, onSwitch, collapsesSidebar);
}

QWidget* MainWidget::page(int index)
{
    return m_pageArea->page(index);
}

bool MainWidget::hasPage(int index) const
{
    return m_pageArea->hasPage(index);
}

int MainWidget::currentPageIndex() const
{
    return m_pageArea->currentPageIndex();
}

QWidget* MainWidget::practicePage() const
{
    return m_pageArea->practicePage();
}

QWidget* MainWidget::practiceDialog() const
{
    return m_pageArea->practiceDialog();
}

void MainWidget::createNavigation()
{
    if (!m_navigation) {
        m_navigation = new NavigationForm(m_store, this);
        // Tab goes title bar, sidebar, page on every page: the sidebar is
        // made after the home page, and would come last there.
        QList<QWidget*> entries;
        for (QWidget* w = m_navigation->nextInFocusChain(); w && m_navigation->isAncestorOf(w);
             w = w->nextInFocusChain()) {
            // Qt moves only widgets that take the focus.
            if (w->focusPolicy() != Qt::NoFocus)
                entries << w;
        }
        // 退出 is the title bar's last button.
        QWidget* previous = ui->pushButton_exit;
        for (QWidget* entry : qAsConst(entries)) {
            QWidget::setTabOrder(previous, entry);
            previous = entry;
        }
        m_pageArea->setNavigation(m_navigation);
        connect(m_navigation, SIGNAL(sendClickedButtonId(int)), this, SLOT(receiveButtonSlot(int)));
        connect(m_navigation, SIGNAL(sendHoverIn(int,int)), this, SLOT(receiveHoverIn(int,int)));
        connect(m_navigation, SIGNAL(sendHoverOut(int,int)), this, SLOT(receiveHoverOut(int,int)));
        // Pages that this build does not have are not offered at all.
        for (int index = 0; index <= PageArea::kLastPage; ++index)
            m_navigation->setPageOffered(index, hasPage(index));
    }
    m_navigation->show();
    m_navigation->setGeometry(20 - m_navigation->width(), 0, m_navigation->width(), height());
    m_navigation->updateSlideDistance();
    m_skin->paintSidebar(m_navigation);
    m_navigation->expand();
    m_navigation->clickHomeButton();
}

void MainWidget::receiveButtonSlot(int index)
{
    m_pageArea->switchTo(index);
}

void MainWidget::receiveStartlearn()
{
    if (m_navigation)
        m_navigation->clickExamQuestionsButton();
}

void MainWidget::closeQuestionForms()
{
    m_pageArea->closeQuestionForms();
}

void MainWidget::receiveSingleQuestionModelFrom(const SectionRow& section, int mode, QString chapter)
{
    m_pageArea->receiveSection(section, mode, chapter);
}

QWidget* MainWidget::openPracticePage()
{
    return m_pageArea->openPracticePage();
}

void MainWidget::receiveStartReview()
{
    m_pageArea->receiveStartReview();
}

void MainWidget::receiveHoverIn(int x, int)
{
    ui->widget_right2->setFixedWidth(x + 210);
}

void MainWidget::receiveHoverOut(int x, int)
{
    ui->widget_right2->setFixedWidth(x + 210);
}

void MainWidget::receiveMoveFunctionOutOutline(int code)
{
    switch (code) {
    case 0:
        openWebPage(QStringLiteral("OnLineCurriculum"));
        break;
    case 1:
        receiveBkData();
        break;
    case 2:
        recieveFeedbace();
        break;
    case 3:
        openWebPage(QStringLiteral("OnLineInformation"));
        break;
    case 4:
        receiveAboutApp();
        break;
    case 5:
        receiveDataRecoveryWidget();
        break;
    default:
        break;
    }
}

void MainWidget::openWebPage(const QString& page)
{
    EditionWebPages::open(page, m_logoType, m_skin->colour());
}

void MainWidget::receiveBkData()
{
    m_openers->openBackup();
}

void MainWidget::recieveFeedbace()
{
    m_openers->openFeedback();
}

void MainWidget::openServerSettings()
{
    m_openers->openServerSettings();
}

void MainWidget::receiveAboutApp()
{
    if (!m_aboutApp)
        m_aboutApp = new AboutApp(nullptr);
    m_aboutApp->setMessage(m_contact);
    m_aboutApp->setVersion(m_version);
    m_aboutApp->setLogo(m_logoType, m_logoPath);
    m_aboutApp->show();
}

void MainWidget::receiveDataRecoveryWidget()
{
    m_openers->openDataRepair();
}

QString MainWidget::skinColor() const
{
    return m_skin->colour();
}

QString MainWidget::skinImage() const
{
    return m_skin->image();
}

NavigationForm* MainWidget::navigation() const
{
    return m_navigation;
}

WelcomeWidget* MainWidget::welcome() const
{
    return m_welcome;
}

bool MainWidget::isExiting() const
{
    return m_exit->isExiting();
}

void MainWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_navigation)
        m_navigation->closeMoveFunctions();
}

void MainWidget::paintEvent(QPaintEvent*)
{
    if (m_firstPaintDue) {
        m_firstPaintDue = false;
        // Bound to this window: one closed before its loop ran sends nothing.
        QTimer::singleShot(0, this, [this] {
            QString why;
            if (m_store.sendOfflineRecords(&why) != 0)
                qDebug() << "[Error:]" << why;
        });
        // The install report loads the network stack and TLS; nothing on
        // screen waits for it.
        if (m_welcome)
            QTimer::singleShot(0, m_welcome, &WelcomeWidget::sendInstallStats);
        QTimer::singleShot(0, m_pageArea, &PageArea::buildPendingPages);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0, 0, 0, 50));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MainWidget::resizeEvent(QResizeEvent* event)
{
    if (m_navigation)
        m_navigation->setFixedHeight(height());
    QWidget::resizeEvent(event);
}
