/*
 * Builds small zip archives in memory, stores them as package.zip in a fresh work folder and
 * checks that extraction to "out" yields either the whole tree or nothing at all. A refused
 * archive is judged by its error kind and by what is left in the work folder and, for hostile
 * names, in a second folder outside it. init renews the work folder before each row, while the
 * outside folder lives as long as the test object and must still be empty each time.
 */
#include <QtTest>

#include "ArchiveExtractor.h"
#include "FileFaults.h"
#include "ZipFixture.h"

using Error = ArchiveExtractor::Error;
Q_DECLARE_METATYPE(ArchiveExtractor::Error)

class TestArchiveExtractor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void extractsPlainFilesAndFolders();
    void refusesHostileArchives_data();
    void refusesHostileArchives();
    void refusesDamagedArchives_data();
    void refusesDamagedArchives();
    void targetMustBeEmpty();
    void writeFailureLeavesNothing();
    void nameCheck_data();
    void nameCheck();

private:
    // Everything in `folder` except the archive itself.
    static QStringList leftovers(const QString& folder);
    // Usable only once init has set m_dir.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The work folder sits in a root of its own, so that "<work>/../x" is
    // private to this test and not a name shared under the system's /tmp.
    QTemporaryDir m_root;
    // Declared after m_root so that it is destroyed first, while its parent folder still exists.
    // Resetting it deletes the previous row's folder with its contents.
    QScopedPointer<QTemporaryDir> m_dir;
    QTemporaryDir m_outside;
};

void TestArchiveExtractor::init()
{
    m_dir.reset(new QTemporaryDir(m_root.filePath(QStringLiteral("work-XXXXXX"))));
    QVERIFY(m_dir->isValid());
    // If an earlier row had written outside its target, the check for stray files would be wrong
    // for every row after it, so this stops the test at once.
    QVERIFY(QDir(m_outside.path()).isEmpty());
}

QStringList TestArchiveExtractor::leftovers(const QString& folder)
{
    // By default entryList leaves out dot files, and on Unix it lists fifos and broken links only
    // with QDir::System. Without these flags such leftovers would go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("package.zip"));
    return names;
}

void TestArchiveExtractor::extractsPlainFilesAndFolders()
{
    ZipFixture zip;
    zip.addFolder(QStringLiteral("images/"));
    // The mode is a regular file that everyone may read, write and execute, so the check below can
    // tell whether these bits reach the disk.
    zip.addFile(QStringLiteral("images/a.png"), "png bytes", 0100777);
    zip.addFile(QStringLiteral("readme.txt"), "读我");
    // The archive has no entries for a/ and a/b/, so the extractor has to create both folders
    // itself.
    zip.addFile(QStringLiteral("a/b/x.txt"), QByteArray(200000, 'x'));
    zip.addFile(QStringLiteral(".hidden"), "");
    QVERIFY(zip.write(path("package.zip")));

    ArchiveExtractor extractor;
    QVERIFY2(extractor.extract(path("package.zip"), path("out")), qPrintable(extractor.errorText()));
    QCOMPARE(extractor.error(), Error::None);
    // Entries are listed in archive order, and folders keep their trailing slash.
    QCOMPARE(extractor.entries(), (QStringList{"images/", "images/a.png", "readme.txt", "a/b/x.txt", ".hidden"}));

    QFile a(path("out/images/a.png"));
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("png bytes"));
    QCOMPARE(QFileInfo(path("out/a/b/x.txt")).size(), qint64(200000));
    QVERIFY(QFileInfo::exists(path("out/.hidden")));
    // The archive's mode bits are not taken over.
    QVERIFY(!(QFile::permissions(path("out/images/a.png")) & (QFile::ExeOwner | QFile::WriteOther)));
    // The staging folder has taken the target's name: nothing else is left.
    QCOMPARE(leftovers(m_dir->path()), QStringList{"out"});
}

