/*
 * Pins down the results of the version, package-content and signature helpers with tables of
 * inputs and expected outcomes. A _data method fills a table, and QtTest runs the method of the
 * matching name once per row, where QFETCH reads the columns by name. The signature tests take key
 * and signature from a PackageSigner and compare the verdict of PackageSignature with the row.
 * Rows don't build on one another, and the package checks write their zip into a temporary folder.
 */
#include <QtTest>

#include "PackageContents.h"
#include "PackageSignature.h"
#include "PackageSigner.h"
#include "VersionAnswer.h"
#include "VersionList.h"

// The window-free rules of an update run: which versions to fetch, where a
// package entry goes, and which signatures are accepted.
class TestVersionList : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds these slots by name: a slot ending in _data supplies the rows and isn't run as
    // a test itself. Renaming one half of a pair leaves the other without its table.
    void versionList_data();
    void versionList();
    void replyText();
    void installTargets_data();
    void installTargets();
    void signatures_data();
    void signatures();
    void packageStatement();
    void packageChecks_data();
    void packageChecks();
};

void TestVersionList::versionList_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("three newer") << "1.003" << "1.000" << QStringList{"1.001", "1.002", "1.003"};
    QTest::newRow("equal") << "1.003" << "1.003" << QStringList();
    QTest::newRow("older") << "1.000" << "1.003" << QStringList();
    // Versions are compared at three decimals: 1.0036 becomes 1.004, one step above 1.003, while
    // 1.0034 in the next row becomes 1.003 and leaves nothing to fetch.
    QTest::newRow("rounds up") << "1.0036" << "1.003" << QStringList{"1.004"};
    QTest::newRow("rounds down") << "1.0034" << "1.003" << QStringList();
    // An empty local version counts as zero, so the list starts at 0.001. Unusable server text, as
    // in the rows below, gives an empty list instead.
    QTest::newRow("empty local") << "0.002" << "" << QStringList{"0.001", "0.002"};
    QTest::newRow("not a number") << "abc" << "1.000" << QStringList();
    QTest::newRow("html page") << "<html>" << "1.000" << QStringList();
    QTest::newRow("infinite") << "inf" << "1.000" << QStringList();
    QTest::newRow("nan") << "nan" << "1.000" << QStringList();
    // A huge finite number has to give an empty list, not one cut off at the 100 entries that
    // replyText checks.
    QTest::newRow("overflow") << "1e40" << "1.000" << QStringList();
    QTest::newRow("blanks around") << " 1.001\n" << "1.000" << QStringList{"1.001"};
    QTest::newRow("beyond 10") << "10.002" << "10.000" << QStringList{"10.001", "10.002"};
}

void TestVersionList::versionList()
{
    QFETCH(QString, server);
    QFETCH(QString, local);
    QFETCH(QStringList, expected);
    QCOMPARE(VersionList::make(server, local), expected);
}

void TestVersionList::replyText()
{
    // Far ahead: the list stops after 100 entries, 0.100 above the local one.
    const QStringList far = VersionList::make(QStringLiteral("2.000"), QStringLiteral("1.000"));
    QCOMPARE(far.size(), 100);
    QCOMPARE(far.first(), QStringLiteral("1.001"));
    QCOMPARE(far.last(), QStringLiteral("1.100"));
    // Comparing every entry, not just the ends, catches a step that rounding error has skipped or
    // doubled on the way from 1.001 to 1.100.
    for (int i = 0; i < far.size(); ++i)
        QCOMPARE(far.at(i), QString::asprintf("1.%03d", i + 1));

    // The explicit length 13 (5 characters, the NUL, 7 more) keeps the bytes after the NUL in the
    // array; without it the constructor would stop at the NUL and the cut made by read would go
    // untested.
    QCOMPARE(VersionAnswer::read(QByteArray("1.005\0garbage", 13)), QStringLiteral("1.005"));
    QCOMPARE(VersionAnswer::read(QByteArray()), QString());
    QCOMPARE(VersionAnswer::read("版本"), QStringLiteral("版本"));
}

