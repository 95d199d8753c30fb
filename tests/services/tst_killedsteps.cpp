#include "BankBackup.h"
#include "BankFileCheck.h"
#include "BankLeftovers.h"
#include "ConfigFile.h"
#include "FileFaults.h"
#include "JobsBank.h"
#include "PackageFixture.h"
#include "RenameJournal.h"
#include "RepairLeftovers.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SubjectPackageInstaller.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Each step that replaces the bank, its backup or a schedule by several
// renames (数据备份, 数据还原, 数据修复, 重新下载), killed before each of its renames in turn;
// then what the next start does with the folder. Whatever the kill point,
// every answer and review is kept, the step is either finished or undone,
// and the file it replaced is where the program says it keeps it.
namespace {

enum class Step { Backup, Restore, RestoreWithoutSchedule, Repair, DownloadAgain };

const int kKilled = 137;

QString bankKey()
{
    return ConfigFile::value(QStringLiteral("Data/DBKey"));
}

// Runs `step` in a child that dies, like a `kill -9`, as it reaches its
// `n`th rename (none done from it on); the child's exit status.
int runKilledAt(int n, const std::function<bool()>& step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int renames = 0;
        FileFaults::Scope kill([&](FileFaults::Step s, const QString&) {
            if (s == FileFaults::Step::Rename && ++renames == n)
                ::_exit(kKilled);
            return false;
        });
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

QString answer(const QString& bank)
{
    return PackageFixture::value(bank, QStringLiteral("select userAnswer from tQue where queId = 1")).toString();
}

QString questionText(const QString& bank)
{
    return PackageFixture::value(bank, QStringLiteral("select queText from tQue where queId = 1")).toString();
}

int reviews(const QString& schedule)
{
    if (!QFileInfo(schedule).isFile())
        return 0;
    ReviewSchedule opened(schedule);
    ReviewItem it;
    return opened.item(1, it) ? it.reviews : 0;
}

QStringList named(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TstKilledSteps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedAtEachRename_data();
    void killedAtEachRename();
    void journalNotTheProgramsIsSetAside_data();
    void journalNotTheProgramsIsSetAside();
    void repairWorkFolderGoesAtTheNextStart_data();
    void repairWorkFolderGoesAtTheNextStart();

private:
    // The bank answered 'after' with two reviews of question 1; its backup
    // 'before' with one (or none kept beside it).
    void makeBankWithBackup(const QString& folder, bool backupSchedule);
    // What the step starts from, in `folder`.
    void prepare(Step step, const QString& folder, int n);
    std::function<bool()> step(Step step, const QString& folder, int n);
    void checkAfterStart(Step step, const QString& folder, bool* finished);

    TempProgramFolder* m_folder = nullptr;
    QString m_pristine;
    QByteArray m_broken;
};

void TstKilledSteps::init()
{
    m_folder = new TempProgramFolder;
    m_pristine.clear();
    m_broken = QByteArray("not a bank at all\n").repeated(100);
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
}

void TstKilledSteps::cleanup()
{
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    StoreClock::useSystemClock();
    delete m_folder;
    m_folder = nullptr;
}

void TstKilledSteps::makeBankWithBackup(const QString& folder, bool backupSchedule)
{
    QString error;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(JobsBank::create(BankBackup::bankFile(folder),
                              {"insert into sysConfig values ('sysKeMu', '301', '')",
                               "insert into tQue (queId, cateListId, queText, userAnswer) values (1, 1, 'q1', 'before')"},
                              &error),
             qPrintable(error));
    SqliteClass& store = *TestStore::shared();
    QCOMPARE(store.openDB(folder, bankKey(), 0), 2);
    QVERIFY(store.reviewBook().noteAnswer(1, false));
    QVERIFY(BankBackup::backup(store, folder));
    BankBackup::noteOrigin(folder, BankBackup::Origin::Backup);
    // Answered and reviewed since the backup: what must never be lost.
    QCOMPARE(store.execSql("update tQue set userAnswer = 'after' where queId = 1"), 0);
    QVERIFY(store.reviewBook().noteAnswer(1, false));
    store.reviewBook().release();
    store.closeDB();
    if (!backupSchedule)
        QVERIFY(QFile::remove(BankBackup::backupScheduleFile(folder)));
    QCOMPARE(reviews(BankBackup::scheduleFile(folder)), 2);
}

void TstKilledSteps::prepare(Step step, const QString& folder, int n)
{
    if (m_pristine.isEmpty()) {
        m_pristine = m_folder->filePath(QStringLiteral("pristine"));
        makeBankWithBackup(m_pristine, step != Step::RestoreWithoutSchedule);
        if (QTest::currentTestFailed())
            return;
        // What a 数据备份 must not leave said of the copy it replaces.
        if (step == Step::Backup)
            BankBackup::noteOrigin(m_pristine, BankBackup::Origin::Repair);
        if (step == Step::Repair) {
            QString error;
            QVERIFY2(JobsBank::create(m_folder->filePath(QStringLiteral("repaired.db")),
                                      {"insert into sysConfig values ('sysKeMu', '301', '')",
                                       "insert into tQue (queId, cateListId, queText, userAnswer) values (1, 1, 'q1 fixed', 'after')"},
                                      &error),
                     qPrintable(error));
        }
        if (step == Step::DownloadAgain) {
            // A subject whose bank no longer opens, with its schedule and
            // pictures.
            QVERIFY(QFile::remove(BankBackup::bankFile(m_pristine)));
            QFile broken(BankBackup::bankFile(m_pristine));
            QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(m_broken) == m_broken.size());
        }
    }
    QVERIFY(copyFolder(m_pristine, folder));
    if (step == Step::DownloadAgain) {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("images")));
        QFile old(QDir(folder).filePath(QStringLiteral("images/old.png")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        const QByteArray package = PackageFixture::package(QString(), {QStringLiteral("new.png")});
        for (const QString& name : {QStringLiteral("package-%1.zip").arg(n), QStringLiteral("package-1.zip.keep")}) {
            QFile archive(m_folder->filePath(name));
            QVERIFY(archive.open(QIODevice::WriteOnly) && archive.write(package) == package.size());
        }
    }
}

std::function<bool()> TstKilledSteps::step(Step step, const QString& folder, int n)
{
    switch (step) {
    case Step::Backup:
        return [folder] {
            SqliteClass& store = *TestStore::shared();
            return store.openDB(folder, bankKey(), 0) == 2 && BankBackup::backup(store, folder);
        };
    case Step::Restore:
    case Step::RestoreWithoutSchedule:
        return [folder] {
            SqliteClass& store = *TestStore::shared();
            return store.openDB(folder, bankKey(), 0) == 2 && BankBackup::restore(store, folder);
        };
    case Step::Repair:
        return [this, folder] { return BankBackup::installRepaired(folder, m_folder->filePath(QStringLiteral("repaired.db"))); };
    case Step::DownloadAgain:
        return [this, folder, n] {
            SubjectPackageInstaller installer;
            return installer.install(m_folder->filePath(QStringLiteral("package-%1.zip").arg(n)), folder, false);
        };
    }
    return [] { return false; };
}

void TstKilledSteps::checkAfterStart(Step step, const QString& folder, bool* finished)
{
    // What the start does before it opens the bank.
    BankLeftovers::sweep(folder);
    const QString bank = BankBackup::bankFile(folder);
    const QString schedule = BankBackup::scheduleFile(folder);
    // Nothing of the step is left over to be taken for something else.
    QCOMPARE(named(folder, QStringLiteral("*.part*")), QStringList());
    QVERIFY(!QFileInfo::exists(RenameJournal::fileName(folder)));
    QCOMPARE(named(folder, QStringLiteral(".kestrova-*")), QStringList());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral(".kestrova-staging"))));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral(".kestrova-previous"))));

    switch (step) {
    case Step::Backup:
        QCOMPARE(answer(bank), QStringLiteral("after"));
        QCOMPARE(reviews(schedule), 2);
        *finished = answer(BankBackup::backupFile(folder)) == QLatin1String("after");
        // The backup and its schedule are of one time, and called what they are.
        QCOMPARE(reviews(BankBackup::backupScheduleFile(folder)), *finished ? 2 : 1);
        QCOMPARE(BankBackup::origin(folder), *finished ? BankBackup::Origin::Backup : BankBackup::Origin::Repair);
        if (!*finished)
            QCOMPARE(answer(BankBackup::backupFile(folder)), QStringLiteral("before"));
        return;
    case Step::Restore:
    case Step::RestoreWithoutSchedule: {
        const bool withSchedule = step == Step::Restore;
        *finished = answer(bank) == QLatin1String("before");
        if (!*finished) {
            QCOMPARE(answer(bank), QStringLiteral("after"));
            QCOMPARE(reviews(schedule), 2);
            return;
        }
        // The replaced bank and schedule are kept beside theirs.
        QCOMPARE(answer(bank + QStringLiteral(".before-restore")), QStringLiteral("after"));
        QCOMPARE(reviews(schedule), withSchedule ? 1 : 2);
        if (withSchedule)
            QCOMPARE(reviews(schedule + QStringLiteral(".before-restore")), 2);
        return;
    }
    case Step::Repair:
        QCOMPARE(answer(bank), QStringLiteral("after"));
        *finished = questionText(bank) == QLatin1String("q1 fixed");
        if (!*finished) {
            QCOMPARE(questionText(bank), QStringLiteral("q1"));
            QCOMPARE(reviews(schedule), 2);
            // The backup as it was, and called what it is.
            QCOMPARE(answer(BankBackup::backupFile(folder)), QStringLiteral("before"));
            QCOMPARE(reviews(BankBackup::backupScheduleFile(folder)), 1);
            QCOMPARE(BankBackup::origin(folder), BankBackup::Origin::Backup);
            return;
        }
        // The bank from before the repair is the backup, with its schedule.
        QCOMPARE(reviews(schedule), 2);
        QCOMPARE(answer(BankBackup::backupFile(folder)), QStringLiteral("after"));
        QCOMPARE(questionText(BankBackup::backupFile(folder)), QStringLiteral("q1"));
        QCOMPARE(reviews(BankBackup::backupScheduleFile(folder)), 2);
        QCOMPARE(BankBackup::origin(folder), BankBackup::Origin::Repair);
        return;
    case Step::DownloadAgain: {
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("images/old.png"))).isFile());
        const QStringList kept = named(folder, QStringLiteral("MedicalDB-*.db"));
        const QStringList keptSchedules = named(folder, QStringLiteral("MedicalDB.review-*.db"));
        QVERIFY(QFileInfo(bank).isFile());
        *finished = PackageFixture::fileBytes(bank) != m_broken;
        if (!*finished) {
            QCOMPARE(kept, QStringList());
            QCOMPARE(keptSchedules, QStringList());
            QCOMPARE(reviews(schedule), 2);
            return;
        }
        QVERIFY(BankFileCheck::opensWithKey(bank));
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("images/new.png"))).isFile());
        // The bank that did not open is kept in the subject folder, as the
        // notice says, with the schedule it had.
        QVERIFY2(kept.size() == 1, qPrintable(kept.join(" ") + " / " + named(folder, "*").join(" ")));
        QCOMPARE(PackageFixture::fileBytes(QDir(folder).filePath(kept.first())), m_broken);
        QCOMPARE(keptSchedules.size(), 1);
        QCOMPARE(reviews(QDir(folder).filePath(keptSchedules.first())), 2);
        QVERIFY(!QFileInfo::exists(schedule));
        return;
    }
    }
}

