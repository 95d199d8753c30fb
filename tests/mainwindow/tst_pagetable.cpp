#include <QtTest>

#include "ConfigFile.h"
#include "MainWidget.h"
#include "MoveFunctionsForm.h"
#include "NavigationForm.h"
#include "PageFactory.h"
#include "PushButton.h"
#include "SampleBank.h"
#include "SectionRow.h"
#include "ServiceDialogRecorder.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLayout>
#include <QPushButton>

#include <memory>

namespace {
// Points at the running case's m_log between init() and cleanup(), null otherwise. It does not own
// the list.
QStringList* g_log = nullptr;
// Plugged in by the case; those of the start list come after the first paint.
QList<int> g_plugged;
// startedWindow() uses this as a set only; the order is checked by pagesAreCreatedInTableOrder().
// 11 and 12 are left out because they are created on first use, and waiting for them would time
// out.
const QList<int> kBuiltAfterFirstPaint{1, 2, 3, 4, 6, 5, 8, 10, 9, 7};

void note(const QString& entry)
{
    // cleanup() clears the pointer before it runs pending deletions, so an entry arriving that
    // late is dropped.
    if (g_log)
        g_log->append(entry);
}

// A page of another library: it notes what the window does to it.
class StandInPage : public QWidget
{
    Q_OBJECT
public:
    explicit StandInPage(int index)
        : m_index(index)
    {
    }
    int index() const { return m_index; }

protected:
    // The place of this entry among "skin" and "refresh" tells whether the window showed the page
    // before or after styling it.
    void showEvent(QShowEvent* event) override
    {
        note(QStringLiteral("show %1").arg(m_index));
        QWidget::showEvent(event);
    }

private:
    int m_index;
};

// The chapter browser: three sections of chapter 11 of the sample bank.
class StandInBrowser : public StandInPage
{
    Q_OBJECT
public:
    // Fixed at 1, the index for which plugInPages() creates this type; the casts in currentRow and
    // openRow rely on that.
    StandInBrowser()
        : StandInPage(1)
    {
    }
    // -1 until a row has been opened, so opening a practice page from elsewhere leaves no row to
    // count on from.
    int current = -1;

    // A row outside 0 to 2 changes nothing and emits nothing. The last row goes out with mode 1,
    // the others with 0: row 0 sends 111 with mode 0, row 2 sends 113 with mode 1. current is set
    // before the signal, so a receiver that asks for the row while handling it gets the new one.
    void openRow(int row)
    {
        const QStringList sections{QStringLiteral("111"), QStringLiteral("112"), QStringLiteral("113")};
        if (row < 0 || row >= sections.size())
            return;
        current = row;
        SectionRow section;
        section.cateId = sections.at(row).toInt();
        emit sendDataToSingleQuestionForm(section, row == sections.size() - 1 ? 1 : 0,
                                          QStringLiteral("第一章 细胞的基本功能"));
    }

signals:
    void sendDataToSingleQuestionForm(SectionRow section, int mode, QString chapter);
    void sendDataToQuestionForm(SectionRow section);
    void sendShowType(int type);
};

// Stands outside the numbered table, so it carries no index and logs itself by the word
// "practice".
class StandInPractice : public QWidget
{
    Q_OBJECT
public:
    // Filled by the setChapterData callback as number, mode and chapter, such as "112 0" followed
    // by the chapter title.
    QString section;

