#include <QtTest>

#include "BankFixture.h"
#include "ConfigFile.h"
#include "DataRecoveryWidget.h"
#include "DataServicesInstaller.h"
#include "DataSynchronizationDialog.h"
#include "HttpStandIn.h"
#include "JobsBank.h"
#include "MainObject.h"
#include "MainWidget.h"
#include "PublicData.h"
#include "QuestionType.h"
#include "SampleBank.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "StartUpStep.h"
#include "StatusAnnouncer.h"
#include "TempProgramFolder.h"
#include "MyMessageBox.h"
#include "TestStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {

// Set by freshStart() for the child process and looked up by main(); its presence alone decides,
// not its value.
const char kFreshStartMark[] = "KESTROVA_TEST_FRESH_START";
// Shown in the synchronisation dialog when the bank has no subject code. The text is UTF-8 in a
// char array, so it is compared through fromUtf8().
const char kRefusal[] = "您不是最新的数据库无法进行数据同步.\n使用【数据修复】后使用数据同步功能。";
// The two subjects have different times, January here and February below, so a time left over from
// the earlier bank shows up in the request as the wrong date.
const char kPreviousTimes[] = "[{\"id\":50,\"sysTime\":\"2026-01-01 08:00:00\",\"tableName\":\"tQueLog\"}]";
const char kNextTimes[] = "[{\"id\":0,\"sysTime\":\"2026-02-02 09:00:00\",\"tableName\":\"tQueLog\"}]";

// Which of the subject's rows a bank keeps in sysConfig.
enum SubjectRows { BothRows, NoTimes, Neither };

// The sample bank in data/<name>, with the subject's rows as `rows` says
// (its code and times given) and one answer in its journal.
bool makeSubject(const QString& folder, const QString& name, SubjectRows rows, const QString& code,
                 const QString& times, QString* error, const QStringList& more = QStringList())
{
    // QFile::copy() neither creates folders nor overwrites a file, so the folder is made first and
    // each name can be used only once per program folder.
    const QString dir = QDir(folder).filePath(QStringLiteral("data/") + name);
    if (!QDir().mkpath(dir) || !QFile::copy(SampleBank::builtFile(), dir + QStringLiteral("/MedicalDB.db"))) {
        *error = QStringLiteral("cannot copy the sample bank to ") + dir;
        return false;
    }
    // Both rows are deleted first, so that just the ones chosen by `rows` exist afterwards. The
    // name goes into the memo of sysTypeISN, and the journal answer to question 111001 is what the
    // synchronisation later has to upload.
    QStringList statements{
        QStringLiteral("delete from sysConfig where key in ('sysKeMu', 'sysDataSynchronization')"),
        QStringLiteral("update sysConfig set memo = '%1' where key = 'sysTypeISN'").arg(name),
        QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) "
                       "values (111001, '001', '3', 'A', '2026-03-01 10:00:00:000', '', '0')"),
    };
    // The code is written for BothRows and NoTimes, the times only for BothRows. NoTimes therefore
    // leaves a bank with a code but no point in time.
    if (rows != Neither)
        statements << QStringLiteral("insert into sysConfig values ('sysKeMu', '%1', '')").arg(code);
    if (rows == BothRows)
        statements << QStringLiteral("insert into sysConfig values ('sysDataSynchronization', '%1', '')").arg(times);
    // The extra statements run last, so they can change anything set up above.
    statements << more;
    return BankFixture::run(dir + QStringLiteral("/MedicalDB.db"), statements, BankFixture::Keyed, error);
}