void TestVersionList::installTargets_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("targets");  // "" for folder entries
    QTest::addColumn<bool>("installed");  // by a release

    QTest::newRow("folder then files") << QStringList{"images/", "images/a.png", "readme.txt"}
                                       << QStringList{"", "images/a.png", "readme.txt"} << true;
    QTest::newRow("nested folders") << QStringList{"a/", "a/b/", "a/b/x.txt"}
                                    << QStringList{"", "", "b/x.txt"} << false;
    // With no folder entry before them, files lose their whole path and land under their bare
    // names.
    QTest::newRow("no folder entries") << QStringList{"deep/er/x.txt", "y.txt"}
                                       << QStringList{"x.txt", "y.txt"} << false;
    // A whole folder part, not a piece of a name, selects the sub-folder.
    QTest::newRow("name holding the folder's name") << QStringList{"images/", "images.txt", "myimages/b.png"}
                                                   << QStringList{"", "images.txt", "b.png"} << false;
    // A folder entry ending in update/ selects the part before it, here fonts, so the file lands
    // at fonts/f.ttf.
    QTest::newRow("work folder name skipped") << QStringList{"fonts/update/", "fonts/update/f.ttf"}
                                              << QStringList{"", "fonts/f.ttf"} << false;
}

void TestVersionList::installTargets()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, targets);
    QFETCH(bool, installed);
    // targetOf gets this same string for each entry and keeps the current sub-folder in it, so
    // entries must be passed in package order and the string must start empty for each package.
    QString subFolder;
    QStringList got;
    for (const QString& entry : entries)
        got << PackageContents::targetOf(entry, subFolder);
    QCOMPARE(got, targets);
    // The updater installs each as placed; a release takes only a package
    // whose files land at their own paths.
    PackageContents contents;
    QVERIFY(contents.check(entries));
    QCOMPARE(contents.check(entries, PackageContents::Placement::OwnPathsOnly), installed);

    QVERIFY(PackageContents::isNeverInstalled(QStringLiteral("Config.ini")));
    QVERIFY(PackageContents::isNeverInstalled(QStringLiteral("x/Config.ini")));
    // The three names share an ending but give three results, so nameFault can't judge by that
    // ending alone.
    QVERIFY(PackageContents::nameFault(QStringLiteral("MedicalDB.db")) == PackageContents::Fault::Bank);
    QVERIFY(PackageContents::nameFault(QStringLiteral("BKMedicalDB.db")) == PackageContents::Fault::StudentFile);
    QVERIFY(PackageContents::nameFault(QStringLiteral("MyMedicalDB.db")) == PackageContents::Fault::None);
}

void TestVersionList::signatures_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");

    // Static, so the key pairs outlive this call; signature and key text must come from the same
    // signer, and the second one supplies a key that doesn't match.
    static PackageSigner signer;
    static PackageSigner other;
    const QByteArray data = "PK package bytes";
    const QByteArray sig = signer.sign(data);
    const QString key = signer.publicKeyText();
    QByteArray flipped = QByteArray::fromBase64(sig);
    // Flipping one bit after decoding keeps the length and the base64 form intact, so the refusal
    // has to come from the signature check itself.
    flipped[10] = char(flipped.at(10) ^ 1);

    QTest::newRow("good, line feed") << data << sig << key << true;
    QTest::newRow("good, no line end") << data << sig.trimmed() << key << true;
    QTest::newRow("good, CR LF") << data << QByteArray(sig.trimmed() + "\r\n") << key << true;
    QTest::newRow("other data") << QByteArray("PK other bytes") << sig << key << false;
    QTest::newRow("changed signature") << data << QByteArray(flipped.toBase64()) << key << false;
    QTest::newRow("other key") << data << sig << other.publicKeyText() << false;
    QTest::newRow("no key") << data << sig << QString() << false;
    QTest::newRow("short key") << data << sig << QString("AAAA") << false;
    QTest::newRow("empty signature") << data << QByteArray() << key << false;
    QTest::newRow("html instead") << data << QByteArray("<html>404</html>") << key << false;
    // 63 bytes encode to 84 characters without padding, which is well-formed base64, so decoding
    // alone gives no reason to refuse it.
    QTest::newRow("short signature") << data << QByteArray(QByteArray(63, 'x').toBase64()) << key << false;
    // One line end after the signature is tolerated, as the first rows show, but a second one is
    // refused.
    QTest::newRow("two line ends") << data << QByteArray(sig + "\n") << key << false;
}

