/*
 * Drives the bank tool through its commands and checks the banks it leaves on disk. Arguments go
 * in through BankToolRunner, or to a copied binary running as a process of its own; the results
 * are read back through the SqliteClass object that TestStore shares between the tests. A test
 * therefore opens a bank there before it counts rows, and closes it before the tool replaces that
 * file. Plain and enciphered banks are told apart by their first bytes, and two banks are compared
 * by schema and rows, not by pages. Tool and store both depend on Data/DBKey of the current
 * program folder, so changing it changes which banks open.
 */
#include "BankToolRunner.h"
#include "ConfigFile.h"
#include "SqlScript.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The second key: rekey moves banks to it, and one case puts it into Config.ini so that an
// existing bank stops fitting. The rekey test searches the tool's output for its opening letters,
// so change that search along with this text.
const QString kOtherKey = QStringLiteral("OtherBankKeyOtherBankKeyOth");

// Compares the first 16 bytes with SQLite's file header. The length is passed explicitly because
// the header ends in a NUL byte, which a QByteArray built from the bare literal would leave out. A
// missing or shorter file also gives false, so a negated check says nothing about the file being
// there.
bool isPlainSqlite(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// What a bank holds, whatever its pages look like: the schema, then every
// table's rows in rowid order, one line each.
QStringList contentOf(const QString& file, const QString& key)
{
    // The result 2 stands for an opened bank throughout these tests. The last argument is 1 where
    // the path names the bank file itself and 0 where it names the data folder.
    SqliteClass* store = TestStore::shared();
    if (store->openDB(file, key, 1) != 2) {
        store->closeDB();
        // The path is part of the line so that two banks that both fail to open still compare as
        // different.
        return {QStringLiteral("cannot open ") + file};
    }
    QStringList lines;
    {
        // The queries live in this inner block so that they are destroyed before closeDB() below;
        // a statement still alive would keep its hold on the connection.
        QSqlQuery tables(store->database());
        // Sorting by type and name makes the result independent of the order in which the scripts
        // created the tables and indexes.
        tables.exec(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
        QStringList names;
        while (tables.next()) {
            lines << tables.value(2).toString();
            if (tables.value(0).toString() == QLatin1String("table"))
                names << tables.value(1).toString();
        }
        // The names were collected first, so the schema lines come before the row lines. A row
        // line starts with its table's name, which keeps equal rows of different tables apart.
        for (const QString& name : qAsConst(names)) {
            QSqlQuery rows(store->database());
            rows.setForwardOnly(true);
            rows.exec(QStringLiteral("select * from \"%1\" order by rowid").arg(name));
            while (rows.next()) {
                QStringList values;
                // A null is spelled out, so a bank that stores null where the other stores an
                // empty string does not pass as equal.
                for (int i = 0; i < rows.record().count(); ++i)
                    values << (rows.isNull(i) ? QStringLiteral("NULL") : rows.value(i).toString());
                lines << name + QLatin1Char(':') + values.join(QLatin1Char('\t'));
            }
        }
    }
    store->closeDB();
    return lines;
}

// An unreadable file gives the same empty array as an empty file, so callers establish that the
// file exists before they compare.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The built tool as a command of its own, copied out of the build tree and
// started in `folder`; with the source tree hidden behind an empty mount
// where the system lets an unprivileged namespace mount one.
class OutsideTool
{
public:
    // Copies the tool first, then finds out whether the source tree can be hidden. Failure to copy
    // shows in isReady(); failure to hide is no error and merely leaves sourcesHidden() false, so
    // the caller can go on with the tree visible.
    explicit OutsideTool(const QString& folder)
        : m_folder(folder), m_tool(QDir(folder).filePath(QStringLiteral("bin/banktool")))
    {
        QDir().mkpath(QFileInfo(m_tool).path());
        m_ready = QFile::copy(QStringLiteral(KESTROVA_BANKTOOL), m_tool);
        // The source tree: the folder a tool reading its scripts from the
        // source or build tree would find them in.
        m_hide = QFileInfo(qEnvironmentVariable("KESTROVA_SOURCE_DIR")).canonicalFilePath();
        // Mounting over the tree would also hide a working folder that lies inside it, together
        // with the copied tool. The added slash limits this to real subfolders: with the tree at
        // /a/src, /a/src/tmp matches and /a/src2 does not. An unset variable gives an empty path
        // and ends here too.
        if (m_hide.isEmpty() || QFileInfo(m_folder).canonicalFilePath().startsWith(m_hide + QLatin1Char('/')))
            return;
        QProcess probe;
        // Tries the mount once without the tool, so that a system that forbids it is recognised
        // before a test depends on it. The mount belongs to the new namespace and disappears with
        // the process. The second "sh" fills $0, which makes the folder $1.
        probe.start(QStringLiteral("unshare"), {"-rm", "sh", "-c", "mount -t tmpfs tmpfs \"$1\"", "sh", m_hide});
        m_hidden = probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    bool isReady() const { return m_ready; }
    bool sourcesHidden() const { return m_hidden; }

    // Returns the tool's exit code, or -1 if it timed out, crashed or did not start. On the early
    // return *err keeps its former value; otherwise it receives what the tool wrote to standard
    // error.
    int run(const QStringList& arguments, QString* err)
    {
        QProcess process;
        process.setWorkingDirectory(m_folder);
        // Inside the namespace the mount comes first, then shift drops the folder so that "$@" is
        // the tool and its arguments. Because exec replaces the shell, the exit code seen below is
        // the tool's own.
        if (m_hidden)
            process.start(QStringLiteral("unshare"),
                          QStringList{"-rm", "sh", "-c", "mount -t tmpfs tmpfs \"$1\" && shift && exec \"$@\"", "sh",
                                      m_hide, m_tool}
                              + arguments);
        else
            process.start(m_tool, arguments);
        // A tool that hangs is killed after 60 seconds. The second wait lets the process end
        // before its QProcess is destroyed.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        *err = QString::fromUtf8(process.readAllStandardError());
        // The exit code means nothing after a crash, so a crash is turned into -1 and cannot be
        // taken for success.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private:
    QString m_folder;
    QString m_tool;
    // Canonical path of the source tree, with links resolved so that the mount and the prefix test
    // use the same form; empty if there is no such folder.
    QString m_hide;
    bool m_ready = false;
    // Set just when the trial mount succeeded; run() relies on it to choose between the namespace
    // and a direct start.
    bool m_hidden = false;
};

} // namespace

// The slots that work on banks begin with a TempProgramFolder of their own, and the relative paths
// they give the tool are looked up there again with filePath(). They do not build on files of an
// earlier slot and can run singly.
class TstBankTool : public QObject
{
    Q_OBJECT

private slots:
    void splitScript_data();
    void splitScript();
    void createSample();
    void generate();
    void builtInSampleAnywhere();
    void encipherDecipherRekey();
    void statementAndErrors();
    void unfitInputIsRefused_data();
    void unfitInputIsRefused();
    void rekeyFollowsALink();
};

// The expected statements fix the splitter's rules: the closing semicolon, comments and
// surrounding blanks are dropped, and empty statements yield no entry. A semicolon inside quotes
// does not split, and the doubled quote in 'it''s;' does not end the literal.
void TstBankTool::splitScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two") << QStringLiteral("select 1;\nselect 2;\n") << QStringList{"select 1", "select 2"};
    QTest::newRow("no final semicolon") << QStringLiteral("select 1; select 2") << QStringList{"select 1", "select 2"};
    QTest::newRow("semicolon in a literal")
        << QStringLiteral("insert into t values ('a;b', 'it''s;');") << QStringList{"insert into t values ('a;b', 'it''s;')"};
    QTest::newRow("comments") << QStringLiteral("-- a; comment\nselect 1; /* x; y */ select 2;")
                              << QStringList{"select 1", "select 2"};
    QTest::newRow("quoted identifier") << QStringLiteral("select \"a;b\" from t;") << QStringList{"select \"a;b\" from t"};
    QTest::newRow("only comments") << QStringLiteral("-- nothing\n;;\n") << QStringList{};
}

void TstBankTool::splitScript()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(SqlScript::split(script), statements);
}

void TstBankTool::createSample()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    QCOMPARE(tool.run({"create-sample", "data"}), 0);
    const QString bank = folder.filePath("data/MedicalDB.db");
    QVERIFY(QFile::exists(bank));
    QVERIFY(!isPlainSqlite(bank));
    // The tool builds under this temporary name; after a successful run it must be gone.
    QVERIFY(!QFile::exists(bank + ".building"));

    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->openDB(folder.filePath("data"), ConfigFile::value("Data/DBKey"), 0), 2);
    // Every script ran: content, outline, papers and configuration rows.
    for (const char* table : {"tQueType", "tCate", "tCateList", "tQue", "tQueOpt", "examOutline", "ytCate",
                              "ytQue", "sysConfig"})
        QVERIFY2(tool.count(QStringLiteral("select count(*) from %1").arg(table)) > 0, table);
    // The list names 11 type ids, so 11 distinct matches mean that none of them is absent from the
    // sample.
    QCOMPARE(tool.count("select count(distinct queTypeId) from tCateList "
                        "where queTypeId in (1,2,3,4,6,7,10,11,12,14,16)"),
             11);
    // Closed here because the second create-sample below replaces this very file.
    store->closeDB();

    // Only pictures go into images/, one taller than 100 pixels and one not.
    const QDir images(folder.filePath("data/images"));
    const QStringList names = images.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    int tall = 0, short_ = 0;
    for (const QString& name : names) {
        const QImage image(images.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        // The conditional picks the counter to increment: a height of 101 counts as tall, 100 as
        // short.
        ++(image.height() > 100 ? tall : short_);
    }
    QVERIFY(tall > 0 && short_ > 0);

    // Built again over an existing bank: replaced whole.
    QCOMPARE(tool.run({"create-sample", "data"}), 0);
    QCOMPARE(store->openDB(folder.filePath("data"), ConfigFile::value("Data/DBKey"), 0), 2);
    store->closeDB();
}