// What a start has read, in the program-wide values, in the window and in
// the bank it opened.
QJsonObject readValues(MainWidget* window)
{
    // Collects the values by name so that two starts can be compared key by key. The same function
    // serves the child process and the running program; a value added here is checked in both
    // without further changes.
    PublicData* data = PublicData::getPublicData();
    QJsonObject values;
    values.insert(QStringLiteral("keMu"), data->keMu);
    values.insert(QStringLiteral("dataSynchronization"), data->dataSynchronization);
    values.insert(QStringLiteral("isDataSynchronization"), data->isDataSynchronization);
    values.insert(QStringLiteral("machineId"), data->machineId);
    values.insert(QStringLiteral("proxyButtonTexts"),
                  QStringList{data->proxyButtonText1, data->proxyButtonText2, data->proxyButtonText3}.join('|'));
    values.insert(QStringLiteral("logoType"), data->logoType);
    values.insert(QStringLiteral("agentId"), data->agentId);
    values.insert(QStringLiteral("title"), window->findChild<QLabel*>(QStringLiteral("label_title"))->text());
    // The canonical path removes relative parts and links, so the same file compares equal however
    // each process was led to it.
    values.insert(QStringLiteral("bankFile"), QFileInfo(TestStore::shared()->bankFile()).canonicalFilePath());
    // Sorting by key makes the text independent of the order of the rows. In SQLite, joining a
    // null gives null, so ifnull() keeps a row without a value visible as "key=".
    values.insert(QStringLiteral("bankRows"),
                  JobsBank::rows(QStringLiteral("select key || '=' || ifnull(value, '') from sysConfig order by key"))
                      .join('\n'));
    // Stays null when the bank has no such question type, which is then reported as an empty name
    // instead of being dereferenced.
    QuestionType* type = nullptr;
    TestStore::shared()->getQueType(type, 1);
    values.insert(QStringLiteral("questionType1"), type ? type->queTypeName : QString());
    return values;
}

// A new process started on the program folder that is the current folder,
// as the updater starts the program: what it read.
QJsonObject freshStart(QString* error)
{
    QProcess process;
    // The marks are added to a copy of the parent's environment, so the child keeps the search
    // paths and display settings it needs to run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kFreshStartMark), QStringLiteral("1"));
    environment.insert(QStringLiteral("KESTROVA_HANDED_OVER"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // Log output goes to standard error and must not mix with the JSON on standard output.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(), QStringList());
    // On a timeout of 60 seconds or a non-zero exit code the caller gets an empty object, with the
    // end of the child's error output as the reason. Callers test for emptiness.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError().right(2000));
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    // Takes the last line that begins with a brace, so anything printed earlier is skipped.
    // Compact JSON escapes line breaks inside strings, so the marker cannot occur within the
    // object itself. With no match lastIndexOf() gives -1, and -1 + 1 = 0 parses the whole output.
    const QJsonObject values = QJsonDocument::fromJson(out.mid(out.lastIndexOf("\n{") + 1)).object();
    if (values.isEmpty())
        *error = QString::fromUtf8(out.right(2000));
    return values;
}

// The child's side of freshStart(): starts the program as usual, reads the values from the visible
// window and prints them. Exit code 2 means that the start failed or showed no window.
int reportFreshStart(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The launcher is replaced by one that starts nothing and returns false, so the child never
    // hands over to a real updater.
    StartUpStep::setUpdaterLauncher([](const QString&, const QStringList&) { return false; });
    QJsonObject values;
    {
        // The inner block destroys the program's objects before anything is printed, so whatever
        // they write while closing comes ahead of the JSON. The values are copies and outlive
        // them.
        MainObject owner(*TestStore::shared());
        if (owner.start() != 0 || !owner.mainWidget()->isVisible())
            return 2;
        values = readValues(owner.mainWidget());
    }
    // The leading line break puts the object at the start of a line, which is how freshStart()
    // finds it.
    QTextStream(stdout) << '\n' << QJsonDocument(values).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

// The message box on the screen that says `text`, or null.
MyMessageBox* shownBox(const QString& text)
{
    // Matches the whole text of a visible box; a hidden box with the same text does not count, so
    // null also means that the notice has gone.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<MyMessageBox*>(widget);
        if (box && box->isVisible() && box->findChild<QLabel*>(QStringLiteral("label_message"))->text() == text)
            return box;
    }
    return nullptr;
}

// Goes through the buttons a student would use. The dialog is looked up as a child of the window
// after the first click, and null is returned if none was opened, so callers check before using
// it.
DataSynchronizationDialog* startSynchronisation(MainWidget* window)
{
    window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    auto* dialog = window->findChild<DataSynchronizationDialog*>();
    if (dialog)
        dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatasync"))->click();
    return dialog;
}

} // namespace

// Lets the enum be used as a column type in addColumn() and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(SubjectRows)

// A bank reopened inside the running program (another subject chosen or
// downloaded, a repair finished) reads what a new process would read on it,
// and nothing of the subject open before survives: its code and its
// synchronisation times would send the new bank's answers under the other
// subject, from the other subject's point in time.
class TstBankReopen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void reopenReadsWhatAFreshStartReads_data();
    void reopenReadsWhatAFreshStartReads();
    void outcomeIsSeenAndHeard_data();
    void outcomeIsSeenAndHeard();
    void noticeKeysCloseTheNotice_data();
    void noticeKeysCloseTheNotice();
};

