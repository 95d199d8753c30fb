/*
 * Drives the subject chooser through its real widgets against a small HTTP server, and judges it
 * by the files on disk, the settings, the row texts and what a screen reader is told. For each
 * test and data row, init() makes a fresh program folder and server with one installed subject,
 * 外科学; openCatalogue() then shows the dialog, and row() and button() find what to press. Downloads
 * run in the event loop, so the tests wait on isDownloading() or on sendCurrentDBPath before they
 * look at the results. Relative paths lie inside the temporary folder.
 */
#include "ChineseLocale.h"
#include "ChoiceDialog.h"
#include "CellAccessible.h"
#include "ConfigFile.h"
#include "FileFaults.h"
#include "HttpStandIn.h"
#include "ModalDialogHandler.h"
#include "PackageFixture.h"
#include "PublicData.h"
#include "SampleBank.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "StatusAnnouncer.h"
#include "SqliteClass.h"
#include "SubjectCatalogue.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

using Reply = HttpStandIn::Reply;
using PackageFixture::Entry;
// QTest::addColumn and QFETCH need the reply type registered. The macro must stand outside any
// namespace, with the full type name, before the first use in a table.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

// The catalogue most tests use, with @ standing for the server's address. Of its eight subjects
// only 内科学, 外科学 and 护理学 基础 have a link that may be used; the other five are there to be left out.
QByteArray catalogue(const QString& base)
{
    return QStringLiteral(
               "[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":["
               "{\"Subname\":\"内科学\",\"downlink\":\"@/install_neike.zip\"},"
               "{\"Subname\":\"外科学\",\"downlink\":\"@/installnew_waike.zip\"},"
               "{\"Subname\":\"保留\",\"downlink\":\"@/MedicalDB.zip\"},"
               "{\"Subname\":\"上级\",\"downlink\":\"@/a/%2E%2E\"},"
               "{\"Subname\":\"文件\",\"downlink\":\"file:///tmp/x.zip\"},"
               "{\"Subname\":\"目录\",\"downlink\":\"@/dir/\"},"
               "{\"Subname\":\"无链接\"}]}]},"
               "{\"name\":\"护士\",\"address\":[{\"DQname\":\"护理\",\"subject\":["
               "{\"Subname\":\"护理学 基础\",\"downlink\":\"@/hu%E7%90%86.zip\"}]}]}]")
        .replace(QLatin1Char('@'), base)
        .toUtf8();
}

// Finds a button of a row by its object name. The result is null for an unknown name, and the
// callers click it unchecked, so the names must match those in the row's form.
QPushButton* button(QWidget* cell, const char* name)
{
    return cell->findChild<QPushButton*>(QLatin1String(name));
}

// A closed dialog can still be among the top-level widgets until it is deleted, so only a visible
// one counts. Null means that nothing is being asked.
ChoiceDialog* openChoiceDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ChoiceDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The focus widgets from `start` on, one key at a time, until the focus is
// back at `start` (or 60 keys).
QList<QWidget*> focusWalk(QWidget* start, bool forward)
{
    // The list begins with start and, when the round closes, ends with it too. A caller therefore
    // recognises an unfinished round by a last entry other than start.
    QList<QWidget*> seen{start};
    for (int i = 0; i < 60; ++i) {
        // The key goes to whichever widget has the focus now, as it would from a keyboard. Without
        // one there is nobody to send it to, and the walk ends early.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        // Qt turns Shift+Tab into Key_Backtab with the Shift modifier; a plain Tab with Shift
        // would not be the event that widgets get.
        if (forward)
            QTest::keyClick(focus, Qt::Key_Tab);
        else
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        // This may add a null pointer when the key made the focus vanish; focusNames() prints that
        // as (none).
        seen << QApplication::focusWidget();
        if (seen.last() == start)
            break;
    }
    return seen;
}

// The names a reader hears for the rows of the subject list.
QStringList rowNames(QTreeWidget* tree)
{
    QStringList names;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
    // A missing interface gives an empty list, so a caller's search for a name fails instead of
    // crashing. Children without an object of their own are passed over.
    for (int i = 0; view && i < view->childCount(); ++i) {
        if (QAccessibleInterface* row = view->child(i))
            names << row->text(QAccessible::Name);
    }
    return names;
}

// Walks the list by ↓ (opening groups by →) to the row of `wanted`.
bool keyToRow(QTreeWidget* tree, SelectSubjectCell* wanted)
{
    tree->setFocus(Qt::TabFocusReason);
    // Keys lead downwards only, so the wanted row must be the current one or lie below it; a test
    // that visits two rows takes them from top to bottom. Forty keys are the bound, and the result
    // tells whether the row was reached.
    for (int i = 0; i < 40 && tree->itemWidget(tree->currentItem(), 0) != wanted; ++i) {
        QTreeWidgetItem* row = tree->currentItem();
        // Right opens a closed group and leaves the current row on it; the next pass finds it open
        // and goes Down into it.
        QTest::keyClick(tree, row && row->childCount() > 0 && !row->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    }
    return tree->itemWidget(tree->currentItem(), 0) == wanted;
}

// Writes a walk for failure messages and comparisons: a button in a row is named with its subject,
// such as pushButton_save@外科学, since the object names alone are the same in every row.
QString focusNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (QWidget* w : widgets) {
        QString name = w ? w->objectName() : QStringLiteral("(none)");
        // Goes up the parents to the nearest row. A widget outside the rows, such as the list,
        // reaches the top without one and keeps its bare name.
        for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
            if (auto* cell = qobject_cast<SelectSubjectCell*>(p)) {
                name += QLatin1Char('@') + cell->name();
                break;
            }
        }
        names << name;
    }
    return names.join(QLatin1String(" > "));
}

} // namespace

class TstSubjectChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderNames_data();
    void folderNames();
    void catalogueRows();
    void catalogueFailureSaysWhy_data();
    void catalogueFailureSaysWhy();
    void searchLabelsAndCopiesState();
    void largeCatalogueKeepsTheWindowAnswering_data();
    void largeCatalogueKeepsTheWindowAnswering();
    void downloadInstallsAndSwitches();
    void failedDownloadsChangeNothing_data();
    void failedDownloadsChangeNothing();
    void packageThatFindsNoRoom_data();
    void packageThatFindsNoRoom();
    void directModeNeverSetsAsideAHealthyBank_data();
    void directModeNeverSetsAsideAHealthyBank();
    void failedInstallRestoresEarlierState_data();
    void failedInstallRestoresEarlierState();
    void requestsWhileDownloadingAreRefused();
    void deleteSubject();
    void deleteInUseRefused_data();
    void deleteInUseRefused();
    void brokenSubjectDownloadsAgain_data();
    void brokenSubjectDownloadsAgain();
    void brokenSubjectInUseCanBeDeleted();
    void shiftTabRetracesTab_data();
    void shiftTabRetracesTab();
    void rowsAreReadWithStateAndKeys();
    void deleteKeyOnTheRowDeletes();
    void downloadOutcomeIsTold();
    void rowsAreTheirOwnAccessibleObjects();

private:
    SelectSubjectsDialog* openCatalogue();
    SelectSubjectCell* row(SelectSubjectsDialog* dialog, const QString& name);

    // Made in init() and deleted in cleanup(), so that each data row gets its own; a member object
    // would last for the whole run of the class.
    TempProgramFolder* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
};

