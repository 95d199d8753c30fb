/*
 * Pins down how a page cipher derives its key and its per-page IV, and how it enciphers and
 * deciphers pages in place. Fixed hex values hold the two derivations steady, since data written
 * with one result could not be read with another. The other tests check round trips, the effect of
 * the page number, and the refusal of lengths that are not whole blocks.
 */
#include "PageCipher.h"

#include <QtTest>

class TestPageCipher : public QObject
{
    Q_OBJECT

private slots:
    void derivedKey_data();
    void derivedKey();
    void passphraseBeyond32BytesIgnored();
    void pageIv_data();
    void pageIv();
    void pagesEncipherApartAndRepeatably();
    void prefixDeciphersLikeWholePage();
    void rejectsPartialBlocks();
};

// Hex text makes a failed comparison readable. The digits are lower case, so the expected values
// must be as well.
static QByteArray hex(const unsigned char* p, int n)
{
    return QByteArray(reinterpret_cast<const char*>(p), n).toHex();
}

void TestPageCipher::derivedKey_data()
{
    QTest::addColumn<QByteArray>("pass");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("one byte") << QByteArray("a")
                              << QByteArray("41900829e35de3cb1c54356e8ef7c1b31c461f29885a69fe74e4c57017e4634c");
    QTest::newRow("empty") << QByteArray()
                           << QByteArray("e36e1031fbe92304fa62a6e8b5abf35753631818b5eb3c25a035427ec4d52f68");
}

void TestPageCipher::derivedKey()
{
    QFETCH(QByteArray, pass);
    QFETCH(QByteArray, expected);
    unsigned char k[PageCipher::KeySize];
    // The length is passed separately, so the passphrase needs no terminating zero.
    QVERIFY(PageCipher::deriveKey(pass.constData(), pass.size(), k));
    QCOMPARE(hex(k, sizeof k), expected);
    // A negative length counts as empty.
    if (pass.isEmpty()) {
        // The text must not be read at all here: the key has to equal the one for an empty
        // passphrase.
        QVERIFY(PageCipher::deriveKey("ignored", -5, k));
        QCOMPARE(hex(k, sizeof k), expected);
    }
}

void TestPageCipher::passphraseBeyond32BytesIgnored()
{
    const QByteArray p32(32, 'q');
    unsigned char a[PageCipher::KeySize], b[PageCipher::KeySize], c[PageCipher::KeySize];
    QVERIFY(PageCipher::deriveKey(p32.constData(), 32, a));
    QVERIFY(PageCipher::deriveKey((p32 + "x").constData(), 33, b));
    // The same 32 bytes cut to 31 must give another key, which shows that the last byte within the
    // limit still counts.
    QVERIFY(PageCipher::deriveKey(p32.constData(), 31, c));
    QCOMPARE(hex(a, 32), hex(b, 32));
    QVERIFY(hex(a, 32) != hex(c, 32));
}

void TestPageCipher::pageIv_data()
{
    QTest::addColumn<quint32>("pgno");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("page 1") << 1u << QByteArray("20d7420f9c37a35dca6fe92a1c6999a9");
    QTest::newRow("page 2") << 2u << QByteArray("b2547aac5270eef583e1d267a725d988");
    // The engine's largest page number (its default page-count limit).
    QTest::newRow("last page") << 1073741823u << QByteArray("0c8640ff5368186fbcd0e4fc7b5bc062");
}

void TestPageCipher::pageIv()
{
    QFETCH(quint32, pgno);
    QFETCH(QByteArray, expected);
    unsigned char iv[PageCipher::IvSize];
    // The IV depends on the page number alone, with no key passed in.
    QVERIFY(PageCipher::pageIv(pgno, iv));
    QCOMPARE(hex(iv, sizeof iv), expected);
}

void TestPageCipher::pagesEncipherApartAndRepeatably()
{
    unsigned char k[PageCipher::KeySize];
    QVERIFY(PageCipher::deriveKey("pc-test", 7, k));
    // Every byte is the same and both pages hold the same text, so a difference between p1 and p2
    // can come just from the page number.
    const QByteArray plain(1024, '\x5a');
    QByteArray p1 = plain, p2 = plain, again = plain;
    PageCipher c;
    QVERIFY(c.encipher(k, 1, reinterpret_cast<unsigned char*>(p1.data()), p1.size()));
    QVERIFY(c.encipher(k, 2, reinterpret_cast<unsigned char*>(p2.data()), p2.size()));
    // Page 1 is enciphered again after page 2 with the same object. An equal result shows that
    // nothing carries over from one call to the next.
    QVERIFY(c.encipher(k, 1, reinterpret_cast<unsigned char*>(again.data()), again.size()));
    QVERIFY(p1 != plain);
    QVERIFY(p1 != p2);
    QCOMPARE(again, p1);
    QVERIFY(c.decipher(k, 2, reinterpret_cast<unsigned char*>(p2.data()), p2.size()));
    QCOMPARE(p2, plain);
}

void TestPageCipher::prefixDeciphersLikeWholePage()
{
    unsigned char k[PageCipher::KeySize];
    QVERIFY(PageCipher::deriveKey("pc-test", 7, k));
    QByteArray page(4096, '\0');
    // The bytes vary within the page, so a block put in the wrong place would show up. The values
    // wrap at 256.
    for (int i = 0; i < page.size(); ++i)
        page[i] = char(i * 7 + 3);
    const QByteArray plain = page;
    PageCipher c;
    QVERIFY(c.encipher(k, 1, reinterpret_cast<unsigned char*>(page.data()), page.size()));
    // 112 bytes are seven blocks of 16. Deciphering them alone works because no block depends on
    // what follows it, so the start of a page can be read without the rest.
    QByteArray prefix = page.left(112);
    QVERIFY(c.decipher(k, 1, reinterpret_cast<unsigned char*>(prefix.data()), prefix.size()));
    QCOMPARE(prefix, plain.left(112));
}

void TestPageCipher::rejectsPartialBlocks()
{
    unsigned char k[PageCipher::KeySize] = {};
    // 100 bytes are six blocks of 16 and 4 left over. The call must refuse before touching the
    // buffer, not encipher the six whole blocks first.
    QByteArray data(100, 'x');
    PageCipher c;
    QVERIFY(!c.encipher(k, 1, reinterpret_cast<unsigned char*>(data.data()), data.size()));
    QCOMPARE(data, QByteArray(100, 'x'));
}

QTEST_APPLESS_MAIN(TestPageCipher)
#include "tst_pagecipher.moc"