    // As the practice page: asks the window to move on and touches
    // nothing of itself afterwards.
    void leave(int way) { emit sendQuestionsFormCloseEvent(way); }

signals:
    void sendQuestionsFormCloseEvent(int way);

protected:
    void showEvent(QShowEvent* event) override
    {
        note(QStringLiteral("show practice"));
        QWidget::showEvent(event);
    }
};

void plugInPages(const QList<int>& indices)
{
    g_plugged = indices;
    for (int index : indices) {
        PageFactory::Page page;
        // The index is captured by value, because the factory calls this long after the loop has
        // ended.
        page.create = [index]() -> QWidget* {
            note(QStringLiteral("create %1").arg(index));
            if (index == 1)
                return new StandInBrowser;
            return new StandInPage(index);
        };
        // The casts here and below hold because create makes a StandInPage, or a class derived
        // from it, for each index.
        page.setSkinColor = [](QWidget* w, const QString&) {
            note(QStringLiteral("skin %1").arg(static_cast<StandInPage*>(w)->index()));
        };
        page.refresh = [](QWidget* w) { note(QStringLiteral("refresh %1").arg(static_cast<StandInPage*>(w)->index())); };
        page.clear = [](QWidget* w) { note(QStringLiteral("clear %1").arg(static_cast<StandInPage*>(w)->index())); };
        PageFactory::setPage(index, page);
    }

    PageFactory::Practice practice;
    practice.createPage = [] { return new StandInPractice; };
    practice.setPageSkinColor = [](QWidget*, const QString&) { note(QStringLiteral("skin practice")); };
    // The same string is stored in the page and logged, so a case can check either the page's
    // state or the moment it was set.
    practice.setChapterData = [](QWidget* page, const SectionRow& row, int mode, const QString& chapter) {
        const QString section = QStringLiteral("%1 %2 %3").arg(row.cateId).arg(mode).arg(chapter);
        static_cast<StandInPractice*>(page)->section = section;
        note(QStringLiteral("chapter ") + section);
    };
    practice.currentRow = [](QWidget* browser) { return static_cast<StandInBrowser*>(browser)->current; };
    practice.openRow = [](QWidget* browser, int row) { static_cast<StandInBrowser*>(browser)->openRow(row); };
    PageFactory::setPractice(practice);
}

// Index 0 is not plugged in: the home page is the window's own, and a case checks its class by
// name.
QList<int> allPages()
{
    QList<int> indices;
    for (int i = 1; i <= 12; ++i)
        indices << i;
    return indices;
}

// Plain prefix matching, so "create 1" would also find "create 10" to "create 12"; the callers
// pass "create" or the unambiguous "create 11".
QStringList only(const QStringList& log, const QString& prefix)
{
    QStringList found;
    for (const QString& entry : log) {
        if (entry.startsWith(prefix))
            found << entry;
    }
    return found;
}

// A switch is expected to clear these five pages in this order before it touches the new one. With
// an empty tail, as for index 13, the five entries are the whole log.
QStringList switchLog(const QStringList& tail)
{
    return QStringList{QStringLiteral("clear 7"), QStringLiteral("clear 8"), QStringLiteral("clear 2"),
                       QStringLiteral("clear 3"), QStringLiteral("clear 4")}
           + tail;
}

// Lets released objects go.
void releaseDeleted()
{
    // deleteLater() leaves a posted event behind; sending those events here, for any receiver,
    // deletes the objects at once instead of at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}

class TestPageTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAreCreatedInTableOrder();
    void missingPagesAreNotOffered();
    void switchingKeepsOnePage_data();
    void switchingKeepsOnePage();
    void switchRunsTheTableColumn_data();
    void switchRunsTheTableColumn();
    void practiceFromTheChapterBrowser();
    void practiceFromTheHomeHistory();
    void lastSectionAndSwitchAway();

private:
    std::unique_ptr<MainWidget> startedWindow();
    QLayout* pageArea(MainWidget* window) const;

    // Holds the config and bank of one case; made anew in init() and dropped in cleanup().
    std::unique_ptr<TempProgramFolder> m_folder;
    // Written through g_log. As a member it outlives the windows, which are locals of the cases.
    QStringList m_log;
};

// A failure here makes QtTest skip the cases, which would otherwise each fail in startedWindow()
// for the same reason.
void TestPageTable::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

// The previous folder is already gone through cleanup(), so two program folders do not exist side
// by side.
void TestPageTable::init()
{
    m_log.clear();
    g_log = &m_log;
    m_folder.reset(new TempProgramFolder(TempProgramFolder::defaultConfig()
                                         + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"
                                                          "[Remove]\r\nType=2\r\n")));
}

// The order counts: the factory lets go of its callbacks, the log is cut off, pending deletions
// run, and the folder goes last so that objects being destroyed can still reach their files.
void TestPageTable::cleanup()
{
    PageFactory::reset();
    g_plugged.clear();
    g_log = nullptr;
    releaseDeleted();
    m_folder.reset();
}

// Needs plugInPages() first. Returns null when the bank cannot be installed, startUp() reports an
// error or the pages do not appear within the default waiting time, so callers check the pointer
// before using it.
std::unique_ptr<MainWidget> TestPageTable::startedWindow()
{
    if (!SampleBank::installInto(m_folder->path()))
        return nullptr;
    std::unique_ptr<MainWidget> window(new MainWidget(*TestStore::shared()));
    if (window->startUp() != 0)
        return nullptr;
    // The first paint's idle turns build the other pages.
    const bool built = QTest::qWaitFor([this] {
        for (int index : kBuiltAfterFirstPaint) {
            // An index that was not plugged in is passed over, as its "create" entry cannot come.
            // With {1, 2} plugged in, the wait ends after those two.
            if (g_plugged.contains(index) && !m_log.contains(QStringLiteral("create %1").arg(index)))
                return false;
        }
        return true;
    });
    return built ? std::move(window) : nullptr;
}

// Counting the layout's items shows whether the old page was really taken out and not merely
// hidden.
QLayout* TestPageTable::pageArea(MainWidget* window) const
{
    return window->findChild<QLayout*>(QStringLiteral("verticalLayout_main"));
}