void TstBankTool::generate()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    QCOMPARE(tool.run({"generate", "big.db", "--questions", "400"}), 0);
    QVERIFY(!isPlainSqlite(folder.filePath("big.db")));
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("big.db")), 2);
    QCOMPARE(tool.count("select count(*) from tQue"), 400);
    QCOMPARE(tool.count("select count(distinct queTypeId) from tCateList "
                        "where queTypeId in (1,2,3,4,6,7,10,11,12,14,16)"),
             11);
    QVERIFY(tool.count("select count(*) from tQue where IsDel = '1'") > 0);
    QVERIFY(tool.count("select count(*) from tCateList where publicQueText <> ''") > 0);
    // The inner joins drop a question whose group or section is missing, so getting 400 again
    // shows that none of the 400 generated questions is orphaned.
    QCOMPARE(tool.count("select count(*) from tQue q join tCateList l on q.cateListId = l.cateListId "
                        "join tCate c on l.cateId = c.cateId"), 400);
    QVERIFY(tool.count("select count(*) from examOutline where length(id) = 7") > 0);
    QVERIFY(tool.count("select count(distinct H_type) from ytCate where faId <> 0") > 1);
    TestStore::shared()->closeDB();

    QCOMPARE(tool.run({"generate", "plain.db", "--questions", "50", "--plain"}), 0);
    QVERIFY(isPlainSqlite(folder.filePath("plain.db")));
}