void TstKilledSteps::killedAtEachRename_data()
{
    QTest::addColumn<Step>("step");
    // The step is tried again before the next start.
    QTest::addColumn<bool>("again");
    QTest::newRow("数据备份") << Step::Backup << false;
    QTest::newRow("数据还原") << Step::Restore << false;
    QTest::newRow("数据还原, backup without schedule") << Step::RestoreWithoutSchedule << false;
    QTest::newRow("数据修复") << Step::Repair << false;
    QTest::newRow("重新下载") << Step::DownloadAgain << false;
    QTest::newRow("重新下载, then again") << Step::DownloadAgain << true;
}

void TstKilledSteps::killedAtEachRename()
{
    QFETCH(Step, step);
    QFETCH(bool, again);
    int kills = 0;
    bool finishedOnce = false;
    // Killed at the first rename, the second, ... until one run is not
    // killed because it has no rename left.
    for (int n = 1; n < 200; ++n) {
        // A subject folder is named relative to the program folder, as
        // Data/DBPath names it.
        const QString folder = step == Step::DownloadAgain ? QStringLiteral("data-%1").arg(n)
                                                           : m_folder->filePath(QStringLiteral("data-%1").arg(n));
        prepare(step, folder, n);
        if (QTest::currentTestFailed())
            return;
        const int status = runKilledAt(n, this->step(step, folder, n));
        QVERIFY2(status == kKilled || status == 0, qPrintable(QStringLiteral("rename %1: status %2").arg(n).arg(status)));
        if (again) {
            // Another subject's window: the folder is not opened first.
            const QString archive = m_folder->filePath(QStringLiteral("again-%1.zip").arg(n));
            QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("package-1.zip.keep")), archive));
            SubjectPackageInstaller installer;
            installer.install(archive, folder, false);
        }
        bool finished = false;
        checkAfterStart(step, folder, &finished);
        if (QTest::currentTestFailed()) {
            qWarning("killed at rename %d", n);
            return;
        }
        finishedOnce = finishedOnce || finished;
        if (status == 0 || again)
            QVERIFY(finished);
        if (status == 0)
            break;
        ++kills;
    }
    QVERIFY(kills >= 2);
    QVERIFY(finishedOnce);
}