// Qt Test calls this before every test function and every data row. It leaves the settings naming
// data/installnew_waike as the subject in use, with a bank there that opens; tests that need
// another starting point change it before they open the dialog.
void TstSubjectChooser::init()
{
    // Comes first, because the settings and the relative paths below belong to this folder.
    m_folder = new TempProgramFolder;
    m_server = new HttpStandIn;
    QVERIFY(m_server->isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), m_server->baseUrlText()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("data/installnew_waike")));
    // The catalogue can be built only now: its links contain the port the server has just been
    // given. A test may set another reply for the same path later, and that one then counts.
    m_server->route("GET", "/courseMenu/cataData.php", Reply::json(catalogue(m_server->baseUrlText())));
    PublicData::getPublicData()->agentId = 282;
    // QFile::copy creates no folders and does not overwrite, so the folder has to exist before the
    // bank is copied into it.
    QDir().mkpath(QStringLiteral("data/installnew_waike"));
    // An installed subject has a bank that opens.
    QVERIFY(QFile::copy(SampleBank::builtFile(), QStringLiteral("data/installnew_waike/MedicalDB.db")));
}

// The store is shared by the whole run and may hold a bank inside the folder: it is closed and its
// path emptied before the folder goes, or the next test would begin with a path that no longer
// exists.
void TstSubjectChooser::cleanup()
{
    TestStore::shared()->closeDB();
    TestStore::shared()->setDBPath(QString());
    delete m_server;
    delete m_folder;
}

// Opens the dialog as a student does, without a direct link, and waits for the first rows. Gives
// null after 10 seconds without any, which is why callers check it; the caller deletes the dialog.
SelectSubjectsDialog* TstSubjectChooser::openCatalogue()
{
    auto* dialog = new SelectSubjectsDialog(*TestStore::shared());
    dialog->startSelectSubjects(QString(), 0);
    dialog->show();
    if (!QTest::qWaitFor([&] { return !dialog->subjectCells().isEmpty(); }, 10000))
        return nullptr;
    return dialog;
}

// Looks through the rows that have a widget and gives the first with exactly this name, or null.
// That is enough for the small catalogue, where every subject has its widget.
SelectSubjectCell* TstSubjectChooser::row(SelectSubjectsDialog* dialog, const QString& name)
{
    for (SelectSubjectCell* cell : dialog->subjectCells()) {
        if (cell->name() == name)
            return cell;
    }
    return nullptr;
}

// Pairs of a link and the folder it may be installed in. An empty folder means that the link is
// refused, and the catalogue then shows no row for it.
void TstSubjectChooser::folderNames_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("folder");
    QTest::newRow("install_ changed") << "http://h/p/install_abc.zip" << "data/installnew_abc";
    // The name ends at the first dot, not the last, and query and fragment do not count:
    // a.b.zip?x=1#f gives a.
    QTest::newRow("first dot") << "https://h/a.b.zip?x=1#f" << "data/a";
    QTest::newRow("no dot") << "http://h/abc" << "data/abc";
    // The percent codes are the UTF-8 bytes of 内, so the folder gets the readable name.
    QTest::newRow("decoded") << "http://h/%E5%86%85.zip" << QStringLiteral("data/内");
    QTest::newRow("reserved") << "http://h/MedicalDB.zip" << "";
    QTest::newRow("ends in slash") << "http://h/dir/" << "";
    // Only the decoded last segment counts: encoded separators cannot climb.
    QTest::newRow("encoded separators") << "http://h/..%2F..%2Fx.zip" << "data/x";
    // Decoded, the segment is .., which names the parent folder; checking before decoding would
    // let it pass.
    QTest::newRow("encoded dot dot") << "http://h/%2E%2E" << "";
    // %5C is a backslash, a path separator on Windows, so it is refused on every platform.
    QTest::newRow("backslash") << "http://h/a%5Cb.zip" << "";
    QTest::newRow("leading dot") << "http://h/.hidden.zip" << "";
    QTest::newRow("file scheme") << "file:///tmp/a.zip" << "";
    QTest::newRow("no scheme") << "a.zip" << "";
    QTest::newRow("empty") << "" << "";
}

void TstSubjectChooser::folderNames()
{
    QFETCH(QString, link);
    QFETCH(QString, folder);
    // The order matches the chooser: the link is changed first and the folder is taken from the
    // changed link, so install_abc ends in data/installnew_abc.
    QCOMPARE(SubjectCatalogue::subjectFolder(SubjectCatalogue::changedLink(link)), folder);
}

// Checks both directions of the catalogue request: what the query tells the server, and which of
// the listed subjects become rows, in which order and with which button.
void TstSubjectChooser::catalogueRows()
{
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    const HttpStandIn::Request request = m_server->requestsTo(QStringLiteral("/courseMenu/cataData.php")).first();
    // The number comes from PublicData, where init() put it.
    QCOMPARE(request.queryValue(QStringLiteral("agentId")), QStringLiteral("282"));
    QCOMPARE(request.queryValue(QStringLiteral("ct")), QStringLiteral("client"));

    QStringList rows;
    // One text per row makes a wrong row visible as a whole in the failure message.
    for (SelectSubjectCell* cell : dialog->subjectCells())
        rows << QStringLiteral("%1|%2|%3|%4").arg(cell->categoryName, cell->name(), cell->folder(), cell->buttonText());
    // Reserved, unsafe and unusable links give no row.
    QCOMPARE(rows, QStringList({QStringLiteral("医师|内科学|data/installnew_neike|下载"),
                                QStringLiteral("医师|外科学|data/installnew_waike|学习"),
                                QStringLiteral("护士|护理学 基础|data/hu理|下载")}));
    // The link was already given as installnew_ and must stay so; the next one was given as
    // install_ and must have been changed. Downloads are served under the changed name.
    QVERIFY(row(dialog, QStringLiteral("外科学"))->link().endsWith(QLatin1String("/installnew_waike.zip")));
    QVERIFY(row(dialog, QStringLiteral("内科学"))->link().endsWith(QLatin1String("/installnew_neike.zip")));
    delete dialog;
}

void TstSubjectChooser::catalogueFailureSaysWhy_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("message");
    // The message has a fixed beginning and then the reason, so that a missing file and a silent
    // server can be told apart by the user.
    const QString failed = QStringLiteral("获取科目列表失败：");
    QTest::newRow("404") << Reply::empty(404) << failed + QStringLiteral("服务器上没有找到所需的文件，请稍后再试。");
    QTest::newRow("stalls") << Reply::stall() << failed + QStringLiteral("连接服务器超时，请检查网络后再试。");
}

void TstSubjectChooser::catalogueFailureSaysWhy()
{
    QFETCH(Reply, reply);
    QFETCH(QString, message);
    m_server->route("GET", "/courseMenu/cataData.php", reply);
    auto* dialog = new SelectSubjectsDialog(*TestStore::shared());
    // Half a second in place of the usual patience keeps the stalled row short. It is set before
    // the request starts so that it covers the catalogue too.
    dialog->setStallMs(500);
    dialog->startSelectSubjects(QString(), 0);
    // The limit here is far above the 500 ms, so a slow machine does not fail the test while a
    // request that never ends still does.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->titleText(), message, 15000);
    QVERIFY(dialog->subjectCells().isEmpty());
    delete dialog;
}

void TstSubjectChooser::largeCatalogueKeepsTheWindowAnswering_data()
{
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("listed");
    // One widget per subject froze the window for about 30 s at 10,000.
    QTest::newRow("10,000 subjects") << 10000 << 10000;
    // Beyond the bound the rest is left out, and the user is told.
    QTest::newRow("30,000 subjects") << 30000 << SelectSubjectsDialog::kMaxRows - 2;
}