void TestPageTable::pagesAreCreatedInTableOrder()
{
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    // The home page with the window; after its first paint the browser, the
    // listed pages and the search page; the last two on their first use.
    QCOMPARE(only(m_log, QStringLiteral("create")),
             (QStringList{"create 1", "create 2", "create 3", "create 4", "create 6", "create 5", "create 8",
                          "create 10", "create 9", "create 7"}));
    QCOMPARE(window->currentPageIndex(), 0);
    QVERIFY(window->page(0)->inherits("HomePageWidget"));
    QCOMPARE(pageArea(window.get())->itemAt(0)->widget(), window->page(0));
    // Asking for a page must not build it: 11 stays null until its first use.
    QVERIFY(!window->page(11));
    // The first call builds page 11 and the second has to find it again, hence exactly one "create
    // 11".
    window->receiveButtonSlot(11);
    window->receiveButtonSlot(11);
    QCOMPARE(only(m_log, QStringLiteral("create 11")).size(), 1);
}

void TestPageTable::missingPagesAreNotOffered()
{
    plugInPages({1, 2});
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    NavigationForm* sidebar = window->navigation();
    const QStringList offered{"pushButton_HomePage", "pushButton_ExamQuestions", "pushButton_ErrorQuestion"};
    // Tested in both directions, so a button hidden by mistake fails as well as one left on offer.
    // isHidden() gives the button's own state, whether or not its parents are on screen.
    for (PushButton* button : sidebar->findChildren<PushButton*>())
        QCOMPARE(button->isHidden(), !offered.contains(button->objectName()));
    sidebar->findChild<QPushButton*>(QStringLiteral("pushButton_movefuntions"))->click();
    QVERIFY(sidebar->moveFunctions());
    QVERIFY(sidebar->moveFunctions()->findChild<QPushButton*>(QStringLiteral("pushButton_kaishizhinan"))->isHidden());

    // Asked anyway, an index without a page leaves the area empty.
    window->receiveButtonSlot(12);
    QCOMPARE(pageArea(window.get())->count(), 0);
    QCOMPARE(window->currentPageIndex(), 12);
}

// The table runs from 0 to 12, so -1, 13 and 99 lie outside it. The other rows cover a repeated
// index and a return to page 11 after its first use.
void TestPageTable::switchingKeepsOnePage_data()
{
    QTest::addColumn<QList<int>>("indices");
    QTest::newRow("every page") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
    QTest::newRow("same page twice") << QList<int>{3, 3, 12, 12};
    QTest::newRow("to and fro") << QList<int>{2, 0, 2, 0, 11, 1, 11};
    QTest::newRow("outside the table") << QList<int>{4, -1, 13, 5, 99, 0};
}

void TestPageTable::switchingKeepsOnePage()
{
    QFETCH(QList<int>, indices);
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    QLayout* area = pageArea(window.get());
    for (int index : indices) {
        window->receiveButtonSlot(index);
        // The index is taken over even when it has no page, so -1 and 99 are reported back as they
        // were given.
        QCOMPARE(window->currentPageIndex(), index);
        const bool inTable = index >= 0 && index <= 12;
        // For {4, -1, 13, 5, 99, 0} the counts are 1, 0, 0, 1, 0, 1: an index outside the table
        // removes the old page and puts nothing in its place.
        QCOMPARE(area->count(), inTable ? 1 : 0);
        if (inTable)
            QCOMPARE(area->itemAt(0)->widget(), window->page(index));
        for (int other = 0; other <= 12; ++other) {
            // Null for 11 and 12 until they are first used; those have nothing that could be
            // visible.
            if (QWidget* page = window->page(other))
                QCOMPARE(page->isVisible(), other == index);
        }
    }
}

// Each row gives the complete log of one switch, so an extra or absent call fails just like a
// wrong order. Only 11 and 12 have a "create" entry, since the other pages exist once the window
// has started.
void TestPageTable::switchRunsTheTableColumn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("collapses");
    QTest::newRow("wrong questions") << 2 << switchLog({"skin 2", "show 2", "refresh 2"}) << false;
    QTest::newRow("favourites show first") << 3 << switchLog({"show 3", "skin 3", "refresh 3"}) << false;
    QTest::newRow("search") << 7 << switchLog({"skin 7", "show 7", "refresh 7"}) << false;
    QTest::newRow("learning reports") << 10 << switchLog({"skin 10", "show 10", "refresh 10"}) << true;
    QTest::newRow("predicted papers, first use") << 11 << switchLog({"create 11", "skin 11", "show 11", "refresh 11"})
                                                 << false;
    QTest::newRow("exam outline, first use") << 12 << switchLog({"create 12", "skin 12", "show 12", "refresh 12"})
                                             << true;
    QTest::newRow("outside the table") << 13 << switchLog({}) << false;
}

