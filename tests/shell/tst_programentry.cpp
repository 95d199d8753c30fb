/*
 * Tests the program's start-up: scale factor, Qt translation, fonts, and ProgramEntry::run, which
 * ties them to a main object and the event loop. Fake main objects stand in for the real one and
 * note in a Record what run did with them, up to the moment of their destruction. Because run
 * changes the message handler and the current folder of the whole process, init saves both and
 * cleanup puts them back around each test.
 */
#include <QtTest>

#include "DpiAwareness.h"
#include "FontSetup.h"
#include "LogFile.h"
#include "ProgramEntry.h"
#include "QtTranslation.h"
#include "TempProgramFolder.h"

#include <QApplication>
#include <QFontInfo>
#include <QTranslator>

namespace {
// Lives in the test function, because the FakeMain that fills it is already destroyed when run
// returns. The flag begins at -99 so that a start that did not happen cannot pass for start(0).
struct Record
{
    int starts = 0;
    int flag = -99;
    bool destroyed = false;
    QString textWhenDestroyed;
};

// Holds a plain pointer to the Record, which must outlive it. Its destructor looks up a translated
// text, which shows whether the translator was still installed at that point.
class FakeMain : public StartableObject
{
public:
    FakeMain(int result, Record* record) : m_result(result), m_record(record) {}
    ~FakeMain() override
    {
        m_record->destroyed = true;
        m_record->textWhenDestroyed = QCoreApplication::translate("QPlatformTheme", "Cancel");
    }
    int start(int flag) override
    {
        ++m_record->starts;
        m_record->flag = flag;
        // The zero timer fires once an event loop runs, so exit code 7 proves that run entered the
        // loop and returned its code. For -1 no timer is left behind, as it would end some later
        // loop.
        if (m_result != -1)
            QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        return m_result;
    }

private:
    int m_result;
    Record* m_record;
};

// Shaped like the program's main object: a QObject taking a parent.
class ParentedMain : public QObject
{
public:
    explicit ParentedMain(QObject* parent) : QObject(parent) {}
    // Returns -1 for the flag 0 that run passes. With another flag it would return 0, and run
    // would enter an event loop that nothing here ends.
    int start(int flag) { return flag == 0 ? -1 : 0; }
};
}

class TestProgramEntry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pixelRatio_data();
    void pixelRatio();
    void pixelRatioVariable();
    void translationLoadsWithItsForwarding();
    void windowsFontsMapToInstalledCjkFont();
    void pickCjkFamily_data();
    void pickCjkFamily();
    void runStartsObjectAndLoop_data();
    void runStartsObjectAndLoop();
    void runWithAdapterAndWithoutObject();

private:
    QString m_previousFolder;
    QtMessageHandler m_previousHandler = nullptr;
};

void TestProgramEntry::init()
{
    m_previousFolder = QDir::currentPath();
    // Installing a handler is the way to learn the current one, so it is swapped out and put
    // straight back.
    m_previousHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(m_previousHandler);
}

void TestProgramEntry::cleanup()
{
    // The handler goes back before the file is removed, otherwise a later message could create the
    // log again.
    qInstallMessageHandler(m_previousHandler);
    QDir::setCurrent(m_previousFolder);
    QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillomarlogs.txt")));
}

void TestProgramEntry::pixelRatio_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("ratio");
    QTest::newRow("96 (100 %)") << 96.0 << 1;
    QTest::newRow("120 (125 %)") << 120.0 << 1;
    QTest::newRow("144 (150 %) rounds half up") << 144.0 << 2;
    QTest::newRow("168 (175 %)") << 168.0 << 2;
    QTest::newRow("192 (200 %)") << 192.0 << 2;
    // 240 / 96 = 2.5 has to give 3; rounding halves to the even number would give 2.
    QTest::newRow("240 (250 %)") << 240.0 << 3;
    QTest::newRow("72") << 72.0 << 1;
}

void TestProgramEntry::pixelRatio()
{
    QFETCH(double, dpi);
    QFETCH(int, ratio);
    QCOMPARE(devicePixelRatioFor(dpi / 96.0), ratio);
}