void TstKilledSteps::journalNotTheProgramsIsSetAside_data()
{
    // How the journal is laid (text, or a pipe or a link in its place), and
    // what it says.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a name outside the folder") << "text" << QByteArray("rename\t../outside/victim\tMedicalDB.db\n");
    QTest::newRow("a rename into a linked work folder")
        << "previous linked" << QByteArray("rename\tMedicalDB.review.db\t.kestrova-previous/MedicalDB.review.db\n");
    QTest::newRow("a rename out of a linked work folder")
        << "staging linked" << QByteArray("rename\t.kestrova-staging/victim\tvictim\n");
    QTest::newRow("a removal through a linked folder") << "other linked" << QByteArray("remove\tother/victim\n");
    QTest::newRow("the bank removed") << "text" << QByteArray("remove\tMedicalDB.db\n");
    QTest::newRow("the bank renamed over its backup") << "text" << QByteArray("rename\tMedicalDB.db\tBKMedicalDB.db\n");
    QTest::newRow("a link to a journal") << "link" << QByteArray("remove\tBKMedicalDB.origin\n");
    // Opened as a file, a pipe waits for a writer: the start with it.
    QTest::newRow("a pipe") << "fifo" << QByteArray();
    QTest::newRow("not a journal") << "text" << QByteArray("rename\tMedicalDB.db.part\n");
}

