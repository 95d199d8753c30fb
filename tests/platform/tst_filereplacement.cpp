/*
 * Checks how files and folder trees are replaced, copied and removed when links, injected faults
 * or a full disk get in the way. Each test works in a fresh folder, and a second folder outside it
 * holds keep.txt, which links point to: if that file changes, a link was followed. Results are
 * judged by the returned bool together with a listing of what is on disk, so a temporary left
 * behind fails a test even when the contents are right. The last test mounts a tiny real file
 * system instead of injecting a fault.
 */
#include <QtTest>

#include "ArchiveExtractor.h"
#include "AtomicFile.h"
#include "ChineseLocale.h"
#include "FileFaults.h"
#include "FolderTree.h"
#include "ZipFixture.h"

#include <QDirIterator>
#include <QScopeGuard>

#include <sys/mount.h>

using Step = FileFaults::Step;
Q_DECLARE_METATYPE(FileFaults::Step)

// Atomic replacement of single files and symlink-safe removal and copying of
// folder trees.
class TestFileReplacement : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so no row sees files from
    // the one before.
    void init();
    void replacementKeepsModeAndLeavesNoTemporary();
    void failedReplacementKeepsOldFile_data();
    void failedReplacementKeepsOldFile();
    void linkTargetIsReplacedNotWrittenThrough();
    void copyStreamsPlainFilesOnly();
    void removeNeverFollowsLinks();
    void removeReportsWhatIsLeft();
    void copySkipsLinks();
    void copyRefusesLinkOrNestedTarget();
    void realFullDiskGivesItsNumber_data();
    void realFullDiskGivesItsNumber();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // QVERIFY and QCOMPARE return only from the function they stand in: a failure in here marks
    // the test as failed, but the caller carries on.
    static void put(const QString& file, const QByteArray& data);
    static QByteArray content(const QString& file);
    static QStringList names(const QString& folder);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<QTemporaryDir> m_outside;
};

void TestFileReplacement::init()
{
    m_dir.reset(new QTemporaryDir);
    m_outside.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid() && m_outside->isValid());
    put(m_outside->filePath("keep.txt"), "outside");
}

void TestFileReplacement::put(const QString& file, const QByteArray& data)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), qint64(data.size()));
}