void TstBankReopen::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, since none of them can work
    // without the sample bank.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstBankReopen::cleanup()
{
    // Empties the opener of each entry, undoing what DataServicesInstaller sets up. The loop
    // relies on the entries from SubjectChooser to ServerSettings having consecutive values; an
    // entry added outside that range would not be reset.
    for (int entry = ServiceDialogFactory::SubjectChooser; entry <= ServiceDialogFactory::ServerSettings; ++entry)
        ServiceDialogFactory::setOpener(ServiceDialogFactory::Entry(entry), ServiceDialogFactory::Opener());
    ServiceDialogFactory::setBankCleanUp({});
    // Waiting deletions are carried out while the bank is still open; only then is it closed and
    // its path cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    TestStore::shared()->setDBPath(QString());
}

// The first three rows take something away from the next bank, which shows values surviving that
// should not. The last goes the other way, from a subject with nothing to one with both rows. A
// missing times row is expected as "0" in the request, a missing code as no request at all.
void TstBankReopen::reopenReadsWhatAFreshStartReads_data()
{
    QTest::addColumn<SubjectRows>("previous");
    QTest::addColumn<SubjectRows>("next");
    QTest::addColumn<QStringList>("nextAlso");   // further statements on the next bank
    // What the synchronisation then asks with; no code: it is refused.
    QTest::addColumn<QString>("keMu");
    QTest::addColumn<QString>("sysTime");

    const QStringList none;
    QTest::newRow("a bank with both rows") << BothRows << BothRows << none << "NEXT" << "2026-02-02 09:00:00";
    QTest::newRow("without sysDataSynchronization") << BothRows << NoTimes << none << "NEXT" << "0";
    QTest::newRow("without either") << BothRows << Neither << none << "" << "";
    QTest::newRow("both rows, after a subject without either") << Neither << BothRows << none << "NEXT"
                                                                << "2026-02-02 09:00:00";
}