// A journal that is not what the program's steps write is followed in
// nothing, set aside (the start tells it), and the next start sweeps again.
void TstKilledSteps::journalNotTheProgramsIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    const QString folder = m_folder->filePath(QStringLiteral("data"));
    const QString outside = m_folder->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(outside));
    auto put = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QDir dir(folder);
    QVERIFY(put(QDir(outside).filePath(QStringLiteral("victim")), "outside"));
    QVERIFY(put(BankBackup::bankFile(folder), "bank"));
    QVERIFY(put(BankBackup::backupFile(folder), "backup"));
    QVERIFY(put(BankBackup::scheduleFile(folder), "schedule"));
    QVERIFY(put(dir.filePath(QStringLiteral("BKMedicalDB.origin")), "backup\n"));
    QVERIFY(put(dir.filePath(QStringLiteral("victim")), "inside"));
    // What an interrupted copy left: swept only once no journal holds it.
    const QString leftover = dir.filePath(QStringLiteral("MedicalDB.db.part"));
    QVERIFY(put(leftover, "leftover"));
    const QString journal = RenameJournal::fileName(folder);
    const QByteArray whole = QByteArray("kestrova-renames 1\n") + text;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(put(QDir(outside).filePath(QStringLiteral("journal")), whole));
        QVERIFY(QFile::link(QDir(outside).filePath(QStringLiteral("journal")), journal));
    } else {
        QVERIFY(put(journal, whole));
        if (kind.endsWith(QLatin1String(" linked")))
            QVERIFY(QFile::link(outside, dir.filePath(kind == QLatin1String("other linked") ? QStringLiteral("other")
                                                       : QLatin1String(".kestrova-") + kind.section(QLatin1Char(' '), 0, 0))));
    }
    const QStringList outsideBefore = QDir(outside).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // Guarded: a start that waits on the pipe is let go by opening it
    // for writing, and the row fails rather than the whole run hanging.
    std::atomic<int> swept{-1};
    std::thread start([&] { swept = BankLeftovers::sweep(folder); });
    for (int waited = 0; swept < 0 && waited < 600; ++waited)
        QThread::msleep(50);
    const bool hung = swept < 0;
    if (hung) {
        // A reader waiting in open() goes on once a writer came, and reads
        // the end once it went.
        const int writer = ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    start.join();
    QVERIFY2(!hung, "the start waited on the journal");

    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto untouched = [&] {
        QCOMPARE(bytes(BankBackup::bankFile(folder)), QByteArray("bank"));
        QCOMPARE(bytes(BankBackup::backupFile(folder)), QByteArray("backup"));
        QCOMPARE(bytes(BankBackup::scheduleFile(folder)), QByteArray("schedule"));
        QCOMPARE(bytes(dir.filePath(QStringLiteral("BKMedicalDB.origin"))), QByteArray("backup\n"));
        QCOMPARE(bytes(dir.filePath(QStringLiteral("victim"))), QByteArray("inside"));
        QCOMPARE(bytes(QDir(outside).filePath(QStringLiteral("victim"))), QByteArray("outside"));
        QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden, QDir::Name), outsideBefore);
    };
    untouched();
    if (QTest::currentTestFailed())
        return;
    // Set aside as it was (a pipe as a pipe), and nothing swept at this start.
    QCOMPARE(swept.load(), 0);
    QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
    QCOMPARE(dir.entryList({QStringLiteral(".kestrova-renames.set-aside-*")}, QDir::AllEntries | QDir::Hidden | QDir::System).size(), 1);
    QCOMPARE(bytes(leftover), QByteArray("leftover"));

    // The next start sweeps again.
    QVERIFY(BankLeftovers::sweep(folder) >= 1);
    QVERIFY(!QFileInfo::exists(leftover));
    untouched();
}