void TestVersionList::signatures()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, signature);
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    QString why;
    QCOMPARE(PackageSignature::verify(data, signature, key, &why), accepted);
    // The reason must be filled on refusal and stay empty on success, so a caller can show it as
    // it is.
    QCOMPARE(why.isEmpty(), accepted);
}

void TestVersionList::packageStatement()
{
    const QByteArray sha = QCryptographicHash::hash("zip", QCryptographicHash::Sha256);
    // Spelled out byte for byte because the signature covers this exact text: a changed space,
    // order or line end would make signatures over the old text fail. The hash goes in as raw
    // bytes and appears as lower-case hex.
    QCOMPARE(PackageSignature::statement(PackageSignature::Database, "1.002", sha),
             QByteArray("kestrova-package 1\nkind: database\nversion: 1.002\n"
                        "sha256: 4a70fe9aa6436e02c2dea340fbd1e352e4ef2d8ce6ca52ad25d4b95471fc8bf2\n"));
    // The signer builds its statement from the kind's text and the package bytes, the verifier
    // from the enum and a finished hash; both must reach the same bytes or nothing signed would
    // verify.
    QCOMPARE(PackageSignature::statement(PackageSignature::Program, "2.010", sha),
             PackageSigner::statement("program", "2.010", "zip"));
}

void TestVersionList::packageChecks_data()
{
    QTest::addColumn<QByteArray>("signedKind");
    QTest::addColumn<QString>("signedVersion");
    // Carried as int, which QFETCH handles without registering the enum as a meta type;
    // packageChecks casts it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("accepted");

    const int program = PackageSignature::Program;
    const int database = PackageSignature::Database;
    QTest::newRow("database as signed") << QByteArray("database") << "1.002" << database << "1.002" << true;
    QTest::newRow("program as signed") << QByteArray("program") << "1.002" << program << "1.002" << true;
    QTest::newRow("other version") << QByteArray("database") << "1.002" << database << "1.003" << false;
    QTest::newRow("database as program") << QByteArray("database") << "1.002" << program << "1.002" << false;
    QTest::newRow("program as database") << QByteArray("program") << "1.002" << database << "1.002" << false;
    // Here and in the next row the signed and the expected values agree, so the refusal is due to
    // the version's form. A line break in it could otherwise add a second kind line to the
    // statement.
    QTest::newRow("no version") << QByteArray("database") << "" << database << "" << false;
    QTest::newRow("version with a line") << QByteArray("database") << "1.002\nkind: program"
                                         << database << "1.002\nkind: program" << false;
}

void TestVersionList::packageChecks()
{
    QFETCH(QByteArray, signedKind);
    QFETCH(QString, signedVersion);
    QFETCH(int, kind);
    QFETCH(QString, version);
    QFETCH(bool, accepted);
    static PackageSigner signer;
    QTemporaryDir dir;
    const QString package = dir.filePath("v.zip");
    const QByteArray zip = "PK zip bytes";
    QFile f(package);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zip);
    // Closing flushes the buffered bytes, which verifyPackage needs since it opens the package by
    // its path.
    f.close();
    const QByteArray signature = signer.signPackage(signedKind, signedVersion, zip);
    QString why;
    QCOMPARE(PackageSignature::verifyPackage(package, PackageSignature::Kind(kind), version, signature,
                                             signer.publicKeyText(), &why), accepted);
    QCOMPARE(why.isEmpty(), accepted);
    if (accepted) {
        // Another zip under the same statement is refused, and so is a
        // signature over the zip alone.
        QVERIFY(f.open(QIODevice::Append));
        f.write("x");
        f.close();
        QVERIFY(!PackageSignature::verifyPackage(package, PackageSignature::Kind(kind), version, signature,
                                                 signer.publicKeyText()));
        // The file now holds zip plus x, so this signature fits its current bytes exactly. It is
        // still refused because it doesn't cover kind and version.
        QVERIFY(!PackageSignature::verifyPackage(package, PackageSignature::Kind(kind), version,
                                                 signer.sign(zip + "x"), signer.publicKeyText()));
        QVERIFY(!PackageSignature::verifyPackage(dir.filePath("missing.zip"), PackageSignature::Kind(kind), version,
                                                 signature, signer.publicKeyText()));
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestVersionList)
#include "tst_versionlist.moc"