void TestPageTable::switchRunsTheTableColumn()
{
    QFETCH(int, index);
    QFETCH(QStringList, log);
    QFETCH(bool, collapses);
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    NavigationForm* sidebar = window->navigation();
    // Without this starting state, the check for a collapse at the end would prove nothing.
    QVERIFY(sidebar->isExpanded());

    // Drops what the start logged, so the comparison sees this one switch.
    m_log.clear();
    window->receiveButtonSlot(index);
    QCOMPARE(m_log, log);
    QCOMPARE(sidebar->isExpanded(), !collapses);
}

// Walks from row 0 to the next section and back to the list. way 0 asks for the next section, way
// 1 for the chapter list.
void TestPageTable::practiceFromTheChapterBrowser()
{
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    window->receiveButtonSlot(1);
    auto* browser = static_cast<StandInBrowser*>(window->page(1));
    QLayout* area = pageArea(window.get());

    m_log.clear();
    browser->openRow(0);
    // A QPointer turns null when its object is deleted, which lets the case see both that the page
    // is still alive and that it goes later.
    QPointer<StandInPractice> first = static_cast<StandInPractice*>(window->practicePage());
    QVERIFY(first);
    QCOMPARE(m_log, (QStringList{"skin practice", "show practice", "chapter 111 0 第一章 细胞的基本功能"}));
    QCOMPARE(area->count(), 1);
    QCOMPARE(area->itemAt(0)->widget(), first.data());
    QVERIFY(!browser->isVisible());
    // The practice page takes the browser's place in the area, but the index goes on naming the
    // browser.
    QCOMPARE(window->currentPageIndex(), 1);

    // The next section replaces the page that asked for it, which lives on
    // until its signal has returned.
    first->leave(0);
    QPointer<StandInPractice> second = static_cast<StandInPractice*>(window->practicePage());
    QVERIFY(second && second != first);
    QCOMPARE(second->section, QStringLiteral("112 0 第一章 细胞的基本功能"));
    QVERIFY(first);
    QCOMPARE(area->count(), 1);
    QCOMPARE(area->itemAt(0)->widget(), second.data());
    releaseDeleted();
    QVERIFY(!first);

    // Back to the chapter list.
    second->leave(1);
    // The practice page is out of the window at once, though the object itself goes only with the
    // deferred deletion below.
    QVERIFY(!window->practicePage());
    QCOMPARE(area->count(), 1);
    QCOMPARE(area->itemAt(0)->widget(), window->page(1));
    QVERIFY(window->page(1)->isVisible());
    releaseDeleted();
    QVERIFY(!second);
}

void TestPageTable::practiceFromTheHomeHistory()
{
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    SectionRow section;
    section.cateId = 111;
    // Opened without the browser, whose current row is still -1, so the following sections cannot
    // be counted from its rows. Mode 2 has to be carried along from section to section.
    window->receiveSingleQuestionModelFrom(section, 2, QStringLiteral("第一章 细胞的基本功能"));

    // Each next section follows among its siblings; the last one repeats.
    for (const char* expected : {"112", "113", "113"}) {
        auto* page = static_cast<StandInPractice*>(window->practicePage());
        QVERIFY(page);
        page->leave(0);
        // The old page is not deleted before releaseDeleted(), so its address cannot have been
        // reused and the comparison is sound.
        QVERIFY(window->practicePage() != page);
        QCOMPARE(static_cast<StandInPractice*>(window->practicePage())->section,
                 QStringLiteral("%1 2 第一章 细胞的基本功能").arg(QLatin1String(expected)));
        QCOMPARE(pageArea(window.get())->count(), 1);
        releaseDeleted();
    }
    // The current page index still names the home page.
    QCOMPARE(window->currentPageIndex(), 0);
}

void TestPageTable::lastSectionAndSwitchAway()
{
    plugInPages(allPages());
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow();
    QVERIFY(window);
    window->receiveButtonSlot(1);
    static_cast<StandInBrowser*>(window->page(1))->openRow(2);
    QPointer<StandInPractice> last = static_cast<StandInPractice*>(window->practicePage());
    QCOMPARE(last->section, QStringLiteral("113 1 第一章 细胞的基本功能"));
    last->leave(0);
    QCOMPARE(window->practicePage(), last.data());

    // Choosing another page from the sidebar has to drop the practice page too, leaving one item
    // in the area.
    window->receiveButtonSlot(3);
    QVERIFY(!window->practicePage());
    QCOMPARE(pageArea(window.get())->count(), 1);
    releaseDeleted();
    QVERIFY(!last);
}

QTEST_MAIN(TestPageTable)
#include "tst_pagetable.moc"