// A repair killed part-way leaves its work folder (about three times the
// bank) in the program folder; the next start removes it.
void TstKilledSteps::repairWorkFolderGoesAtTheNextStart_data()
{
    QTest::addColumn<QString>("left");   // what stands at DataRecovery
    QTest::addColumn<bool>("removed");
    QTest::newRow("nothing") << "" << true;
    // The package, the unpacked bank and the merge's copy, with a link out.
    QTest::newRow("the work folder of a killed repair") << "folder" << true;
    QTest::newRow("a link in its place") << "link" << false;
    QTest::newRow("a file in its place") << "file" << false;
}

void TstKilledSteps::repairWorkFolderGoesAtTheNextStart()
{
    QFETCH(QString, left);
    QFETCH(bool, removed);
    const QString program = m_folder->filePath(QStringLiteral("program"));
    const QString work = program + QStringLiteral("/DataRecovery");
    const QString outside = m_folder->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/inside")));
    QVERIFY(QDir().mkpath(program));
    const QByteArray kept("kept");
    QFile keptFile(outside + QStringLiteral("/inside/kept.txt"));
    QVERIFY(keptFile.open(QIODevice::WriteOnly) && keptFile.write(kept) == kept.size());
    keptFile.close();
    if (left == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(work + QStringLiteral("/package")));
        for (const QString& name : {QStringLiteral("installnew_LCYS.zip"), QStringLiteral("BKMedicalDB.db"),
                                    QStringLiteral("package/MedicalDB.db")}) {
            QFile file(work + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("copy") == 4);
        }
        QVERIFY(QFile::link(outside + QStringLiteral("/inside"), work + QStringLiteral("/package/linked")));
    } else if (left == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, work));
    } else if (left == QLatin1String("file")) {
        QFile file(work);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    }

    QCOMPARE(RepairLeftovers::sweep(program), removed);
    const QFileInfo after(work);
    QCOMPARE(after.exists() || after.isSymLink(), !left.isEmpty() && !removed);
    QCOMPARE(after.isSymLink(), left == QLatin1String("link"));
    // Nothing a link names is touched.
    QCOMPARE(PackageFixture::fileBytes(outside + QStringLiteral("/inside/kept.txt")), kept);
}

QTEST_GUILESS_MAIN(TstKilledSteps)
#include "tst_killedsteps.moc"