void TstBankReopen::reopenReadsWhatAFreshStartReads()
{
    QFETCH(SubjectRows, previous);
    QFETCH(SubjectRows, next);
    QFETCH(QStringList, nextAlso);
    QFETCH(QString, keMu);
    QFETCH(QString, sysTime);

    // The settings differ from a plain configuration so that the comparison covers them too:
    // ProxyButtonText1, for instance, is among the values that readValues() collects.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"
                                              "[ProxyUI]\r\nProxyButtonText1=网课\r\n"));
    QString error;
    QVERIFY2(makeSubject(folder.path(), QStringLiteral("prev"), previous, QStringLiteral("PREV"),
                         QString::fromLatin1(kPreviousTimes), &error),
             qPrintable(error));
    QVERIFY2(makeSubject(folder.path(), QStringLiteral("next"), next, QStringLiteral("NEXT"),
                         QString::fromLatin1(kNextTimes), &error, nextAlso),
             qPrintable(error));
    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), server.baseUrlText()));
    // The server sends back an empty table and accepts the upload, so the only data that moves is
    // the journal answer from the bank.
    server.route("GET", "/getRec.php", HttpStandIn::Reply::ok(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\"></Table></root>"));
    server.route("POST", "/recInput.php",
                 HttpStandIn::Reply::json("{\"status\":\"Y\",\"msg\":\"\",\"sysTime\":\"2026-04-04 10:00:00\"}"));

    // A new process on the next subject: the reference.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("data/next")));
    // The child reads the bank path from the configuration file, so it has to finish before the
    // path is changed to the previous subject below; freshStart() waits for it.
    const QJsonObject fresh = freshStart(&error);
    QVERIFY2(!fresh.isEmpty(), qPrintable(error));
    // The reference is itself checked against the expected code. Otherwise a mistake made alike by
    // both ways of opening would pass unnoticed.
    QCOMPARE(fresh.value(QStringLiteral("keMu")).toString(), keMu);

    // The running program on the previous subject, then on the next one.
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("data/prev")));
    // Installs the service dialogs, without which the synchronisation button below would have
    // nothing to open.
    DataServicesInstaller::install(*TestStore::shared());
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    // Confirms that the previous subject's code really was in the shared data, or absent if its
    // bank had none. Without this the later comparison would not prove that a value had been
    // replaced.
    QCOMPARE(PublicData::getPublicData()->keMu, previous == Neither ? QString() : QStringLiteral("PREV"));
    owner.mainWidget()->receiveCurrentDBPath(QStringLiteral("data/next"));
    // The window is asked for again after the reopening; a pointer taken before it must not be
    // relied on.
    MainWidget* window = owner.mainWidget();
    QVERIFY(window->isVisible());

    const QJsonObject reopened = readValues(window);
    // Comparing key by key names the value that differs. The comparison of the key lists
    // afterwards catches a key present only in the reopened values, which this loop would pass
    // over.
    for (const QString& key : fresh.keys())
        QVERIFY2(reopened.value(key) == fresh.value(key),
                 qPrintable(QStringLiteral("%1: reopened %2, fresh start %3")
                                .arg(key, reopened.value(key).toVariant().toString(),
                                     fresh.value(key).toVariant().toString())));
    QCOMPARE(reopened.keys(), fresh.keys());

    // The synchronisation asks with the new bank's own code and time, and
    // sends its answer; without a code it is refused, as at a fresh start.
    PublicData::getPublicData()->userMobile = QStringLiteral("13800000000");
    DataSynchronizationDialog* dialog = startSynchronisation(window);
    QVERIFY(dialog);
    const QLabel* status = dialog->findChild<QLabel*>(QStringLiteral("label_text_2"));
    // Without a code the refusal appears at once, and the server must not have been asked at all.
    if (keMu.isEmpty()) {
        QCOMPARE(status->text(), QString::fromUtf8(kRefusal));
        QVERIFY(server.requestsTo(QStringLiteral("/getRec.php")).isEmpty());
        return;
    }
    // The requests run in the event loop, so the test waits here. The upload comes after the query
    // for records, so once it has arrived the query can be read too.
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/recInput.php")).size(), 1);
    const HttpStandIn::Request get = server.requestsTo(QStringLiteral("/getRec.php")).value(0);
    QCOMPARE(get.queryValue(QStringLiteral("keMu")), keMu);
    // The time is the sysTime field for tQueLog in the bank's JSON: kNextTimes yields 2026-02-02
    // 09:00:00.
    QCOMPARE(get.queryValue(QStringLiteral("sysTime")), sysTime);
    const HttpStandIn::Request post = server.requestsTo(QStringLiteral("/recInput.php")).value(0);
    QCOMPARE(post.formValue(QStringLiteral("keMu")), keMu);
    // Question 111001 is the one makeSubject() wrote into the journal, so finding it proves that
    // the bank's own answer was sent.
    QVERIFY2(post.formValue(QStringLiteral("data")).contains(QStringLiteral("<queId>111001</queId>")),
             qPrintable(post.formValue(QStringLiteral("data"))));
    QTRY_COMPARE(status->text(), QStringLiteral("数据同步完成."));
}

