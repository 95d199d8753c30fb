/*
 * Checks how the program folder is chosen between the folder of the executable and a per-user
 * folder, and how the user folder is filled from installed defaults. Before each test init() makes
 * a new temporary root and works out the defaults and user paths without creating them, so a test
 * builds just the starting state it needs. The data functions describe those states row by row.
 * Tests that change permissions or environment variables put them back before comparing, because a
 * failed comparison leaves the test function at once.
 */
#include <QtTest>

#include "AtomicFile.h"
#include "ProgramFolder.h"
#include "ProgramFolderLayout.h"

#include <unistd.h>

// Which folder is the program folder, and laying a user's folder out from
// the installed defaults.
class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void decision_data();
    void decision();
    void userFolderFollowsXdgDataHome_data();
    void userFolderFollowsXdgDataHome();
    void firstStartLaysOut();
    void laterStartsKeepTheUsersFiles();
    void cutShortStartIsFinished_data();
    void cutShortStartIsFinished();
    void missingDefaultsLayNothingOut();

private:
    static void write(const QString& path, const QByteArray& data);
    static QByteArray read(const QString& path);
    // An installed tree: <root>/lib/kestrova and <root>/share/kestrova with
    // Config.ini and data/MedicalDB.db.
    void makeDefaults();

    // Owns the temporary tree; resetting the pointer deletes the previous test's files.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_defaults;
    QString m_user;
};

// Creates missing parent folders and replaces earlier content; the data is flushed when f closes
// at the end of the scope. A failed QVERIFY returns from this helper only, so the calling test is
// marked as failed but still runs on.
void TestProgramFolder::write(const QString& path, const QByteArray& data)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray TestProgramFolder::read(const QString& path)
{
    QFile f(path);
    // The marker keeps an unreadable file apart from an empty one, so a comparison with expected
    // content shows which of the two happened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Qt Test calls this before each test function, and again for each data row, so rows do not see
// one another's files.
void TestProgramFolder::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_defaults = m_dir->filePath(QStringLiteral("usr/share/kestrova"));
    m_user = m_dir->filePath(QStringLiteral("home/.local/share/kestrova"));
}

void TestProgramFolder::makeDefaults()
{
    write(m_defaults + QStringLiteral("/Config.ini"), "[Data]\nDBKey=k\n");
    write(m_defaults + QStringLiteral("/data/MedicalDB.db"), "sample bank");
    // A file one folder deeper shows that the copy descends into subfolders.
    write(m_defaults + QStringLiteral("/data/images/a.png"), "png");
}

// Together the rows describe the choice: the executable's folder is kept when it is writable and
// either holds Config.ini or has no installed defaults to copy. The read-only rows and the plain
// installed row go to the user folder.
void TestProgramFolder::decision_data()
{
    QTest::addColumn<bool>("configBeside");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("user");

    QTest::newRow("portable") << true << false << false << false;
    // Config.ini beside the program wins over installed defaults as long as the folder can be
    // written to.
    QTest::newRow("portable beside installed defaults") << true << true << false << false;
    QTest::newRow("installed") << false << true << false << true;
    QTest::newRow("installed, read-only") << false << true << true << true;
    QTest::newRow("read-only copy with Config.ini") << true << false << true << true;
    QTest::newRow("build tree not laid out yet") << false << false << false << false;
}

void TestProgramFolder::decision()
{
    QFETCH(bool, configBeside);
    QFETCH(bool, defaults);
    QFETCH(bool, readOnly);
    QFETCH(bool, user);
    if (readOnly && ::geteuid() == 0)
        QSKIP("every folder is writable for root");

    const QString program = m_dir->filePath(QStringLiteral("usr/lib/kestrova"));
    QVERIFY(QDir().mkpath(program));
    if (configBeside)
        write(program + QStringLiteral("/Config.ini"), "[AppModel]\n");
    if (defaults)
        makeDefaults();
    // The defaults path follows from the program path alone, usr/lib/kestrova giving
    // usr/share/kestrova, so this holds in rows where the defaults do not exist too.
    QCOMPARE(ProgramFolder::defaultsFor(program), m_defaults);
    // This has to come after the files are written, since nothing can be created in the folder
    // afterwards. The execute bit stays so that Config.ini inside can still be reached.
    if (readOnly)
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const QString chosen = ProgramFolder::resolve(program, m_user);
    // Write permission returns before the comparison; otherwise a failing row would leave a folder
    // whose content the temporary directory could not remove.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(chosen, user ? m_user : program);
}

void TestProgramFolder::userFolderFollowsXdgDataHome_data()
{
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("expected");  // relative to HOME when not absolute
    // A null string stands for an unset variable, which the test tells apart with isNull().
    QTest::newRow("unset") << QString() << ".local/share/kestrova";
    QTest::newRow("absolute") << "/srv/data" << "/srv/data/kestrova";
    QTest::newRow("relative is ignored") << "data" << ".local/share/kestrova";
}