void TestProgramEntry::pixelRatioVariable()
{
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    // A value that is already set is kept, so the variable has to be cleared before the computed
    // one can be seen.
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY(!setupDpiAwareness());  // no awareness call on this platform
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray::number(devicePixelRatioFor(dpiScale())));
    QVERIFY(dpiScale() > 0);
    // A scale the user chose is kept.
    qputenv("QT_SCALE_FACTOR", "2");
    setupDpiAwareness();
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    // A null array means the variable was not set at all, which differs from being set to an empty
    // value.
    if (before.isNull())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", before);
}

void TestProgramEntry::translationLoadsWithItsForwarding()
{
    QTranslator translator;
    QVERIFY(QFile::exists(QtTranslation::resourcePath()));
    QVERIFY(QtTranslation::install(*qApp, translator));
    // Loading a translation file does not show that its texts are found, so a real button text is
    // looked up.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestProgramEntry::windowsFontsMapToInstalledCjkFont()
{
    const QString family = FontSetup::installSubstitutes();
    QVERIFY2(!family.isEmpty(), "no CJK font installed");
    for (const QString& name : FontSetup::windowsFamilies()) {
        QCOMPARE(QFont::substitute(name).toLower(), family.toLower());
        // QFontInfo reports the font actually chosen, so this shows that the substitution takes
        // effect and is not merely registered.
        QCOMPARE(QFontInfo(QFont(name, 10)).family().toLower(), family.toLower());
    }
}

void TestProgramEntry::pickCjkFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("picked");
    QTest::newRow("none") << QStringList{"DejaVu Sans", "Liberation Serif"} << QString();
    // Noto comes first in the installed list and still loses, so the preference decides and not
    // the order of the list.
    QTest::newRow("wqy first") << QStringList{"Noto Sans CJK SC", "WenQuanYi Micro Hei"} << "WenQuanYi Micro Hei";
    QTest::newRow("noto only") << QStringList{"DejaVu Sans", "Noto Sans CJK SC"} << "Noto Sans CJK SC";
    // Names match without regard to case, but the result is the installed spelling.
    QTest::newRow("case of the database kept") << QStringList{"wenquanyi micro hei"} << "wenquanyi micro hei";
}

void TestProgramEntry::pickCjkFamily()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, picked);
    QCOMPARE(FontSetup::pickCjkFamily(installed), picked);
}

void TestProgramEntry::runStartsObjectAndLoop_data()
{
    QTest::addColumn<int>("startResult");
    QTest::addColumn<int>("exitCode");
    // -1 from start means no event loop, and run reports success with 0.
    QTest::newRow("updater started: no event loop") << -1 << 0;
    QTest::newRow("main window: event loop's code") << 0 << 7;
}

void TestProgramEntry::runStartsObjectAndLoop()
{
    QFETCH(int, startResult);
    QFETCH(int, exitCode);
    TempProgramFolder folder;
    Record record;
    QApplication* app = qobject_cast<QApplication*>(qApp);
    QVERIFY(app);
    // The object is handed over as a factory, so run decides when it is created and destroyed.
    const int result = ProgramEntry::run(*app, [&] { return std::make_unique<FakeMain>(startResult, &record); });
    QCOMPARE(result, exitCode);
    QCOMPARE(record.starts, 1);
    QCOMPARE(record.flag, 0);
    QVERIFY(record.destroyed);
    // The translator is still installed while the object is destroyed.
    QCOMPARE(record.textWhenDestroyed, QStringLiteral("取消"));
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    // QFont::family returns the name that was asked for, not the substitute that is drawn.
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));
    QCOMPARE(QApplication::font().pointSize(), 10);

    // The log handler is in place: a debug message lands in the log file.
    qDebug() << "entry test";
    QFile log(QStringLiteral("quillomarlogs.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("Debug: File:() Line:(0) entry test ("));
}

void TestProgramEntry::runWithAdapterAndWithoutObject()
{
    QApplication* app = qobject_cast<QApplication*>(qApp);
    // ParentedMain is no StartableObject, so makeStartable has to wrap it and pass on its -1.
    QCOMPARE(ProgramEntry::run(*app, makeStartable<ParentedMain>), 0);
    // With no factory, or with one that returns null, run must come back at once: an event loop
    // would have nothing to end it.
    QCOMPARE(ProgramEntry::run(*app, nullptr), 0);
    QCOMPARE(ProgramEntry::run(*app, [] { return std::unique_ptr<StartableObject>(); }), 0);
}

QTEST_MAIN(TestProgramEntry)
#include "tst_programentry.moc"