void TstSubjectChooser::largeCatalogueKeepsTheWindowAnswering()
{
    QFETCH(int, subjects);
    // The number of subjects expected in the list. The catalogue below has one category with one
    // group, and these two rows count towards kMaxRows, which leaves kMaxRows - 2 for subjects.
    QFETCH(int, listed);
    QByteArray rows;
    // Builds the list as text: for i = 1 it adds a comma and then 科目1 with the link s1.zip. The
    // first entry has no comma before it, as JSON requires.
    for (int i = 0; i < subjects; ++i) {
        rows += (i ? "," : "") + QStringLiteral("{\"Subname\":\"科目%1\",\"downlink\":\"%2/s%1.zip\"}")
                                     .arg(i)
                                     .arg(m_server->baseUrlText())
                                     .toUtf8();
    }
    m_server->route("GET", "/courseMenu/cataData.php",
                    Reply::json("[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":[" + rows + "]}]}]"));

    auto* dialog = new SelectSubjectsDialog(*TestStore::shared());
    dialog->resize(740, 520);
    dialog->show();
    // The first showing of a window takes time of its own; waiting for it here keeps that out of
    // the measurement.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The window's thread is watched by a timer: its longest wait between
    // two ticks is how long the window did not answer.
    QElapsedTimer sinceTick;
    // Kept as the maximum, since an average would hide one long freeze among many short waits.
    qint64 longestWait = 0;
    QTimer ticks;
    ticks.setInterval(20);
    // restart() gives the time since the last tick and begins the next interval in one step, so no
    // time is lost between two ticks. An idle window gives values near 20 ms.
    connect(&ticks, &QTimer::timeout, [&] {
        longestWait = qMax(longestWait, sinceTick.restart());
    });
    // Started before the timer, because restart() needs a running clock at the first tick.
    sinceTick.start();
    ticks.start();
    dialog->startSelectSubjects(QString(), 0);
    // The waiting macro runs the event loop, which is what lets both the reply and the ticks come
    // in.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->subjectCount(), listed, 60000);
    // Lets one more tick happen, so that a freeze just before the count was reached is measured as
    // well.
    QTest::qWait(100);
    ticks.stop();
    QVERIFY2(longestWait < 1500, qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(longestWait)));
    // The hint must appear exactly when something was left out: not for 10,000 of 10,000, but for
    // 30,000.
    QCOMPARE(dialog->titleText().contains(QStringLiteral("只列出前")), listed < subjects);
    QVERIFY(dialog->subjectCells().size() <= SelectSubjectsDialog::kCellsAtOnce);

    // Opened, the rows in sight have their cells, in catalogue order.
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Both levels have to be open, first the category and then its group, before a subject row can
    // be in sight.
    tree->topLevelItem(0)->setExpanded(true);
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    QTRY_VERIFY(!dialog->subjectCells().isEmpty());
    // The number of row widgets follows the height of the window and not the size of the
    // catalogue; this is what keeps large lists quick.
    QVERIFY(dialog->subjectCells().size() < 100);
    QCOMPARE(dialog->subjectCells().first()->name(), QStringLiteral("科目0"));
    QVERIFY(tree->itemWidget(tree->topLevelItem(0)->child(0)->child(0), 0));
    // Scrolled to the end, the last rows get theirs.
    tree->scrollToBottom();
    // Rows get their widgets after the scrolling has been handled, hence the repeated check. The
    // last subject has the index listed - 1, since counting starts at 0.
    QTRY_VERIFY(tree->itemWidget(tree->topLevelItem(0)->child(0)->child(listed - 1), 0));
    // Scrolling past thousands of rows must not leave a widget behind for each of them.
    QVERIFY(dialog->subjectCells().size() < 200);

    // A search lists a bounded number and says how many more there are.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_subject"));
    auto* search = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_searchsubject"));
    // With 10,000 subjects this is 科目9999, which no other name contains, so there is exactly one
    // hit. It also shows that the search covers rows that never had a widget.
    edit->setText(QStringLiteral("科目%1").arg(listed - 1));
    search->click();
    QCOMPARE(dialog->searchCells().size(), 1);
    edit->setText(QStringLiteral("科目"));
    search->click();
    // Every subject contains 科目, so the search would find them all; the limit keeps the result
    // table from becoming the slow part.
    QCOMPARE(dialog->searchCells().size(), SelectSubjectsDialog::kMaxFound);
    delete dialog;
}

// Checks how the search reads its text and what a hit carries over from the catalogue: the label
// with the whole path and the state of being installed.
void TstSubjectChooser::searchLabelsAndCopiesState()
{
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_subject"));
    auto* search = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_searchsubject"));
    // Nothing but blanks counts as no condition and lists all three subjects.
    edit->setText(QStringLiteral("   "));
    search->click();
    QCOMPARE(dialog->searchCells().size(), 3);
    // The blanks around the word are typing slips and must not become part of what is searched
    // for.
    edit->setText(QStringLiteral(" 外科 "));
    search->click();
    QCOMPARE(dialog->searchCells().size(), 1);
    SelectSubjectCell* hit = dialog->searchCells().first();
    QCOMPARE(hit->labelText(), QStringLiteral("医师->临床->外科学"));
    QVERIFY(hit->isInstalled());
    // Two blanks here against one in the catalogue: runs of white space count as one on both
    // sides.
    edit->setText(QStringLiteral("护理学  基础"));
    search->click();
    QCOMPARE(dialog->searchCells().size(), 1);
    delete dialog;
}

// The good case, which the failure tests mirror: the package is fetched, checked, unpacked and
// moved into place, and only then is the new folder announced.
void TstSubjectChooser::downloadInstallsAndSwitches()
{
    // The catalogue says install_neike.zip, but the request goes to the changed name; a route
    // under the old name would answer nothing.
    m_server->route("GET", "/installnew_neike.zip", Reply::ok(PackageFixture::package()));
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("内科学"));
    button(cell, "pushButton_save")->click();
    // Read straight after the click, before any event is handled, so the button must change at
    // once and not with the first data.
    QCOMPARE(cell->buttonText(), QStringLiteral("正在下载"));
    QVERIFY(dialog->isDownloading());
    QVERIFY(switched.wait(15000));
    QCOMPARE(switched.first().first().toString(), QStringLiteral("data/installnew_neike"));
    QVERIFY(!dialog->isDownloading());

    // The pictures arrive as an inner archive and must be unpacked; the archive itself may not
    // stay in the subject's folder.
    QCOMPARE(PackageFixture::tree(QStringLiteral("data/installnew_neike")),
             QStringList({QStringLiteral("MedicalDB.db"), QStringLiteral("images"), QStringLiteral("images/xindiantu1.png")}));
    QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/installnew_neike/MedicalDB.db")),
             PackageFixture::fileBytes(SampleBank::builtFile()));
    // Neither the package nor the half-way unpacking folder may be left in the download folder.
    QCOMPARE(PackageFixture::tree(QStringLiteral("IniFilePath")), QStringList());
    // Never fetched again by a later start without the student asking.
    QCOMPARE(ConfigFile::value(QStringLiteral("DownLoadUrl/Url")), QString());
    // The switch is settled by the receiver.
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("data/installnew_waike"));
    delete dialog;
}

