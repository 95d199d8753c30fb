/*
 * Exercises the clean-up of server text on its own, then in two places where such text ends up.
 * The table rows call ServerText::readable directly; the next test sends the same kind of
 * characters through SubjectCatalogue::parse to see that names come out changed; the last passes
 * the result on to LabelElider, which fits it to a real label. That label is why the program needs
 * QTEST_MAIN and not the guiless form.
 */
#include "LabelElider.h"
#include "ServerText.h"
#include "SubjectCatalogue.h"

#include <QLabel>
#include <QtTest>

// Whatever a server sends is shown as plain, short, left-to-right text: a
// direction override would show one name as another.
class TstServerText : public QObject
{
    Q_OBJECT
private slots:
    void readable_data();
    void readable();
    void catalogueNamesAreNeutralised();
    void longMessageFitsItsLabel();
};

void TstServerText::readable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString rlo = QChar(0x202E);
    QTest::newRow("right-to-left override") << QStringLiteral("内科") + rlo + QStringLiteral("学科外") << QStringLiteral("内科学科外");
    QTest::newRow("embeddings and their end")
        << QString(QChar(0x202B)) + QStringLiteral("abc") + QChar(0x202C) << QStringLiteral("abc");
    QTest::newRow("isolates") << QString(QChar(0x2067)) + QStringLiteral("x") + QChar(0x2069) << QStringLiteral("x");
    QTest::newRow("marks") << QString(QChar(0x200F)) + QStringLiteral("y") + QChar(0x200E) + QChar(0x061C)
                           << QStringLiteral("y");
    QTest::newRow("white space collapsed") << QStringLiteral("  a \n\t b ") << QStringLiteral("a b");
    // The cut keeps 160 characters and adds the ellipsis as one more, so 20,000 characters come
    // out as 161.
    QTest::newRow("20,000 characters cut") << QString(20000, QChar(0x5B57)) << QString(160, QChar(0x5B57)) + QStringLiteral("…");
    // A character outside the basic plane is never cut in half.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each face is two UTF-16 units. After 159 letters the 160th unit would be the first half of a
    // face, so it is dropped as well and 159 letters plus the ellipsis remain.
    QTest::newRow("cut between surrogates") << QStringLiteral("a").repeated(159) + face.repeated(3)
                                            << QStringLiteral("a").repeated(159) + QStringLiteral("…");
}

void TstServerText::readable()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ServerText::readable(text), shown);
}

void TstServerText::catalogueNamesAreNeutralised()
{
    const QByteArray body = QStringLiteral("[{\"name\":\"医\u202E师\",\"address\":[{\"DQname\":\"\u2067临床\u2069\",\"subject\":["
                                           "{\"Subname\":\"\u202Ezip.学科内\",\"downlink\":\"http://h/x.zip\"}]}]}]")
                                .toUtf8();
    QList<SubjectCatalogue::Category> categories;
    QVERIFY(SubjectCatalogue::parse(body, categories));
    QCOMPARE(categories.first().name, QStringLiteral("医师"));
    QCOMPARE(categories.first().subCategories.first().name, QStringLiteral("临床"));
    QCOMPARE(categories.first().subCategories.first().subjects.first().name, QStringLiteral("zip.学科内"));
}

void TstServerText::longMessageFitsItsLabel()
{
    QLabel label;
    label.setGeometry(0, 0, 374, 40);
    label.setWordWrap(true);
    const QString message = QStringLiteral("登录失败：") + QString(20000, QChar(0x9519));
    // Two cuts in turn: readable() leaves 160 characters and an ellipsis, then the 374 by 40
    // pixels of the label have to leave fewer still.
    const QString shown = LabelElider::setWrappedText(&label, ServerText::readable(message));
    QVERIFY(shown.endsWith(QStringLiteral("…")));
    QVERIFY(shown.startsWith(QStringLiteral("登录失败：")));
    // Every line shown lies inside the label.
    QVERIFY(label.heightForWidth(label.width()) <= label.height());
    // The tooltip must hold more than the label, or the part cut away would be out of the user's
    // reach.
    QVERIFY(label.toolTip().size() > shown.size());
    // A short message is left whole, without a tooltip.
    QCOMPARE(LabelElider::setWrappedText(&label, QStringLiteral("手机号或密码不正确。")), QStringLiteral("手机号或密码不正确。"));
    QVERIFY(label.toolTip().isEmpty());
}

QTEST_MAIN(TstServerText)
#include "tst_servertext.moc"
