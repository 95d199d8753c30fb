// Every time stamp the program writes and reads back, under a system locale
// whose digits are not ASCII ones (Qt 5 formats dates with them).
#include <QtTest>

#include "ConfigFile.h"
#include "HomePageWidget.h"
#include "JobsBank.h"
#include "PackageFixture.h"
#include "RenameJournal.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StudyDays.h"
#include "SubjectPackageInstaller.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLocale>
#include <QRegularExpression>

#include <memory>

namespace {
// Before the application reads the system locale: Arabic-Indic digits.
const bool g_arabicSystem = [] {
    // The initializer of this namespace-scope constant runs before main, so the variable is in
    // place when QTEST_MAIN builds the application object. Setting it in initTestCase would come
    // after that.
    qputenv("LC_ALL", "ar_EG.UTF-8");
    return true;
}();

// Hour, minute and second are single digits and the milliseconds are 65, so a stamp must pad with
// zeros (09:08:07.065) to read back equal.
const QDateTime kNow(QDate(2026, 3, 15), QTime(9, 8, 7, 65));
// Questions of the sample bank.
const int kQuestion = 111001;

// Also false for an empty text, so a stamp that was never stored fails the check instead of
// passing for want of a bad character. An Arabic-Indic zero is U+0660, well above the 0x7f limit.
bool asciiOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return !text.isEmpty();
}

// One value for each writing path; the data rows carry it and the switch in storedTimesReadBack
// picks the call by it.
enum class Writer { Answer, Note, ExamRecord, ExamDate };
}

// Needed for the Writer column and its QFETCH. It specializes a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class TstOtherDigits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void storedTimesReadBack_data();
    void storedTimesReadBack();
    void brokenBankIsReplaced();
    void foreignJournalIsSetAsideUnderItsTime();

private:
    // A member and not a local: a failing check returns from the test at once, and cleanup must
    // still close the store before the folder goes.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstOtherDigits::initTestCase()
{
    Q_UNUSED(g_arabicSystem)
    // Else these cases would show nothing.
    QVERIFY(QLocale::system().zeroDigit() != QLatin1Char('0'));
    // A failure in initTestCase keeps the test functions from running, so a missing bank is
    // reported once here.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstOtherDigits::cleanup()
{
    // Runs after every data row, passed or failed. The clock is set back so that the fixed time
    // doesn't reach the next test, and the database is closed before the folder that holds it is
    // removed.
    StoreClock::useSystemClock();
    TestStore::shared()->closeDB();
    m_folder.reset();
}

void TstOtherDigits::storedTimesReadBack_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("an answer") << Writer::Answer;
    QTest::newRow("a note") << Writer::Note;
    QTest::newRow("a handed-in exam") << Writer::ExamRecord;
    QTest::newRow("the exam date") << Writer::ExamDate;
}