// The two rows reopen the bank by different calls: the repair through receiveDataRecovery(), the
// download through receiveCurrentDBPath().
void TstBankReopen::outcomeIsSeenAndHeard_data()
{
    QTest::addColumn<bool>("repair");
    QTest::addColumn<QString>("news");
    QTest::newRow("数据修复") << true << DataRecoveryWidget::repairedText();
    QTest::newRow("在线下载科目") << false << QStringLiteral("科目“外科学”下载完成，已打开");
}

// What the step did is shown over the reopened window, where the student
// looks, without taking the keys from its first page, where a screen reader
// hears it; the notice goes as the student goes on.
void TstBankReopen::outcomeIsSeenAndHeard()
{
    QFETCH(bool, repair);
    QFETCH(QString, news);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    // Makes sure that a box found later comes from the reopening and not from the start.
    QVERIFY(!shownBox(news));

    // The text must be in the shared data before the bank is reopened, since that step shows it.
    PublicData::getPublicData()->subjectNews = news;
    if (repair)
        owner.mainWidget()->receiveDataRecovery();
    else
        owner.mainWidget()->receiveCurrentDBPath(QStringLiteral("./data"));
    MainWidget* window = owner.mainWidget();
    QVERIFY(window->isVisible());
    QPointer<MyMessageBox> notice = shownBox(news);
    QVERIFY(notice);
    QVERIFY(!notice->isModal());
    // Only the centre of the notice has to lie within the window, so a notice larger than the
    // window would still pass.
    QVERIFY(window->frameGeometry().contains(notice->frameGeometry().center()));

    // QApplication::focusWidget() is null while none of the program's windows is active, so
    // activation is requested and waited for first.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && window->page(0)->isAncestorOf(focus));
    QCOMPARE(StatusAnnouncer::toldOn(focus), news);

    // Shift does nothing on the page by itself, so the closing of the notice can be put down to
    // the key press alone. The QPointer becomes null when the box is deleted, not when it is
    // merely hidden, hence the wait.
    QTest::keyClick(focus, Qt::Key_Shift);
    QTRY_VERIFY(!notice);
    QVERIFY(window->isVisible());
}

// Enter on the main keys and on the keypad have different key codes in Qt, so both are tried.
void TstBankReopen::noticeKeysCloseTheNotice_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

// The notice shows a 确定: its keys close it and reach nothing under it
// (Enter pressed the page's button, Esc asked to leave the program).
void TstBankReopen::noticeKeysCloseTheNotice()
{
    QFETCH(int, key);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    const QString news = DataRecoveryWidget::repairedText();
    PublicData::getPublicData()->subjectNews = news;
    owner.mainWidget()->receiveDataRecovery();
    MainWidget* window = owner.mainWidget();
    QPointer<MyMessageBox> notice = shownBox(news);
    QVERIFY(notice);
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && window->page(0)->isAncestorOf(focus));
    // Remembers the visible windows before the key is pressed, without the notice, which is
    // expected to go. Whatever is visible later and not in this list was opened by the key.
    QList<QWidget*> shownBefore;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w != notice)
            shownBefore << w;
    }

    // The key goes to the focused widget on the page, not to the notice, as it would for a
    // student. The notice has to catch it before the page acts on it.
    QTest::keyClick(focus, Qt::Key(key));
    QTRY_VERIFY(!notice);
    // Whatever the key set going runs now.
    QCoreApplication::processEvents();
    // Class name and title of each new window are collected, so a failure tells which one the key
    // opened.
    QStringList opened;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !shownBefore.contains(w))
            opened << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
    }
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QStringLiteral(", "))));
    // Esc must not begin leaving the program either, which could be under way while the window is
    // still visible.
    QVERIFY(window->isVisible() && !window->isExiting());
    // The window's focus stays where it was (a window system may take the
    // whole window's focus for a moment as the notice goes).
    QCOMPARE(window->focusWidget(), focus);
}

// Written out instead of QTEST_MAIN because the child's part has to be chosen first.
// reportFreshStart() creates its own QApplication and a process may have only one, so the check
// stands before the one made here.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kFreshStartMark))
        return reportFreshStart(argc, argv);
    QApplication app(argc, argv);
    TstBankReopen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bankreopen.moc"