// Each row is a reply that must not become a subject, with the message the student sees. They fall
// into three groups: the transfer fails, the archive lacks a usable bank, or an entry would land
// outside its folder.
void TstSubjectChooser::failedDownloadsChangeNothing_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("message");
    const QString failed = QStringLiteral("下载科目失败：");
    const QString cutShort = failed + QStringLiteral("连接中途断开，数据没有收全，请重试。");
    const QString timedOut = failed + QStringLiteral("连接服务器超时，请检查网络后再试。");
    const QString unpack = QStringLiteral("科目数据包无法解压.");
    const QByteArray bank = PackageFixture::fileBytes(SampleBank::builtFile());
    const QByteArray good = PackageFixture::package();
    QTest::newRow("404") << Reply::empty(404) << failed + QStringLiteral("服务器上没有找到所需的文件，请稍后再试。");
    // The body would install well, so only the status can stop it: a good package under an error
    // status is still a failure.
    QTest::newRow("500 with a zip") << Reply{500, good} << failed + QStringLiteral("服务器暂时出现故障，请稍后再试。");
    QTest::newRow("dropped") << Reply::drop() << cutShort;
    QTest::newRow("truncated") << Reply::truncated(good) << cutShort;
    QTest::newRow("stalls") << Reply::stall() << timedOut;
    // Two of the promised million bytes arrive and then nothing: the time limit has to count from
    // the last data, not merely wait for the first.
    QTest::newRow("stalls after two bytes")
        << Reply::stallAfter("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nPK") << timedOut;
    QTest::newRow("not a zip") << Reply::ok("<html>not found</html>") << unpack;
    QTest::newRow("no bank") << Reply::ok(PackageFixture::zip({{QStringLiteral("images.zip"), "x"}}))
                             << QStringLiteral("科目数据包中没有题库文件.");
    // The bank has to lie at the top of the archive; one in a subfolder is not searched for.
    QTest::newRow("bank in a folder") << Reply::ok(PackageFixture::zip({{QStringLiteral("sub/MedicalDB.db"), bank}}))
                                      << QStringLiteral("科目数据包中没有题库文件.");
    QTest::newRow("bank without key") << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), "not a bank"}}))
                                      << QStringLiteral("科目数据包中的题库无法打开.");
    // The bank beside it is good in this and the next rows, so the refusal can come only from the
    // path of the other entry.
    QTest::newRow("parent entry") << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), bank},
                                                                  {QStringLiteral("../../escaped"), "x"}}))
                                  << unpack;
    QTest::newRow("absolute entry") << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), bank},
                                                                    {QStringLiteral("/tmp/kestrova-escaped"), "x"}}))
                                    << unpack;
    // A link entry and then a file written through it.
    QTest::newRow("symlink then write-through")
        << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), bank},
                                          {QStringLiteral("evil"), "/tmp", true},
                                          {QStringLiteral("evil/kestrova-escaped"), "x"}}))
        << unpack;
    // The inner archive is checked like the outer one: here the package itself is in order and
    // only a picture's path climbs out.
    QTest::newRow("bad images") << Reply::ok(PackageFixture::zip({{QStringLiteral("MedicalDB.db"), bank},
                                                                {QStringLiteral("images.zip"),
                                                                 PackageFixture::zip({{QStringLiteral("../escaped"), "x"}})}}))
                                << QStringLiteral("科目图片包无法解压.");
}

void TstSubjectChooser::failedDownloadsChangeNothing()
{
    QFETCH(Reply, reply);
    QFETCH(QString, message);
    m_server->route("GET", "/installnew_neike.zip", reply);
    // A snapshot taken before the dialog exists, so that anything the dialog or the download adds
    // shows up as a difference.
    const QStringList before = PackageFixture::tree(QStringLiteral("."));

    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    // Set after the catalogue has come, so the short limit applies to the download alone.
    dialog->setStallMs(500);
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("内科学"));
    button(cell, "pushButton_save")->click();
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 15000));
    QCOMPARE(switched.count(), 0);
    // The title is read after isDownloading() has turned false, when the outcome is settled.
    QCOMPARE(dialog->titleText(), message);
    QCOMPARE(cell->buttonText(), QStringLiteral("下载"));
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("data/installnew_waike"));
    // The failed link is not fetched again at the next start.
    QCOMPARE(ConfigFile::value(QStringLiteral("DownLoadUrl/Url")), QString());
    // These places lie outside the program folder, where the comparison of the two trees would not
    // notice a stray file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/kestrova-escaped")));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("../escaped"))));
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("../../escaped"))));
    QStringList after = PackageFixture::tree(QStringLiteral("."));
    // Only the entry of the folder itself is dropped from both lists, since a download may create
    // it. A file left inside has a longer path, stays in the list and fails the comparison.
    after.removeAll(QStringLiteral("IniFilePath"));
    QStringList expected = before;
    expected.removeAll(QStringLiteral("IniFilePath"));
    QCOMPARE(after, expected);
    QCOMPARE(PackageFixture::tree(QStringLiteral("IniFilePath")), QStringList());
    delete dialog;
}

// A package that fills the disk as it comes is told as a full disk, not as
// a failed save or download, and leaves nothing behind.
void TstSubjectChooser::packageThatFindsNoRoom_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("errorNumber");   // 0: the package goes to a device that is always full
    QTest::addColumn<int>("afterWrites");   // that many writes go through first
    QTest::addColumn<QString>("message");

    const QString full = QStringLiteral("下载科目失败：磁盘空间不足，请释放磁盘空间后重试。");
    // An errorNumber of 0 selects the full device. A small and a large package are both tried
    // because a small one may sit in a buffer and fail only when it is flushed, the large one
    // while it is still coming.
    QTest::newRow("no room at all, a small package") << 200 << 0 << 0 << full;
    QTest::newRow("no room at all, a large package") << 3 * 1024 * 1024 << 0 << 0 << full;
    // The first write succeeds and the next reports ENOSPC, so a partly written file has to be
    // cleaned up. The following row does the same with EIO, which must not be told as a full disk.
    QTest::newRow("the disk fills part way") << 3 * 1024 * 1024 << ENOSPC << 1 << full;
    QTest::newRow("a write that fails otherwise") << 3 * 1024 * 1024 << EIO << 1
                                                  << QStringLiteral("保存科目数据包失败.");
}

void TstSubjectChooser::packageThatFindsNoRoom()
{
    QFETCH(int, bytes);
    QFETCH(int, errorNumber);
    QFETCH(int, afterWrites);
    QFETCH(QString, message);
    // The body is no archive at all. That does not matter, since saving has to fail before anyone
    // unpacks it; if saving were taken for a success, the message would be a different one.
    m_server->route("GET", "/installnew_neike.zip", Reply::ok(QByteArray(bytes, 'z')));
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    const QString package = QStringLiteral("IniFilePath/installnew_neike.zip");
    // The link takes the place of the package file, so every byte written to it meets a full disk.
    // It has to be there before the download starts, and where it cannot be made the row is
    // skipped.
    if (!errorNumber && !QFile::link(QStringLiteral("/dev/full"), package))
        QSKIP("no /dev/full to link to");
    // In this locale the system's own error texts can be Chinese, so a full disk must be
    // recognised by something other than English words.
    ChineseLocale chinese;
    QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");
    int writes = 0;
    // Only writes to the package file are counted, because the tests before ++writes stop the
    // expression early. With afterWrites = 1 the first write gives 1 > 1 and passes, the second
    // gives 2 > 1 and fails. With errorNumber 0 nothing is made to fail here.
    FileFaults::Scope faults([&](FileFaults::Step step, const QString& path) {
        return errorNumber && step == FileFaults::Step::Write && path.endsWith(package) && ++writes > afterWrites;
    }, errorNumber);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("内科学"));
    button(cell, "pushButton_save")->click();
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isDownloading(); }, 15000));
    QCOMPARE(dialog->titleText(), message);
    QCOMPARE(cell->buttonText(), QStringLiteral("下载"));
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("data/installnew_waike"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/installnew_neike")));
    // An empty folder here also means that the link to the device is gone, not only an ordinary
    // file.
    QCOMPARE(PackageFixture::tree(QStringLiteral("IniFilePath")), QStringList());
    delete dialog;
}