// A file that cannot be opened gives "<missing>" rather than empty bytes, so a lost file is not
// mistaken for an empty one.
QByteArray TestFileReplacement::content(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList TestFileReplacement::names(const QString& folder)
{
    // Hidden is needed to see names that start with a dot, and System to see links whose target is
    // gone. The sort is case-sensitive, which puts "UpdateTarnel" before "fresh.txt" in the
    // expected lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

void TestFileReplacement::replacementKeepsModeAndLeavesNoTemporary()
{
    const QString program = path("Kestrova");
    put(program, "old");
    QVERIFY(QFile::setPermissions(program, AtomicFile::executableMode()));
    // No mode is passed, yet the file must stay executable: for an existing target the mode on
    // disk wins over the default.
    QVERIFY(AtomicFile::write(program, "new program"));
    QCOMPARE(content(program), QByteArray("new program"));
    QCOMPARE(QFile::permissions(program) & AtomicFile::executableMode(), AtomicFile::executableMode());

    // A new file takes the mode asked for.
    QVERIFY(AtomicFile::write(path("fresh.txt"), "x"));
    QCOMPARE(QFile::permissions(path("fresh.txt")) & AtomicFile::executableMode(), AtomicFile::regularMode());
    QVERIFY(AtomicFile::write(path("UpdateTarnel"), "y", AtomicFile::executableMode()));
    QVERIFY(QFileInfo(path("UpdateTarnel")).isExecutable());
    QCOMPARE(names(m_dir->path()), (QStringList{"Kestrova", "UpdateTarnel", "fresh.txt"}));
}

void TestFileReplacement::failedReplacementKeepsOldFile_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("cannot create") << Step::CreateFile;
    QTest::newRow("disk full") << Step::Write;
    QTest::newRow("rename refused") << Step::Rename;
}

void TestFileReplacement::failedReplacementKeepsOldFile()
{
    QFETCH(Step, step);
    const QString target = path("Config.dat");
    put(target, "old content");
    // The fault answers for the chosen step on any path and lasts until the end of the function,
    // so it covers both the write and the copy. put uses QFile directly, which is why source.bin
    // can still be created in between.
    FileFaults::Scope fault([step](Step s, const QString&) { return s == step; });
    QVERIFY(!AtomicFile::write(target, "new content"));
    put(path("source.bin"), "copied content");
    QVERIFY(!AtomicFile::copy(path("source.bin"), target));
    QCOMPARE(content(target), QByteArray("old content"));
    // Exactly the two files made by the test may be left; a half-written temporary would appear as
    // a third name.
    QCOMPARE(names(m_dir->path()), (QStringList{"Config.dat", "source.bin"}));
}

void TestFileReplacement::linkTargetIsReplacedNotWrittenThrough()
{
    const QString link = path("linked.txt");
    QVERIFY(QFile::link(m_outside->filePath("keep.txt"), link));
    QVERIFY(AtomicFile::write(link, "replaced"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(content(link), QByteArray("replaced"));
    QCOMPARE(content(m_outside->filePath("keep.txt")), QByteArray("outside"));
}

void TestFileReplacement::copyStreamsPlainFilesOnly()
{
    QByteArray big(300000, '\0');
    // Neighbouring bytes differ, so lost or shifted data shows up: index 36 gives 252, and index
    // 37 gives 259, which wraps to 3.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    put(path("big.bin"), big);
    QVERIFY(AtomicFile::copy(path("big.bin"), path("copy.bin")));
    QCOMPARE(content(path("copy.bin")), big);

    QVERIFY(QFile::link(m_outside->filePath("keep.txt"), path("link")));
    // A link is refused as a source even though it points to a readable file. Neither this refusal
    // nor the one for a missing source may leave a target behind.
    QVERIFY(!AtomicFile::copy(path("link"), path("from-link")));
    QVERIFY(!AtomicFile::copy(path("missing"), path("from-missing")));
    QVERIFY(!QFileInfo::exists(path("from-link")) && !QFileInfo::exists(path("from-missing")));
}

void TestFileReplacement::removeNeverFollowsLinks()
{
    const QString tree = path("update");
    put(tree + "/a.txt", "a");
    put(tree + "/.hidden", "h");
    put(tree + "/sub/deeper/b.txt", "b");
    // Three kinds of link are planted: one to a folder outside, one to a file outside and one to
    // nothing. Entering the first would delete keep.txt, and a check that follows links would take
    // the last for absent and leave the tree non-empty.
    QVERIFY(QFile::link(m_outside->path(), tree + "/sub/folder-link"));
    QVERIFY(QFile::link(m_outside->filePath("keep.txt"), tree + "/file-link"));
    QVERIFY(QFile::link(tree + "/nowhere", tree + "/dangling"));

    QVERIFY(FolderTree::remove(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QCOMPARE(names(m_outside->path()), QStringList{"keep.txt"});
    QCOMPARE(content(m_outside->filePath("keep.txt")), QByteArray("outside"));

    // The path itself a link: only the link goes.
    QVERIFY(QFile::link(m_outside->path(), path("top-link")));
    QVERIFY(FolderTree::remove(path("top-link")));
    QVERIFY(!QFileInfo(path("top-link")).isSymLink());
    QCOMPARE(names(m_outside->path()), QStringList{"keep.txt"});
    // A path that does not exist counts as removed.
    QVERIFY(FolderTree::remove(path("missing")));
}

void TestFileReplacement::removeReportsWhatIsLeft()
{
    const QString tree = path("update");
    put(tree + "/locked.txt", "l");
    put(tree + "/free.txt", "f");
    // Only locked.txt refuses to go. The removal must carry on past it, so free.txt disappears,
    // and still return false because the folder is not empty.
    FileFaults::Scope locked([](Step step, const QString& p) {
        return step == Step::Remove && p.endsWith(QLatin1String("locked.txt"));
    });
    QVERIFY(!FolderTree::remove(tree));
    QCOMPARE(names(tree), QStringList{"locked.txt"});
}

void TestFileReplacement::copySkipsLinks()
{
    const QString source = path("source");
    put(source + "/a.txt", "new a");
    put(source + "/sub/b.txt", "b");
    QVERIFY(QFile::setPermissions(source + "/sub/b.txt", AtomicFile::executableMode()));
    QVERIFY(QFile::link(m_outside->path(), source + "/folder-link"));
    QVERIFY(QFile::link(m_outside->filePath("keep.txt"), source + "/file-link"));
    const QString target = path("target");
    put(target + "/a.txt", "old a");

    // With false as the third argument a file already in the target is kept, and the call still
    // succeeds. The next call leaves the argument out, and the default overwrites.
    QVERIFY(FolderTree::copy(source, target, false));
    QCOMPARE(content(target + "/a.txt"), QByteArray("old a"));
    QVERIFY(FolderTree::copy(source, target));
    QCOMPARE(content(target + "/a.txt"), QByteArray("new a"));
    QCOMPARE(content(target + "/sub/b.txt"), QByteArray("b"));
    QVERIFY(QFileInfo(target + "/sub/b.txt").isExecutable());
    // Both links in the source are left out without making the copy fail.
    QCOMPARE(names(target), (QStringList{"a.txt", "sub"}));

    // A link in the target is replaced, never written through.
    QVERIFY(QFile::remove(target + "/a.txt"));
    QVERIFY(QFile::link(m_outside->filePath("keep.txt"), target + "/a.txt"));
    QVERIFY(FolderTree::copy(source, target));
    QVERIFY(!QFileInfo(target + "/a.txt").isSymLink());
    QCOMPARE(content(m_outside->filePath("keep.txt")), QByteArray("outside"));
}

void TestFileReplacement::copyRefusesLinkOrNestedTarget()
{
    put(path("source/a.txt"), "a");
    QVERIFY(QFile::link(m_outside->path(), path("target-link")));
    // Copying into the link would put a.txt in the outside folder, so the names there must not
    // change.
    QVERIFY(!FolderTree::copy(path("source"), path("target-link")));
    QCOMPARE(names(m_outside->path()), QStringList{"keep.txt"});

    QVERIFY(QFile::link(path("source"), path("source-link")));
    QVERIFY(!FolderTree::copy(path("source-link"), path("target")));
    // A target inside the source would become part of the tree being copied. It is refused before
    // the inner folder is created.
    QVERIFY(!FolderTree::copy(path("source"), path("source/inner")));
    QVERIFY(!QFileInfo::exists(path("source/inner")));
}

void TestFileReplacement::realFullDiskGivesItsNumber_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("file written") << "write";
    QTest::newRow("file copied") << "copy";
    QTest::newRow("folder copied") << "folder";
    QTest::newRow("archive unpacked") << "unpack";
}

// On a disk that really fills up, each helper gives the system's number for
// it, ENOSPC, while the system words it in Chinese; and leaves no file
// behind to hold the room.
void TestFileReplacement::realFullDiskGivesItsNumber()
{
    QFETCH(QString, what);
    const QString disk = path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    // The disk holds 64 KiB and the data below is 1 MiB, sixteen times as much, so the write is
    // sure to run out of room.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small disk cannot be mounted here (needs root)");
    // Runs on every way out, including a failed check, and before the temporary folder that holds
    // the mount point is deleted. MNT_DETACH lets the unmount succeed even while something on the
    // disk is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    ChineseLocale chinese;
    QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");

    const QByteArray big(1 << 20, 'x');
    const QString target = QDir(disk).filePath(QStringLiteral("target"));
    SystemError why;
    bool done = true;
    if (what == QLatin1String("write")) {
        done = AtomicFile::write(target, big, AtomicFile::regularMode(), &why);
    } else if (what == QLatin1String("copy")) {
        // The source lies outside the small disk, so only the target side can fill up.
        put(path(QStringLiteral("big")), big);
        done = AtomicFile::copy(path(QStringLiteral("big")), target, AtomicFile::regularMode(), &why);
    } else if (what == QLatin1String("folder")) {
        put(path(QStringLiteral("tree/big")), big);
        done = FolderTree::copy(path(QStringLiteral("tree")), target, true, &why);
    } else {
        ZipFixture zip;
        zip.addFile(QStringLiteral("big"), big);
        QVERIFY(zip.write(path(QStringLiteral("package.zip"))));
        ArchiveExtractor extractor;
        done = extractor.extract(path(QStringLiteral("package.zip")), target);
        // The extractor takes no error argument; it keeps the reason itself and is asked for it
        // afterwards.
        why = extractor.systemError();
    }
    QVERIFY(!done);
    QVERIFY2(why.number() == ENOSPC, qPrintable(QString::number(why.number()) + QLatin1Char(' ') + why.words()));
    // Only files are looked for, at any depth: an empty folder left by a failed copy or unpacking
    // does not fail the test.
    QDirIterator files(disk, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
}

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
