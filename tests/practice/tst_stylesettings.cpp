/*
 * Feeds well-formed and malformed settings to the checks that guard style sheets. Tables try
 * SkinColor and StyleSetting directly with a fallback beside each value; the last test sends bad
 * values the whole way, from a temporary configuration through ConfigFile into the sheet of a
 * ScrollAreaCellForm.
 */
#include "ConfigFile.h"
#include "ScrollAreaCellForm.h"
#include "SkinColor.h"
#include "StyleSetting.h"
#include "TempProgramFolder.h"

#include <QScrollArea>
#include <QtTest>

namespace {
// A value that closes the rule and restyles every widget after it.
const QString kInjected = QStringLiteral("255,0,0);} * {font-size:60px; background:red;} X{color:rgb(1");
}

// Colours, sizes and picture names from Config.ini reach style sheets only
// after their check; a value that fails counts as missing.
class TestStyleSettings : public QObject
{
    Q_OBJECT
private slots:
    void colour_data();
    void colour();
    void fontSize_data();
    void fontSize();
    void pictures();
    void questionAreaTakesNoStyleFromSettings();
};

// A valid colour is exactly four comma-separated numbers from 0 to 255 without blanks. The row
// "1,2,3,4);} *{x:y" starts out valid, so the check has to cover the whole text and not just its
// beginning.
void TestStyleSettings::colour_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("skin") << "80,153,2,255" << true;
    QTest::newRow("zeros") << "0,0,0,0" << true;
    QTest::newRow("injected") << kInjected << false;
    QTest::newRow("four with a rule") << "1,2,3,4);} *{x:y" << false;
    QTest::newRow("above 255") << "256,0,0,255" << false;
    QTest::newRow("negative") << "-1,0,0,255" << false;
    QTest::newRow("blank inside") << "1, 2,3,4" << false;
    QTest::newRow("three") << "1,2,3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStyleSettings::colour()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(SkinColor::isValid(value), valid);
    // The fallback 9,9,9,9 is in no row, so a returned fallback cannot be mistaken for the value.
    QCOMPARE(StyleSetting::colour(value, QStringLiteral("9,9,9,9")), valid ? value : QStringLiteral("9,9,9,9"));
}

// Numbers are clamped to 8 to 72, so -5 gives 8 and 99999 gives 72. Text that is not a plain
// number gives the fallback 14, even when it starts with 12.
void TestStyleSettings::fontSize_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("size");
    QTest::newRow("usual") << "12" << "12";
    QTest::newRow("huge") << "99999" << "72";
    QTest::newRow("tiny") << "1" << "8";
    QTest::newRow("negative") << "-5" << "8";
    QTest::newRow("text") << "12pt; color:red" << "14";
    QTest::newRow("empty") << "" << "14";
}

void TestStyleSettings::fontSize()
{
    QFETCH(QString, value);
    QFETCH(QString, size);
    QCOMPARE(StyleSetting::fontSize(value, QStringLiteral("14")), size);
}

void TestStyleSettings::pictures()
{
    QCOMPARE(StyleSetting::cellPicture(QStringLiteral("bg3.png"), QStringLiteral("bg6.png")), QStringLiteral("bg3.png"));
    QCOMPARE(StyleSetting::cellPicture(QStringLiteral("bg3.png);} *{color:red"), QStringLiteral("bg6.png")),
             QStringLiteral("bg6.png"));
    QCOMPARE(StyleSetting::cellPicture(QStringLiteral("../../secret.png"), QStringLiteral("bg6.png")),
             QStringLiteral("bg6.png"));
    // A harmless-looking name also falls back when there is no such picture.
    QCOMPARE(StyleSetting::cellPicture(QStringLiteral("nothere.png"), QStringLiteral("bg6.png")), QStringLiteral("bg6.png"));
    QCOMPARE(StyleSetting::skinImage(QStringLiteral("pink")), QStringLiteral("pink"));
    // skinImage takes no fallback, so a refused name gives an empty string.
    QCOMPARE(StyleSetting::skinImage(QStringLiteral("pink_d.jpg);} *{x:y")), QString());
}

void TestStyleSettings::questionAreaTakesNoStyleFromSettings()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[QuestionCell]\r\nquestioncolor=\"%1\"\r\nquestionfont=99999\r\n")
                                   .arg(kInjected));
    // Proves that the bad colour survives the configuration file intact; otherwise the checks
    // below could pass without testing the view.
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questioncolor")), kInjected);
    ScrollAreaCellForm view;
    view.setSkinColor(QStringLiteral("80,153,2,255"), 0);
    const QString sheet = view.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->styleSheet();
    QVERIFY2(!sheet.contains(QLatin1String("font-size")) && !sheet.contains(QLatin1Char('*')), qPrintable(sheet));
    // The two settings fail differently: the colour is replaced by the default white, while the
    // size 99999 is clamped to 72.
    QVERIFY2(sheet.contains(QLatin1String("rgba(255,255,255,255)")) && sheet.contains(QLatin1String("72pt")),
             qPrintable(sheet));
}

QTEST_MAIN(TestStyleSettings)
#include "tst_stylesettings.moc"