// Three states of the data folder before a direct download, and whether the package may then be
// installed.
void TstSubjectChooser::directModeNeverSetsAsideAHealthyBank_data()
{
    QTest::addColumn<QString>("before");   // what "data" holds: "healthy", "unreadable" or "nothing"
    QTest::addColumn<bool>("installed");
    QTest::newRow("a bank that opens") << "healthy" << false;
    QTest::newRow("a bank that cannot be opened") << "unreadable" << true;
    QTest::newRow("no bank") << "nothing" << true;
}

// The download of DownLoadUrl/Url goes into "data" itself: a bank there
// that opens (the student's records) stays as it is; only one that cannot
// be opened is kept aside. The package is installed once.
void TstSubjectChooser::directModeNeverSetsAsideAHealthyBank()
{
    QFETCH(QString, before);
    QFETCH(bool, installed);
    if (before != QLatin1String("nothing"))
        QVERIFY(SampleBank::installInto(m_folder->path()));
    // The file keeps its name but holds 8192 bytes that are no bank, so the decision must come
    // from opening it and not from its presence.
    if (before == QLatin1String("unreadable")) {
        QFile bank(QStringLiteral("data/MedicalDB.db"));
        QVERIFY(bank.open(QIODevice::WriteOnly | QIODevice::Truncate) && bank.write(QByteArray(8192, 'x')) == 8192);
    }
    // Empty when there is no bank; the checks at the end use this to tell that case from the
    // others.
    const QByteArray old = PackageFixture::fileBytes(QStringLiteral("data/MedicalDB.db"));
    // As an edition's installer names it.
    const QString link = m_server->baseUrlText() + QStringLiteral("/pkg/install_direct.zip");
    // Stored in the settings as well as passed to the dialog, so that the end of the test can see
    // the setting emptied.
    QVERIFY(ConfigFile::setValue(QStringLiteral("DownLoadUrl/Url"), link));
    m_server->route("GET", "/pkg/installnew_direct.zip", Reply::ok(PackageFixture::package()));
    auto* dialog = new SelectSubjectsDialog(*TestStore::shared());
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    dialog->startSelectSubjects(link, 1);
    // Before the request goes out isDownloading() may still be false. Asking for a request first
    // keeps the wait from ending before anything has begun.
    QVERIFY(QTest::qWaitFor([&] { return m_server->requestCount() > 0 && !dialog->isDownloading(); }, 15000));
    // The installer's link says install_, and the request must still go to installnew_, as for
    // links of the catalogue.
    QCOMPARE(m_server->lastRequest().path, QStringLiteral("/pkg/installnew_direct.zip"));
    // A bank set aside stays in its folder under the name MedicalDB- with something added.
    const QStringList aside = QDir(QStringLiteral("data")).entryList({QStringLiteral("MedicalDB-*.db")});
    if (!installed) {
        QCOMPARE(switched.count(), 0);
        QCOMPARE(dialog->titleText(), QStringLiteral("科目文件夹中已有可以使用的题库,未安装下载的科目,原有数据未改变."));
        // Compared byte by byte: the student's records must be the same, and not just some bank
        // that opens.
        QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/MedicalDB.db")), old);
        QCOMPARE(aside, QStringList());
        delete dialog;
        return;
    }
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.first().first().toString(), QStringLiteral("data"));
    QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/MedicalDB.db")), PackageFixture::fileBytes(SampleBank::builtFile()));
    // No earlier bank leaves nothing to keep; an unreadable one leaves exactly one file, which
    // must hold the old bytes.
    QCOMPARE(aside.size(), old.isEmpty() ? 0 : 1);
    if (!old.isEmpty())
        QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/") + aside.first()), old);
    QVERIFY(QFileInfo(QStringLiteral("data/images/xindiantu1.png")).isFile());
    QCOMPARE(ConfigFile::value(QStringLiteral("DownLoadUrl/Url")), QString());
    delete dialog;
}

void TstSubjectChooser::failedInstallRestoresEarlierState_data()
{
    using Step = FileFaults::Step;
    QTest::addColumn<bool>("direct");
    // Carried as an int, since the enum is not registered as a type for test tables; the fault
    // below converts it back by comparing numbers.
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString copy = QStringLiteral("科目数据无法复制.");
    const QString place = QStringLiteral("无法安装科目数据,原有数据未改变.");
    // The pictures are copied first: a failure on the bank comes after them.
    QTest::newRow("chooser: bank copied") << false << int(Step::Write) << "/MedicalDB.db" << copy;
    // Everything has been copied by now and only the last rename fails, hence the other message. A
    // rename is what makes the finished folder appear in one step.
    QTest::newRow("chooser: folder renamed") << false << int(Step::Rename) << "data/installnew_neike" << place;
    QTest::newRow("direct: bank copied") << true << int(Step::Write) << "/MedicalDB.db" << copy;
    QTest::newRow("direct: old pictures kept") << true << int(Step::CreateFile) << "/images/old.png" << copy;
    // The unreadable bank has to return to its own name after this, as the comparison of bytes at
    // the end shows.
    QTest::newRow("direct: bank renamed") << true << int(Step::Rename) << "data/MedicalDB.db" << place;
    // The bank is already in place when the pictures fail.
    QTest::newRow("direct: pictures renamed") << true << int(Step::Rename) << "data/images" << place;
}