void TestArchiveExtractor::refusesHostileArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<Error>("error");

    const qint64 noCap = ArchiveExtractor::defaultSizeLimit();
    // QtTest calls a _data function before init, so the rows can build on m_outside but not on the
    // work folder of the row to come.
    const QByteArray outside = QFile::encodeName(m_outside.path());
    // Puts a harmless entry in front of the bad one, so a row also shows that files from before
    // the refusal do not stay behind.
    auto one = [](const QString& name) {
        ZipFixture zip;
        zip.addFile(QStringLiteral("first.txt"), "fine");
        zip.addFile(name, "bad");
        return zip.bytes();
    };
    QTest::newRow("parent part") << one("../x") << noCap << Error::UnsafeEntry;
    // One step down and two up ends beside the target folder, although the name starts like an
    // inner path.
    QTest::newRow("parent part inside") << one("a/../../x") << noCap << Error::UnsafeEntry;
    QTest::newRow("absolute") << one(m_outside.path() + "/abs") << noCap << Error::UnsafeEntry;
    // Backslashes separate folders on Windows, so the name must be refused although it holds no
    // forward slash.
    QTest::newRow("backslashes") << one("a\\..\\..\\x") << noCap << Error::UnsafeEntry;
    QTest::newRow("dot part") << one("./x") << noCap << Error::UnsafeEntry;
    QTest::newRow("empty part") << one("a//x") << noCap << Error::UnsafeEntry;
    QTest::newRow("drive letter") << one("C:/x") << noCap << Error::UnsafeEntry;
    {
        ZipFixture zip;
        zip.addSymlink(QStringLiteral("link"), outside);
        QTest::newRow("symlink") << zip.bytes() << noCap << Error::UnsafeEntry;
        // The fixture still holds the link, so this second archive has both entries. Following the
        // link would put x into m_outside, which the test checks afterwards.
        zip.addFile(QStringLiteral("link/x"), "written through the link");
        QTest::newRow("symlink then write through") << zip.bytes() << noCap << Error::UnsafeEntry;
    }
    {
        ZipFixture zip;
        // The mode marks the entry as a named pipe, which is neither a file nor a folder.
        zip.addFile(QStringLiteral("fifo"), "", 010644);
        QTest::newRow("fifo") << zip.bytes() << noCap << Error::UnsafeEntry;
    }
    {
        ZipFixture zip;
        zip.addFile(QStringLiteral("x"), "one");
        zip.addFile(QStringLiteral("x"), "two");
        QTest::newRow("named twice") << zip.bytes() << noCap << Error::UnsafeEntry;
    }
    {
        ZipFixture zip;
        // Each file is below the limit of 1000 bytes, but together they make 1200. The cap
        // therefore has to count the sum of all entries.
        zip.addFile(QStringLiteral("small"), QByteArray(600, 's'));
        zip.addFile(QStringLiteral("big"), QByteArray(600, 'b'));
        QTest::newRow("over the cap") << zip.bytes() << qint64(1000) << Error::TooLarge;
    }
}

void TestArchiveExtractor::refusesHostileArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, sizeLimit);
    QFETCH(Error, error);
    // An empty array would mean that the fixture failed, and the extractor would then refuse it
    // for the wrong reason.
    QVERIFY(!archive.isEmpty());
    QFile f(path("package.zip"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();

    ArchiveExtractor extractor(sizeLimit);
    QVERIFY(!extractor.extract(path("package.zip"), path("out")));
    QCOMPARE(extractor.error(), error);
    QVERIFY(!extractor.errorText().isEmpty());
    QVERIFY(extractor.entries().isEmpty());
    // Not even the harmless first entry is left, and nothing reached outside.
    QCOMPARE(leftovers(m_dir->path()), QStringList());
    QCOMPARE(leftovers(m_outside.path()), QStringList());
    // Looks one level above the work folder, which leftovers() does not cover.
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(m_dir->path() + "/../x")));
}