// The installed tool has no source tree: it builds the sample and generated
// banks from what it carries, from any folder, and they hold what the
// sample folder's scripts and pictures make.
void TstBankTool::builtInSampleAnywhere()
{
    TempProgramFolder folder;
    OutsideTool outside(folder.path());
    QVERIFY(outside.isReady());
    if (!outside.sourcesHidden())
        qInfo("no mount namespace here: the source tree stays visible to the tool");
    QString err;
    QVERIFY2(outside.run({"create-sample", "data"}, &err) == 0 && err.isEmpty(), qPrintable(err));
    QVERIFY2(outside.run({"generate", "generated.db", "--questions", "60", "--plain"}, &err) == 0 && err.isEmpty(),
             qPrintable(err));

    // The reference banks are made with --source pointing at the scripts on disk; the ones above
    // had to come from the tool alone.
    const QString sources = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/sample-bank");
    BankToolRunner tool;
    QCOMPARE(tool.run({"create-sample", "from-sources", "--source", sources}), 0);
    QCOMPARE(tool.run({"generate", "from-sources.db", "--questions", "60", "--plain", "--source", sources}), 0);

    const QString key = ConfigFile::value("Data/DBKey");
    const QStringList sample = contentOf(folder.filePath("data/MedicalDB.db"), key);
    // Guards the comparison below: a failed open gives a single line, and a sample this small
    // would prove little.
    QVERIFY(sample.size() > 100);
    QCOMPARE(sample, contentOf(folder.filePath("from-sources/MedicalDB.db"), key));
    const QStringList generated = contentOf(folder.filePath("generated.db"), QString());
    QVERIFY(generated.size() > 100);
    QCOMPARE(generated, contentOf(folder.filePath("from-sources.db"), QString()));

    const QStringList pictures =
        QDir(sources + QStringLiteral("/images")).entryList({"*.png", "*.jpg", "*.gif", "*.bmp"}, QDir::Files, QDir::Name);
    QVERIFY(!pictures.isEmpty());
    // The source side is filtered by picture type, the target side is not, so a stray script or
    // other file among the copies fails the test.
    QCOMPARE(QDir(folder.filePath("data/images")).entryList(QDir::Files, QDir::Name), pictures);
    for (const QString& name : pictures) {
        const QString copy = folder.filePath("data/images/" + name);
        QVERIFY2(bytesOf(copy) == bytesOf(sources + QStringLiteral("/images/") + name), qPrintable(name));
        // A copy can inherit read-only permissions from where it was taken; the owner must still
        // be able to replace the picture.
        QVERIFY2(QFileInfo(copy).permissions() & QFileDevice::WriteOwner, qPrintable(name));
    }
}