// Makes one file operation of the install fail and then compares the whole folder with a snapshot.
// Direct mode and the chooser share the checks; they differ in how the download starts and in
// where the package goes.
void TstSubjectChooser::failedInstallRestoresEarlierState()
{
    QFETCH(bool, direct);
    QFETCH(int, step);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QVERIFY(SampleBank::installInto(m_folder->path()));
    // Only a bank that cannot be opened is replaced in "data".
    QFile unreadable(QStringLiteral("data/MedicalDB.db"));
    // The bank is spoilt only for direct mode, where a good one would stop the install before the
    // failing step. The file is closed after this so that the bytes are on disk for the snapshot.
    QVERIFY(!direct || (unreadable.open(QIODevice::WriteOnly | QIODevice::Truncate) && unreadable.write("not a bank") > 0));
    unreadable.close();
    QVERIFY(QDir().mkpath(QStringLiteral("data/images")));
    // A picture from before the install: it must survive both a failed copy and a failed exchange
    // of the picture folder.
    QFile old(QStringLiteral("data/images/old.png"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const QByteArray bank = PackageFixture::fileBytes(QStringLiteral("data/MedicalDB.db"));
    const QStringList before = PackageFixture::tree(QStringLiteral("."));
    m_server->route("GET", "/installnew_neike.zip", Reply::ok(PackageFixture::package()));

    // Only the install fails, not the unpacking in the download folder.
    FileFaults::Scope faults([&](FileFaults::Step s, const QString& p) {
        // Paths are cleaned before the comparison, so doubled slashes or dots do not let the step
        // slip through. The same kind of step happens in the download folder first, which is why
        // that folder is left out.
        return int(s) == step && QDir::cleanPath(p).endsWith(path) && !p.contains(QLatin1String("IniFilePath"));
    });
    SelectSubjectsDialog* dialog = nullptr;
    SelectSubjectCell* cell = nullptr;
    if (direct) {
        dialog = new SelectSubjectsDialog(*TestStore::shared());
        dialog->startSelectSubjects(m_server->baseUrlText() + QStringLiteral("/installnew_neike.zip"), 1);
    } else {
        dialog = openCatalogue();
        QVERIFY(dialog);
        cell = row(dialog, QStringLiteral("内科学"));
        button(cell, "pushButton_save")->click();
    }
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    // In direct mode nothing may have been sent yet, so the wait asks for a request before it
    // trusts isDownloading().
    QVERIFY(QTest::qWaitFor([&] { return m_server->requestCount() > 0 && !dialog->isDownloading(); }, 15000));
    QCOMPARE(switched.count(), 0);
    QCOMPARE(dialog->titleText(), message);
    // Direct mode has no row whose button could be looked at.
    if (cell)
        QCOMPARE(cell->buttonText(), QStringLiteral("下载"));
    // Every file and folder as before: the old bank in place, no half-made subject, no leftovers.
    QStringList after = PackageFixture::tree(QStringLiteral("."));
    after.removeAll(QStringLiteral("IniFilePath"));
    QStringList expected = before;
    expected.removeAll(QStringLiteral("IniFilePath"));
    QCOMPARE(after, expected);
    // The tree holds only names; a bank replaced under the same name would pass without this.
    QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/MedicalDB.db")), bank);
    delete dialog;
}

// While one package is on its way, a click on any other row gets a message and nothing else. A
// second download would share the same download folder and title line.
void TstSubjectChooser::requestsWhileDownloadingAreRefused()
{
    // A reply that never comes keeps the first download open for as long as the test needs.
    m_server->route("GET", "/installnew_neike.zip", Reply::stall());
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    button(row(dialog, QStringLiteral("内科学")), "pushButton_save")->click();
    QVERIFY(dialog->isDownloading());

    ModalDialogHandler boxes;
    // Two boxes are expected, one for each of the two clicks that follow.
    boxes.close().close();
    SelectSubjectCell* other = row(dialog, QStringLiteral("护理学 基础"));
    button(other, "pushButton_save")->click();
    // This subject is installed, so the click would only switch to it; that is refused too, since
    // the running download is going to switch by itself when it ends.
    button(row(dialog, QStringLiteral("外科学")), "pushButton_save")->click();
    QTRY_VERIFY(boxes.allHandled());
    QVERIFY(boxes.seen().first().texts.contains(QStringLiteral("操作还未完成,请等待.")));
    QCOMPARE(other->buttonText(), QStringLiteral("下载"));
    QCOMPARE(switched.count(), 0);
    QCOMPARE(m_server->requestsTo(QStringLiteral("/installnew_hu理.zip")).size(), 0);
    delete dialog;
}

// Deletes an installed subject that is not in use and checks that the deletion ends at the edge of
// the subject's folder.
void TstSubjectChooser::deleteSubject()
{
    // The setting now names the parent folder, so 外科学 is not the subject in use and its delete
    // button is there. With the value from init() the deletion would be refused.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("data")));
    QTemporaryDir outside;
    // A link inside the subject to a folder elsewhere. Deleting has to remove the link and not
    // follow it, or keep.txt would go as well.
    QFile::link(outside.path(), QStringLiteral("data/installnew_waike/link"));
    QFile keep(outside.filePath(QStringLiteral("keep.txt")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("外科学"));
    QVERIFY(cell->isDeleteButtonShown());
    button(cell, "pushButton_deletesubject")->click();
    // The click returns while the question is still open, so it can be looked up and answered here
    // without a nested event loop.
    ChoiceDialog* confirm = openChoiceDialog();
    QVERIFY(confirm);
    confirm->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/installnew_waike")));
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep.txt"))));
    // The row shows what is on disk now.
    QCOMPARE(cell->buttonText(), QStringLiteral("下载"));
    QVERIFY(!cell->isDeleteButtonShown());
    delete dialog;
}

// Ways in which a subject can be in use: by the setting in several spellings, or by the bank the
// store holds open. In the last row the setting names another subject, so the open bank alone has
// to be enough.
void TstSubjectChooser::deleteInUseRefused_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("openFolder");
    QTest::newRow("same text") << "data/installnew_waike" << "";
    // Same folder, other text: comparing the setting letter by letter would miss it and delete the
    // subject.
    QTest::newRow("other spelling") << "./data//installnew_waike/" << "";
    QTest::newRow("absolute") << "@/data/installnew_waike" << "";
    // The open bank lies deeper in the folder, and deleting the folder would take it along.
    QTest::newRow("open bank inside") << "data" << "data/installnew_waike/inner";
    QTest::newRow("open bank, another configured") << "data/installnew_neike" << "data/installnew_waike";
}

void TstSubjectChooser::deleteInUseRefused()
{
    QFETCH(QString, configured);
    QFETCH(QString, openFolder);
    // The @ becomes the temporary folder, whose path is not known when the table is written.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), configured.replace(QLatin1Char('@'), m_folder->path())));
    if (!openFolder.isEmpty()) {
        QDir().mkpath(openFolder);
        QFile::copy(SampleBank::builtFile(), openFolder + QStringLiteral("/MedicalDB.db"));
        // The store gives 2 for an opened bank. If it did not open, the refusal would not be
        // tested at all, so this is checked first.
        QCOMPARE(TestStore::shared()->openDB(openFolder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    }
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("外科学"));
    QCOMPARE(cell->buttonText(), QStringLiteral("学习"));
    QImage body;
    QRect message;
    ModalDialogHandler boxes;
    // Prepared before the click, because the handler has to be waiting when the box appears.
    boxes.close();
    button(cell, "pushButton_deletesubject")->click();
    // What the box shows, taken before the handler closes it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The box is recognised as a visible window other than the chooser that has a label of
        // this name. The picture is taken now, since the box is gone once the event loop runs.
        auto* label = top->isVisible() ? top->findChild<QLabel*>(QStringLiteral("label_message")) : nullptr;
        if (!label || top == dialog)
            continue;
        body = top->grab().toImage();
        // The label's place is converted to the box's coordinates, in which the picture was taken.
        message = QRect(label->mapTo(top, QPoint(0, 0)), label->size());
    }
    QTRY_VERIFY(boxes.allHandled());
    QVERIFY(boxes.seen().first().texts.contains(QStringLiteral("不能删除正在使用的科目.")));
    // Dark text on a light body: a box that took the row's transparent
    // style showed a black body without text.
    QVERIFY(!body.isNull() && message.isValid());
    // One pixel inside the label's corner is background and not text. Lightness runs from 0 to
    // 255, so more than 200 means a light body; a failure prints the colour found.
    QVERIFY2(QColor(body.pixel(message.topLeft() + QPoint(1, 1))).lightness() > 200,
             qPrintable(QColor(body.pixel(message.topLeft() + QPoint(1, 1))).name()));
    // The refusal replaces the question: nobody is asked to confirm something that will not be
    // done.
    QVERIFY(!openChoiceDialog());
    QVERIFY(QFileInfo(QStringLiteral("data/installnew_waike")).isDir());
    delete dialog;
}

void TstSubjectChooser::brokenSubjectDownloadsAgain_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<bool>("missing");
    QTest::newRow("text") << QByteArray("anything at all\n").repeated(50) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("other bytes") << QByteArray(4096, '\x33') << false;
    // The bytes are empty here as in the row for an empty file; the flag is what tells no file
    // from a file without content.
    QTest::newRow("no bank in the folder") << QByteArray() << true;
}

// An installed subject whose bank cannot be opened: 学习 would only fail
// again, so the row offers 重新下载, which installs the package over it and
// keeps the unusable file aside.
void TstSubjectChooser::brokenSubjectDownloadsAgain()
{
    QFETCH(QByteArray, broken);
    QFETCH(bool, missing);
    const QString bank = QStringLiteral("data/installnew_waike/MedicalDB.db");
    // init() put a good bank here. It has to go first, and in the row without a bank nothing
    // replaces it.
    QVERIFY(QFile::remove(bank));
    if (!missing) {
        QFile file(bank);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    // The review schedule of the bank that is gone.
    QFile schedule(QStringLiteral("data/installnew_waike/MedicalDB.review.db"));
    QVERIFY(schedule.open(QIODevice::WriteOnly));
    schedule.write("schedule");
    schedule.close();
    m_server->route("GET", "/installnew_waike.zip", Reply::ok(PackageFixture::package()));
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("外科学"));
    QCOMPARE(cell->buttonText(), QStringLiteral("重新下载"));
    // Deleting is offered although this is the configured subject, since a bank that cannot be
    // opened is not in use.
    QVERIFY(cell->isDeleteButtonShown());
    button(cell, "pushButton_save")->click();
    QVERIFY(switched.wait(15000));
    QCOMPARE(switched.first().first().toString(), QStringLiteral("data/installnew_waike"));
    // The new bank takes the old name, so the subject's folder and the setting stay as they were.
    QCOMPARE(PackageFixture::fileBytes(bank), PackageFixture::fileBytes(SampleBank::builtFile()));
    const QStringList aside = QDir(QStringLiteral("data/installnew_waike")).entryList({QStringLiteral("MedicalDB-*.db")});
    // With no file there was nothing to keep; otherwise exactly one file is kept, with its bytes
    // unchanged.
    QCOMPARE(aside.size(), missing ? 0 : 1);
    if (!missing)
        QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/installnew_waike/") + aside.first()), broken);
    QVERIFY(QFileInfo(QStringLiteral("data/installnew_waike/images/xindiantu1.png")).isFile());
    // The fresh bank holds none of its answers: the schedule goes aside with
    // the old bank, and nothing stays due that the bank shows unanswered.
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/installnew_waike/MedicalDB.review.db")));
    const QStringList schedules =
        QDir(QStringLiteral("data/installnew_waike")).entryList({QStringLiteral("MedicalDB.review-*.db")});
    QCOMPARE(schedules.size(), 1);
    QCOMPARE(PackageFixture::fileBytes(QStringLiteral("data/installnew_waike/") + schedules.first()), QByteArray("schedule"));
    // Both files get the same addition to their names, MedicalDB-X.db and MedicalDB.review-X.db,
    // so it can be seen later which schedule belongs to which bank.
    if (!missing)
        QCOMPARE(schedules.first(), QString(aside.first()).replace(QStringLiteral("MedicalDB-"), QStringLiteral("MedicalDB.review-")));
    delete dialog;
}

// The counterpart to deleteInUseRefused(): the setting names this subject here too, but its bank
// no longer opens, so the question is asked and the folder goes. Otherwise the student could not
// get rid of it.
void TstSubjectChooser::brokenSubjectInUseCanBeDeleted()
{
    // The subject of Data/DBPath, its bank overwritten: a start stops at it.
    QFile bank(QStringLiteral("data/installnew_waike/MedicalDB.db"));
    QVERIFY(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bank.write("not a bank");
    bank.close();
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    SelectSubjectCell* cell = row(dialog, QStringLiteral("外科学"));
    button(cell, "pushButton_deletesubject")->click();
    ChoiceDialog* confirm = openChoiceDialog();
    QVERIFY(confirm);
    confirm->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    QVERIFY(!QFileInfo::exists(QStringLiteral("data/installnew_waike")));
    QCOMPARE(cell->buttonText(), QStringLiteral("下载"));
    delete dialog;
}

// Places to begin the walk. An empty name without search means the group row, which has no buttons
// of its own.
void TstSubjectChooser::shiftTabRetracesTab_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("search");
    // An installed row has 学习 and 删除, a missing one 下载 alone.
    QTest::newRow("installed row") << QStringLiteral("外科学") << false;
    QTest::newRow("missing row") << QStringLiteral("内科学") << false;
    QTest::newRow("group") << QString() << false;
    QTest::newRow("search hits") << QString() << true;
}

// Walks the window by Tab and then by Shift+Tab, and expects the second to pass the same widgets
// in reverse. The walk begins at the list or, for the search page, at the search field.
void TstSubjectChooser::shiftTabRetracesTab()
{
    QFETCH(QString, current);
    QFETCH(bool, search);
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    // Focus is given only within the active window; without this the walk would find no focus
    // widget.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Opened, every row has its buttons, so a wrong Tab order would have other rows' buttons to
    // fall into.
    tree->expandAll();
    QWidget* start = tree;
    if (search) {
        dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_subject"));
        edit->setText(QStringLiteral("科"));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButton_searchsubject"))->click();
        // 科 is in 内科学 and 外科学 but not in 护理学 基础, so two rows with buttons take part.
        QCOMPARE(dialog->searchCells().size(), 2);
        start = edit;
    } else if (!current.isEmpty()) {
        // itemBelow() goes through the rows as they are shown, across groups, which is why the
        // tree was opened before.
        for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item)) {
            if (tree->itemWidget(item, 0) == row(dialog, current))
                tree->setCurrentItem(item);
        }
    } else {
        tree->setCurrentItem(tree->topLevelItem(0));
    }
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), start);

    const QList<QWidget*> forward = focusWalk(start, true);
    QVERIFY2(forward.last() == start, qPrintable(focusNames(forward)));
    // Both walks begin and end with start. Forward might be start, A, B, start; back is then
    // start, B, A, start, and turned round it must equal the first.
    QList<QWidget*> back = focusWalk(start, false);
    std::reverse(back.begin(), back.end());
    QVERIFY2(back == forward, qPrintable(QStringLiteral("Tab: %1\nShift+Tab reversed: %2").arg(focusNames(forward), focusNames(back))));
    // Tab from the list goes to the current row's buttons and no other row's.
    if (!current.isEmpty())
        QCOMPARE(focusNames({forward.value(1)}), QStringLiteral("pushButton_save@") + current);
    // For the group row the name is empty, so each entry with an @ would have to end in @. None
    // can, which means that no row's button may be reached from a group.
    if (!search) {
        for (const QString& name : focusNames(forward).split(QStringLiteral(" > "))) {
            if (name.contains(QLatin1Char('@')))
                QVERIFY2(name.endsWith(QLatin1Char('@') + current), qPrintable(focusNames(forward)));
        }
    }
    delete dialog;
}