void TestArchiveExtractor::refusesDamagedArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<Error>("error");

    ZipFixture zip;
    zip.addFile(QStringLiteral("a.txt"), QByteArray(4000, 'a'));
    zip.addFile(QStringLiteral("b.txt"), "b");
    const QByteArray good = zip.bytes();
    QTest::newRow("empty file") << QByteArray() << Error::NotAnArchive;
    QTest::newRow("not a zip") << QByteArray("<html>404 Not Found</html>") << Error::NotAnArchive;
    // A zip keeps its directory at the end, so the first half cannot even be opened and counts as
    // no archive.
    QTest::newRow("truncated") << good.left(good.size() / 2) << Error::NotAnArchive;
    // A byte of the first entry's data changed: its check sum fails.
    QByteArray flipped = good;
    // The first "a.txt" is the name in the entry's local header. Skipping its 5 characters and 10
    // bytes more lands in the entry's data, and the XOR is sure to change that byte. The directory
    // at the end stays intact, so the archive opens and fails only on reading.
    const int at = flipped.indexOf("a.txt") + 5 + 10;
    flipped[at] = char(flipped.at(at) ^ 0x55);
    QTest::newRow("damaged entry") << flipped << Error::ReadFailed;
}

void TestArchiveExtractor::refusesDamagedArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(Error, error);
    QFile f(path("package.zip"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();

    ArchiveExtractor extractor;
    QVERIFY(!extractor.extract(path("package.zip"), path("out")));
    QCOMPARE(extractor.error(), error);
    QCOMPARE(leftovers(m_dir->path()), QStringList());

    // The same extractor is used again after a failure. A missing file gives the same error as one
    // that is not a zip.
    QVERIFY(!extractor.extract(path("missing.zip"), path("out")));
    QCOMPARE(extractor.error(), Error::NotAnArchive);
}

void TestArchiveExtractor::targetMustBeEmpty()
{
    ZipFixture zip;
    zip.addFile(QStringLiteral("a.txt"), "new");
    QVERIFY(zip.write(path("package.zip")));
    QVERIFY(QDir().mkpath(path("out")));
    QFile old(path("out/old.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();

    ArchiveExtractor extractor;
    QVERIFY(!extractor.extract(path("package.zip"), path("out")));
    QCOMPARE(extractor.error(), Error::TargetExists);
    QCOMPARE(leftovers(path("out")), QStringList{"old.txt"});

    // With the old file gone, the folder itself still exists. An empty target is accepted, and the
    // same extractor succeeds after its earlier refusal.
    QVERIFY(QFile::remove(path("out/old.txt")));
    QVERIFY(extractor.extract(path("package.zip"), path("out")));
    QCOMPARE(leftovers(path("out")), QStringList{"a.txt"});
}

void TestArchiveExtractor::writeFailureLeavesNothing()
{
    ZipFixture zip;
    zip.addFile(QStringLiteral("a.txt"), "a");
    zip.addFile(QStringLiteral("full/b.txt"), "b");
    QVERIFY(zip.write(path("package.zip")));

    // The fault lasts as long as this object, so it must be created before extract(). It matches
    // the end of the path, since files may be written under a staging folder whose name the test
    // does not know. a.txt comes first and is written normally, which gives the cleanup something
    // to remove.
    FileFaults::Scope diskFull([](FileFaults::Step step, const QString& p) {
        return step == FileFaults::Step::Write && p.endsWith(QLatin1String("b.txt"));
    });
    ArchiveExtractor extractor;
    QVERIFY(!extractor.extract(path("package.zip"), path("out")));
    QCOMPARE(extractor.error(), Error::WriteFailed);
    QCOMPARE(leftovers(m_dir->path()), QStringList());
}

void TestArchiveExtractor::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("file") << "a.txt" << true;
    QTest::newRow("nested") << "a/b/c.txt" << true;
    QTest::newRow("folder") << "a/b/" << true;
    // Two dots are refused only when they make up a whole part of the path, not inside a longer
    // name.
    QTest::newRow("dots inside a name") << "v1.001..zip" << true;
    QTest::newRow("chinese") << "题库/说明.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("root") << "/" << false;
    QTest::newRow("dot dot at end") << "a/.." << false;
    QTest::newRow("dot folder") << "./" << false;
}

void TestArchiveExtractor::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // nameProblem() returns a description of what is wrong, so an empty text means the name is
    // accepted.
    QCOMPARE(ArchiveExtractor::nameProblem(name).isEmpty(), accepted);
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestArchiveExtractor)
#include "tst_archiveextractor.moc"