// Sends one bank of 60 questions through the whole chain, plain to keyed to plain, and then rekeys
// the keyed file in place. Counting 60 again after the steps shows that the pages stayed readable,
// not just that a command returned 0.
void TstBankTool::encipherDecipherRekey()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    SqliteClass* store = TestStore::shared();
    QCOMPARE(tool.run({"generate", "plain.db", "--questions", "60", "--plain"}), 0);

    QCOMPARE(tool.run({"encipher", "plain.db", "keyed.db"}), 0);
    QVERIFY(!isPlainSqlite(folder.filePath("keyed.db")));
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("keyed.db")), 2);
    QCOMPARE(tool.count("select count(*) from tQue"), 60);
    store->closeDB();

    QCOMPARE(tool.run({"decipher", "keyed.db", "again.db"}), 0);
    QVERIFY(isPlainSqlite(folder.filePath("again.db")));
    QCOMPARE(store->openDB(folder.filePath("again.db"), QString(), 1), 2);
    QCOMPARE(tool.count("select count(*) from tQue"), 60);
    store->closeDB();

    // Rekey under another program folder's key.
    QVERIFY(BankToolRunner::writeKeyConfig(folder.filePath("other"), kOtherKey));
    QCOMPARE(tool.run({"rekey", "keyed.db", "--new-config", "other"}), 0);
    // Config.ini still holds the old key, so 0 here, instead of 2, shows that the file really
    // changed keys.
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("keyed.db")), 0);
    tool.out.clear();
    QCOMPARE(tool.run({"sql", folder.filePath("keyed.db"), "select count(*) from tQue", "--config", "other"}), 0);
    // The first output line holds the column title, so the count is on the second. value(1) gives
    // an empty string if the output is shorter, and the comparison fails without an invalid
    // access.
    QCOMPARE(tool.out.split('\n').value(1), QStringLiteral("60"));
    QVERIFY(!tool.out.contains(QStringLiteral("OtherBankKey")) && !tool.err.contains(QStringLiteral("OtherBankKey")));
}

void TstBankTool::statementAndErrors()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    QCOMPARE(tool.run({"generate", "b.db", "--questions", "20"}), 0);
    tool.out.clear();
    QCOMPARE(tool.run({"sql", "b.db", "select queTypeId, queTypeName from tQueType where queTypeId = 1"}), 0);
    const QStringList lines = tool.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("queTypeId\tqueTypeName"));
    QVERIFY(lines.value(1).startsWith(QStringLiteral("1\t")));
    // One title line and one row, since the condition selects a single type.
    QCOMPARE(lines.size(), 2);

    // Reading without the key, a missing file, a bad statement, a missing key.
    QCOMPARE(tool.run({"sql", "b.db", "select 1", "--plain"}), 1);
    QCOMPARE(tool.run({"sql", "nosuch.db", "select 1"}), 1);
    QCOMPARE(tool.run({"sql", "b.db", "select nosuch from tQue"}), 1);
    QCOMPARE(tool.run({"frobnicate"}), 2);
    // Emptying the key comes last because the earlier commands on b.db need it.
    QVERIFY(ConfigFile::setValue("Data/DBKey", QString()));
    tool.err.clear();
    QCOMPARE(tool.run({"create-sample", "data"}), 1);
    QVERIFY(tool.err.contains(QStringLiteral("DBKey")));
    QVERIFY(!QFile::exists(folder.filePath("data/MedicalDB.db")));
}