// Each row reaches a reader named by its subject, its state and the keys
// that act on it; a row's name follows its state.
void TstSubjectChooser::rowsAreReadWithStateAndKeys()
{
    // A folder under the name before the change. The subject belongs in installnew_neike, so this
    // one must not make the row read as installed.
    QDir().mkpath(QStringLiteral("data/install_neike"));
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    tree->expandAll();
    const QStringList names = rowNames(tree);
    // The subject in use is read without Delete, because pressing it would do nothing.
    QVERIFY2(names.contains(QStringLiteral("外科学，已下载，正在使用。Enter 学习")), qPrintable(names.join(" | ")));
    QVERIFY2(names.contains(QStringLiteral("内科学，未下载。Enter 下载")), qPrintable(names.join(" | ")));
    QVERIFY2(names.contains(QStringLiteral("护理学 基础，未下载。Enter 下载")), qPrintable(names.join(" | ")));
    // The buttons say which subject they act on.
    SelectSubjectCell* surgery = row(dialog, QStringLiteral("外科学"));
    // Heard alone, a button called 学习 would not say which of the many rows it belongs to.
    QCOMPARE(button(surgery, "pushButton_save")->accessibleName(), QStringLiteral("学习：外科学"));
    QCOMPARE(button(surgery, "pushButton_deletesubject")->accessibleName(), QStringLiteral("删除科目：外科学"));

    // Another subject in use: 外科学 may be deleted now, and says so.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("data/elsewhere")));
    // The setting was changed behind the row's back; resetButton() makes it look again.
    surgery->resetButton();
    QVERIFY(rowNames(tree).contains(QStringLiteral("外科学，已下载。Enter 学习，Delete 删除")));
    // A bank that cannot be opened.
    QFile bank(QStringLiteral("data/installnew_waike/MedicalDB.db"));
    QVERIFY(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bank.write("not a bank");
    bank.close();
    // The same folder, name and link are set once more, so that the row opens the bank anew and
    // finds it spoilt.
    surgery->setSubject(surgery->folder(), surgery->name(), surgery->link(), true);
    QVERIFY(rowNames(tree).contains(QStringLiteral("外科学，题库文件无法打开。Enter 重新下载，Delete 删除")));

    // The search's rows are read with their place in the catalogue.
    dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_subject"))->setText(QStringLiteral("内科"));
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_searchsubject"))->click();
    auto* found = dialog->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QCOMPARE(found->rowCount(), 1);
    QAccessibleInterface* results = QAccessible::queryAccessibleInterface(found);
    // The hits are in a table and not a tree, so the cell is asked for by its place in the table.
    QAccessibleInterface* cell = results->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("医师->临床->内科学，未下载。Enter 下载"));
    delete dialog;
}