void TstOtherDigits::storedTimesReadBack()
{
    QFETCH(Writer, writer);
    m_folder.reset(new TempProgramFolder);
    QVERIFY(SampleBank::installInto(m_folder->path()));
    SqliteClass& store = *TestStore::shared();
    QCOMPARE(store.openDB(m_folder->filePath(QStringLiteral("data")), ConfigFile::value(QStringLiteral("Data/DBKey")), 0),
             2);
    // From here the store's writes can be compared with kNow exactly, with no tolerance for the
    // time the test takes.
    StoreClock::setFixedNow(kNow);

    QString stored;
    switch (writer) {
    case Writer::Answer:
        QCOMPARE(store.updateQueAnswer(kQuestion, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("001")), 0);
        // The column is read as raw text by a query, because the final check needs the very
        // characters that were stored.
        stored = JobsBank::one(QStringLiteral("select userTime from tQue where queId=?"), {kQuestion});
        QCOMPARE(StoreClock::parseAnswerTime(stored), kNow);
        // One answer writes both the question and its log entry, and both must hold the same
        // string, not merely the same moment.
        QCOMPARE(JobsBank::one(QStringLiteral("select userTime from tQueLog where queId=?"), {kQuestion}), stored);
        break;
    case Writer::Note:
        QCOMPARE(store.updateQueNote(kQuestion, QStringLiteral("笔记")), 0);
        stored = JobsBank::one(QStringLiteral("select userTime from tQueLog where queId=?"), {kQuestion});
        QCOMPARE(StoreClock::parseAnswerTime(stored), kNow);
        break;
    case Writer::ExamRecord:
        QCOMPARE(store.InsertExamTable(1, QStringLiteral("report"), QStringLiteral("counts")), 0);
        stored = JobsBank::one(QStringLiteral("select V1 from ConfigTable where Key='1'"));
        // Exam records keep whole seconds: 09:08:07.065 comes back as 09:08:07, so the expected
        // value is built without the 65 milliseconds.
        QCOMPARE(StoreClock::parseRecordTime(stored), QDateTime(kNow.date(), QTime(9, 8, 7)));
        break;
    case Writer::ExamDate: {
        HomePageWidget home(store);
        // Ten days after 15 March is 25 March 2026, and daysFrom must count the same 10 back from
        // the stored text.
        home.receiveDateTime(kNow.date().addDays(10));
        stored = JobsBank::one(QStringLiteral("select V1 from ConfigTable where Key='ExamTime'"));
        QCOMPARE(StudyDays::daysFrom(kNow.date(), stored), 10);
        break;
    }
    }
    // Reading back is not proof enough: a parser that follows the same locale could accept the
    // digits its writer produced. So the text itself is checked too.
    QVERIFY2(asciiOnly(stored), qPrintable(stored));
}

void TstOtherDigits::brokenBankIsReplaced()
{
    // A subject downloaded again over a bank that no longer opens: the old
    // bank goes aside under a stamp the install's journal takes.
    m_folder.reset(new TempProgramFolder);
    const QString subject = m_folder->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(subject));
    // 18 bytes repeated 100 times give 1800 bytes that don't begin with SQLite's file header, so
    // the file can't be opened as a database.
    const QByteArray broken = QByteArray("not a bank at all\n").repeated(100);
    QFile bank(subject + QStringLiteral("/MedicalDB.db"));
    QVERIFY(bank.open(QIODevice::WriteOnly) && bank.write(broken) == broken.size());
    bank.close();
    const QString archive = m_folder->filePath(QStringLiteral("package.zip"));
    QFile package(archive);
    const QByteArray bytes = PackageFixture::package();
    QVERIFY(package.open(QIODevice::WriteOnly) && package.write(bytes) == bytes.size());
    package.close();

    SubjectPackageInstaller installer;
    QVERIFY2(installer.install(archive, subject, false), qPrintable(installer.errorText()));
    const QString aside = QFileInfo(installer.movedAside()).fileName();
    // The clock is not fixed here, so only the form of the name is checked: 17 digits from the
    // class [0-9], which Arabic-Indic digits don't match.
    QVERIFY2(QRegularExpression(QStringLiteral("^MedicalDB-[0-9]{17}\\.db$")).match(aside).hasMatch(), qPrintable(aside));
    // The old bank must be moved as it was, byte for byte, and not repaired or rewritten on the
    // way.
    QCOMPARE(PackageFixture::fileBytes(installer.movedAside()), broken);
    QVERIFY(PackageFixture::fileBytes(subject + QStringLiteral("/MedicalDB.db")) != broken);
}

void TstOtherDigits::foreignJournalIsSetAsideUnderItsTime()
{
    m_folder.reset(new TempProgramFolder);
    const QString folder = m_folder->path();
    QFile journal(RenameJournal::fileName(folder));
    QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write("not a journal line\n") > 0);
    journal.close();

    // Starts as a different value from the expected one, so SetAside can only come from finish.
    RenameJournal::Outcome outcome = RenameJournal::Outcome::Done;
    QString aside;
    QVERIFY(RenameJournal::finish(folder, &outcome, &aside));
    QCOMPARE(outcome, RenameJournal::Outcome::SetAside);
    // Only the file name is checked, since the path before it comes from the temporary folder and
    // not from the journal code.
    QVERIFY2(asciiOnly(QFileInfo(aside).fileName()), qPrintable(aside));
    QVERIFY(QFileInfo(aside).isFile());
}

QTEST_MAIN(TstOtherDigits)
#include "tst_otherdigits.moc"
