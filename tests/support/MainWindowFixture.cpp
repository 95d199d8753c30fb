/*
 * Sets up a temporary program folder with recorded service dialogs and starts a real main window
 * on the sample bank inside it. The constructor makes the folder before the recorder,
 * startedWindow() fills the folder and opens the window on the shared test store, and searchFor()
 * drives that window's search page through its own widgets. The caller owns the window, while the
 * store outlives each fixture, so the destructor has to close it.
 */
#include "MainWindowFixture.h"

#include "FindQuestionWidget.h"
#include "MainWidget.h"
#include "PageFactory.h"
#include "SampleBank.h"
#include "ServiceDialogRecorder.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

MainWindowFixture::MainWindowFixture(const QString& extraConfig)
    : m_folder(new TempProgramFolder(TempProgramFolder::defaultConfig()
                                     + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n") + extraConfig))
    , m_dialogs(new ServiceDialogRecorder)
{
}

MainWindowFixture::~MainWindowFixture()
{
    // Widgets released with deleteLater() are destroyed here, while the pages, the store and the
    // folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PageFactory::reset();
    m_dialogs.reset();
    // The store closes before the reset below removes the directory that startedWindow() copied
    // the bank into.
    TestStore::shared()->closeDB();
    m_folder.reset();
}

TempProgramFolder& MainWindowFixture::folder() const
{
    return *m_folder;
}

ServiceDialogRecorder& MainWindowFixture::dialogs() const
{
    return *m_dialogs;
}

std::unique_ptr<MainWidget> MainWindowFixture::startedWindow()
{
    if (!SampleBank::installInto(m_folder->path())) {
        qWarning("the sample bank could not be copied into the program folder");
        return nullptr;
    }
    auto window = std::make_unique<MainWidget>(*TestStore::shared());
    const int started = window->startUp();
    if (started != 0) {
        qWarning("the main window did not start: %d", started);
        return nullptr;
    }
    return window;
}

void MainWindowFixture::closeOtherWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<MainWidget*>(w))
            w->close();
    }
}

FindQuestionWidget* MainWindowFixture::searchFor(MainWidget& window, const QString& keyword)
{
    window.receiveButtonSlot(7);
    auto* search = qobject_cast<FindQuestionWidget*>(window.page(7));
    auto* box = search ? search->findChild<QLineEdit*>(QStringLiteral("lineEdit")) : nullptr;
    auto* button = search ? search->findChild<QPushButton*>(QStringLiteral("btnSearch")) : nullptr;
    if (!box || !button)
        return nullptr;
    box->setText(keyword);
    QTest::mouseClick(button, Qt::LeftButton);
    // The condition is checked while the event loop runs, so the search can go on. QTest's default
    // limit of 5 seconds applies, and a longer search gives null.
    if (!QTest::qWaitFor([search] { return !search->isSearching(); }))
        return nullptr;
    return search;
}