// Delete on an installed subject's row asks, on 取消, and once confirmed
// deletes it; the row tells what was done and what it is now.
void TstSubjectChooser::deleteKeyOnTheRowDeletes()
{
    // A second installed subject that is not the one in use, so that the Delete key may act on it.
    QDir().mkpath(QStringLiteral("data/installnew_neike"));
    QVERIFY(QFile::copy(SampleBank::builtFile(), QStringLiteral("data/installnew_neike/MedicalDB.db")));
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    SelectSubjectCell* medicine = row(dialog, QStringLiteral("内科学"));
    QVERIFY(keyToRow(tree, medicine));
    // The text is read from the item's data, where the row keeps it for the reader.
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleTextRole).toString(),
             QStringLiteral("内科学，已下载。Enter 学习，Delete 删除"));
    QTest::keyClick(tree, Qt::Key_Delete);
    ChoiceDialog* ask = nullptr;
    // The assignment is meant: the macro repeats it until a dialog is found. The inner brackets
    // keep it one expression for the macro.
    QTRY_VERIFY((ask = openChoiceDialog()));
    QVERIFY(QTest::qWaitForWindowActive(ask));
    auto* cancel = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // The focus starts on 取消, so an Enter pressed by habit does not delete anything.
    QVERIFY(cancel && cancel->text() == QStringLiteral("取消"));
    // Sends the dialog's own signal in place of a click on its button; the closing is then done by
    // hand.
    emit ask->sendOk();
    ask->close();
    QApplication::setActiveWindow(dialog);
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("data/installnew_neike")));
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("内科学，未下载。Enter 下载"));
    // Told on the row, where the focus comes back.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), tree);
    // The outcome is in the description, while the name next to it has already gone back to
    // offering a download.
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("已删除科目“内科学”"));
    // The subject in use has no Delete.
    QVERIFY(keyToRow(tree, row(dialog, QStringLiteral("外科学"))));
    QTest::keyClick(tree, Qt::Key_Delete);
    // Gives a wrongly opened question time to appear; without the wait the next check could pass
    // too early.
    QTest::qWait(100);
    QVERIFY(!openChoiceDialog());
    QVERIFY(QFileInfo(QStringLiteral("data/installnew_waike")).isDir());
    delete dialog;
}

// Enter downloads: the row says so at once, a failure is told on it, and a
// download that installs leaves the subject's name for the window that
// opens it.
void TstSubjectChooser::downloadOutcomeIsTold()
{
    m_server->route("GET", "/installnew_neike.zip", Reply::empty(404));
    // PublicData lives for the whole run, so a message from an earlier test could otherwise be
    // taken for this one's.
    PublicData::getPublicData()->subjectNews.clear();
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    SelectSubjectCell* medicine = row(dialog, QStringLiteral("内科学"));
    QVERIFY(keyToRow(tree, medicine));
    QTest::keyClick(tree, Qt::Key_Return);
    // Read before the event loop runs again: the row has to speak at the key press and not when
    // the first data comes.
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("内科学，正在下载"));
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("正在下载科目“内科学”，请稍候"));
    QTRY_VERIFY(!dialog->isDownloading());
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("下载科目失败：服务器上没有找到所需的文件，请稍后再试。"));
    QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("内科学，未下载。Enter 下载"));
    // Nothing was opened, so there is no news for the next window; the failure belongs to the row
    // alone.
    QVERIFY(PublicData::getPublicData()->subjectNews.isEmpty());

    // The new reply takes the place of the 404 for the same address, and the same row is tried
    // again by the same key, the focus not having moved.
    m_server->route("GET", "/installnew_neike.zip", Reply::ok(PackageFixture::package()));
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(switched.wait(15000));
    // The chooser leaves this text for the window that follows, because it is about to give way to
    // that window.
    QCOMPARE(PublicData::getPublicData()->subjectNews, QStringLiteral("科目“内科学”下载完成，已打开"));
    PublicData::getPublicData()->subjectNews.clear();
    delete dialog;
}

// The list reads its hidden header as its first child: the row's own
// object is found as Qt numbers them, so what is told on the focused row
// reaches that row, never the one above it; a row in a closed group has
// none.
void TstSubjectChooser::rowsAreTheirOwnAccessibleObjects()
{
    SelectSubjectsDialog* dialog = openCatalogue();
    QVERIFY(dialog);
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // The header takes a place among the children even though it is hidden. If it were shown, the
    // test would no longer prove that the row numbers allow for it.
    QVERIFY(tree->header()->isHidden());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
    // Listed in catalogue order, because keyToRow() only goes downwards.
    for (const QString& name : {QStringLiteral("内科学"), QStringLiteral("外科学")}) {
        QVERIFY(keyToRow(tree, row(dialog, name)));
        QAccessibleInterface* cell = CellAccessible::of(tree, tree->currentIndex());
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), tree->currentItem()->data(0, Qt::AccessibleTextRole).toString());
        // Comparing with the current item alone could pass if both were wrong; the subject's name
        // fixes which row it is.
        QVERIFY(cell->text(QAccessible::Name).startsWith(name + QStringLiteral("，")));
        // The number an event carries names the same object.
        QCOMPARE(list->child(list->indexOfChild(cell))->text(QAccessible::Name), cell->text(QAccessible::Name));
        // A reader follows the focused object, so the row and not just the list has to report the
        // focus.
        QVERIFY(cell->state().focused);
    }
    // Taken while the row is in sight; the index stays valid when the groups close, because
    // closing changes no data.
    const QModelIndex inside = tree->currentIndex();
    tree->collapseAll();
    QVERIFY(!CellAccessible::of(tree, inside));
    delete dialog;
}

QTEST_MAIN(TstSubjectChooser)
#include "tst_subjectchooser.moc"