void TestProgramFolder::userFolderFollowsXdgDataHome()
{
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    // qgetenv() gives an empty value both for an unset and for an empty variable, so whether it
    // was set has to be remembered separately to restore it exactly.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString home = m_dir->filePath(QStringLiteral("home"));
    qputenv("HOME", home.toLocal8Bit());
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg.toLocal8Bit());
    // The result is taken while the changed environment is in force and compared only after HOME
    // and XDG_DATA_HOME are restored, so a failure cannot leak them into later tests.
    const QString folder = ProgramFolder::userFolder();
    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_DATA_HOME", oldXdg);
    else
        qunsetenv("XDG_DATA_HOME");
    // An expected "/srv/data/kestrova" is compared as it stands, while ".local/share/kestrova" is
    // first joined to the temporary home.
    QCOMPARE(folder, QDir::isAbsolutePath(expected) ? expected : home + QLatin1Char('/') + expected);
}

void TestProgramFolder::firstStartLaysOut()
{
    makeDefaults();
    QString why;
    QVERIFY2(ProgramFolderLayout::layOut(m_user, m_defaults, &why), qPrintable(why));
    QCOMPARE(read(m_user + QStringLiteral("/Config.ini")), QByteArray("[Data]\nDBKey=k\n"));
    QCOMPARE(read(m_user + QStringLiteral("/data/MedicalDB.db")), QByteArray("sample bank"));
    QCOMPARE(read(m_user + QStringLiteral("/data/images/a.png")), QByteArray("png"));
    // Covers owner, group and other bits, leaving out the separate user bits that Qt adds on Unix.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The copies are private to the owner: 0600 for Config.ini here and 0700 for the folder below,
    // whatever the defaults' own permissions are.
    QCOMPARE(QFile::permissions(m_user + QStringLiteral("/Config.ini")) & all, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QFile::permissions(m_user) & all, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(QFileInfo(m_user + QStringLiteral("/data/MedicalDB.db")).isWritable());
    // Nothing of the layout's own is left behind.
    QCOMPARE(QDir(m_user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Config.ini", "data"}));
}

void TestProgramFolder::laterStartsKeepTheUsersFiles()
{
    makeDefaults();
    QVERIFY(ProgramFolderLayout::layOut(m_user, m_defaults));
    write(m_user + QStringLiteral("/Config.ini"), "[Data]\nDBKey=k\n[AppModel]\nmodel=0\n");
    write(m_user + QStringLiteral("/data/MedicalDB.db"), "answers");
    // The default bank changes as well, so a second layout that copied again would show up as
    // "newer sample" in place of the user's "answers".
    write(m_defaults + QStringLiteral("/data/MedicalDB.db"), "newer sample");
    QVERIFY(ProgramFolderLayout::layOut(m_user, m_defaults));
    QCOMPARE(read(m_user + QStringLiteral("/Config.ini")), QByteArray("[Data]\nDBKey=k\n[AppModel]\nmodel=0\n"));
    QCOMPARE(read(m_user + QStringLiteral("/data/MedicalDB.db")), QByteArray("answers"));
}

// What a start cut short can leave, and what the next start makes of it.
void TestProgramFolder::cutShortStartIsFinished_data()
{
    // Files found at the start, as path=content items separated by semicolons, with paths relative
    // to the user folder. An empty string leaves the folder empty.
    QTest::addColumn<QString>("left");
    QTest::addColumn<QByteArray>("bank");  // data/MedicalDB.db afterwards
    QTest::newRow("empty folder") << "" << QByteArray("sample bank");
    // The partial copy is not resumed or used: "sam" in the working folder must end as the full
    // "sample bank" under data.
    QTest::newRow("half copied data") << ".data.layout/MedicalDB.db=sam" << QByteArray("sample bank");
    // A data folder already in place counts as the user's own and is kept; only the missing
    // Config.ini is added.
    QTest::newRow("data in place, no Config.ini") << "data/MedicalDB.db=answers" << QByteArray("answers");
    QTest::newRow("Config.ini temporary") << "data/MedicalDB.db=answers;" + AtomicFile::temporaryPrefix()
            + "Config.ini.abc123=[Da" << QByteArray("answers");
}

void TestProgramFolder::cutShortStartIsFinished()
{
    QFETCH(QString, left);
    QFETCH(QByteArray, bank);
    makeDefaults();
    QVERIFY(QDir().mkpath(m_user));
    // For "data/MedicalDB.db=answers" the first section is the path and the rest is the content.
    // Taking everything from section 1 onwards keeps further equals signs in the content.
    for (const QString& item : left.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        write(m_user + QLatin1Char('/') + item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1).toUtf8());

    QString why;
    QVERIFY2(ProgramFolderLayout::layOut(m_user, m_defaults, &why), qPrintable(why));
    QCOMPARE(read(m_user + QStringLiteral("/data/MedicalDB.db")), bank);
    QCOMPARE(read(m_user + QStringLiteral("/Config.ini")), QByteArray("[Data]\nDBKey=k\n"));
    // The listing includes hidden entries, so a leftover working folder or temporary Config.ini
    // would make it differ.
    QCOMPARE(QDir(m_user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Config.ini", "data"}));
}

void TestProgramFolder::missingDefaultsLayNothingOut()
{
    QString why;
    QVERIFY(!ProgramFolderLayout::layOut(m_user, m_defaults, &why));
    // The message has to name the defaults folder that was looked for.
    QVERIFY(why.contains(m_defaults));
    // A failed layout must leave neither Config.ini nor data, as either would look like a user's
    // own file to a later start.
    QVERIFY(!QFileInfo::exists(m_user + QStringLiteral("/Config.ini")));
    QVERIFY(!QFileInfo::exists(m_user + QStringLiteral("/data")));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