void TstBankTool::unfitInputIsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");     // what stands at the input path
    QTest::addColumn<QString>("reason");   // part of the error
    for (const char* command : {"encipher", "decipher", "rekey"})
        QTest::addRow("%s FIFO", command) << command << "fifo" << "not a regular file";
    QTest::newRow("decipher text") << "decipher" << "text" << "not a database";
    QTest::newRow("decipher plain") << "decipher" << "plain" << "plain SQLite";
    QTest::newRow("decipher truncated") << "decipher" << "truncated" << "damaged";
    QTest::newRow("decipher other key") << "decipher" << "otherkey" << "key does not fit";
    QTest::newRow("rekey plain") << "rekey" << "plain" << "plain SQLite";
    QTest::newRow("encipher WAL") << "encipher" << "wal" << "WAL";
    QTest::newRow("encipher enciphered") << "encipher" << "keyed" << "enciphered";
}

// Refused at once with the user's file and the reason: never a hang on a
// pipe, never "wrong key" for a file that is something else, never the
// name of a working copy.
void TstBankTool::unfitInputIsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TempProgramFolder folder;
    BankToolRunner tool;
    const QString input = folder.filePath(QStringLiteral("in.db"));
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading blocks until a writer appears, and none does here. The tool
        // must look at the kind of file before it opens it.
        QCOMPARE(mkfifo(QFile::encodeName(input).constData(), 0600), 0);
    } else if (kind == QLatin1String("text")) {
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("just some text\n").repeated(200));
    } else if (kind == QLatin1String("plain") || kind == QLatin1String("wal")) {
        QCOMPARE(tool.run({"generate", "in.db", "--questions", "5", "--plain"}), 0);
        if (kind == QLatin1String("wal")) {
            {
                // The connection object and its query must be gone before removeDatabase(), hence
                // the inner block.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
                db.setDatabaseName(input);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("wal"));
        }
    } else {
        // Covers "keyed", "truncated" and "otherkey". The bank is made under the current key
        // first, and the two branches below then spoil the file or the configuration.
        QCOMPARE(tool.run({"generate", "in.db", "--questions", "5"}), 0);
        if (kind == QLatin1String("truncated")) {
            QFile f(input);
            // SQLite pages are at least 512 bytes, so cutting 100 bytes leaves an incomplete last
            // page.
            QVERIFY(f.resize(f.size() - 100));
        } else if (kind == QLatin1String("otherkey")) {
            QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), kOtherKey));
        }
    }
    QVERIFY(BankToolRunner::writeKeyConfig(folder.filePath("other"), kOtherKey));

    tool.err.clear();
    const QStringList args = command == QLatin1String("rekey") ? QStringList{command, "in.db", "--new-config", "other"}
                                                               : QStringList{command, "in.db", "out.db"};
    QVERIFY(tool.run(args) != 0);
    QVERIFY2(tool.err.contains(QStringLiteral("in.db")) && tool.err.contains(reason), qPrintable(tool.err));
    QVERIFY2(!tool.err.contains(QStringLiteral(".building")), qPrintable(tool.err));
    QVERIFY(!QFile::exists(folder.filePath("out.db")));
    QVERIFY(!QFile::exists(folder.filePath("in.db.building")));
}

void TstBankTool::rekeyFollowsALink()
{
    TempProgramFolder folder;
    BankToolRunner tool;
    QVERIFY(QDir().mkpath(folder.filePath("banks")));
    QCOMPARE(tool.run({"generate", "banks/real.db", "--questions", "5"}), 0);
    QVERIFY(QFile::link(folder.filePath("banks/real.db"), folder.filePath("link.db")));
    QVERIFY(BankToolRunner::writeKeyConfig(folder.filePath("other"), kOtherKey));

    QCOMPARE(tool.run({"rekey", "link.db", "--new-config", "other"}), 0);
    // Rekeying must replace the file the link points to; writing over the link itself would leave
    // the real bank under the old key.
    QVERIFY(QFileInfo(folder.filePath("link.db")).isSymLink());
    // The bank behind the link is under the new key, the old key no longer fits.
    QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath("banks/real.db")), 0);
    TestStore::shared()->closeDB();
    tool.out.clear();
    QCOMPARE(tool.run({"sql", folder.filePath("banks/real.db"), "select count(*) from tQue", "--config", "other"}), 0);
    QCOMPARE(tool.out.split('\n').value(1), QStringLiteral("5"));
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstBankTool)
#include "tst_banktool.moc"
