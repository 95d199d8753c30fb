/*
 * Checks what the log handler puts into its file, and when it leaves the file alone. Tests that
 * touch the file first create a TempProgramFolder, send messages through logMessageHandler, either
 * directly or installed in Qt, and read the file back by its relative name. The format test calls
 * LogFile::formatLine alone with a fixed time, so whole lines can be compared; lines that come
 * through the handler carry the current time, so those tests match its shape or just the text
 * around it.
 */
#include <QtTest>

#include "LogFile.h"
#include "LogMessageHandler.h"
#include "TempProgramFolder.h"

#include <thread>

namespace {
// A bare name is looked up in the current directory, so the TempProgramFolder has to exist before
// readLog or fillLog is called.
const char kLogName[] = "quillomarlogs.txt";
// 4 * 1024 * 1024 bytes.
const qint64 kLimit = 4194304;

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// alike here. It is opened without the Text flag, so "\r\n" arrives unconverted, as the line-end
// checks need.
QByteArray readLog()
{
    QFile f(QString::fromLatin1(kLogName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates the file, and resize then stretches it to the wanted length. A
// failed QVERIFY returns from this helper alone: the calling test is marked as failed but runs on.
void fillLog(qint64 size)
{
    QFile f(QString::fromLatin1(kLogName));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

// "(yyyy-MM-dd hh:mm:ss ddd)"
QString timePattern()
{
    // The day name depends on the locale, so any run of non-blank characters is accepted for it.
    return QStringLiteral("\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+\\)");
}
}

class TestLog : public QObject
{
    Q_OBJECT
private slots:
    void lineFormat_data();
    void lineFormat();
    void handlerWritesOneLinePerMessage();
    void warningsLeaveFileUntouched();
    void sizeLimit_data();
    void sizeLimit();
    void qtMessagesReachTheFile();
    void twoThreadsWriteCompleteLines();
    void unwritableFolderIsIgnored();
};

void TestLog::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("level");
    QTest::newRow("debug") << int(QtDebugMsg) << "Debug:";
    QTest::newRow("critical") << int(QtCriticalMsg) << "Critical:";
    QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal:";
    QTest::newRow("warning") << int(QtWarningMsg) << "Warning:";
    // An info message has no level word, so its line begins with the space before "File:".
    QTest::newRow("info") << int(QtInfoMsg) << "";
}

void TestLog::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QString, level);
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    // 5 March 2024 is day 2 of the week, a Tuesday; its short name is taken from the system
    // locale, so the test passes in other languages too.
    const QString day = QLocale::system().dayName(when.date().dayOfWeek(), QLocale::ShortFormat);
    const QMessageLogContext noLocation;
    // The message contains "%1" and a lone percent sign, which must come out unchanged. The
    // expected text is therefore joined with +, because arg() would replace that "%1".
    QCOMPARE(LogFile::formatLine(QtMsgType(type), noLocation, QStringLiteral("\"filePath:\" 50% %1"), when),
             level + QStringLiteral(" File:() Line:(0) \"filePath:\" 50% %1 (2024-03-05 07:08:09 ") + day + ")");

    const QMessageLogContext located("main.cpp", 42, "int main()", "default");
    QCOMPARE(LogFile::formatLine(QtMsgType(type), located, QStringLiteral("x"), when),
             QStringLiteral("%1 File:(main.cpp) Line:(42) x (2024-03-05 07:08:09 %2)").arg(level, day));
}

void TestLog::handlerWritesOneLinePerMessage()
{
    TempProgramFolder folder;
    const QMessageLogContext context;
    logMessageHandler(QtDebugMsg, context, QStringLiteral("first"));
    // What a Debug build hands over: the location never reaches the file.
    const QMessageLogContext located("/home/builder/src/shell/main.cpp", 42, "int main()", "default");
    logMessageHandler(QtCriticalMsg, located, QStringLiteral("[Error:] second"));
    const QString log = QString::fromUtf8(readLog());
    // arg() replaces both "%1" markers with the time pattern. The anchors at both ends make a
    // third line or leading text fail the match.
    const QRegularExpression expected(QStringLiteral(
        "^Debug: File:\\(\\) Line:\\(0\\) first %1\r\n"
        "Critical: File:\\(\\) Line:\\(0\\) \\[Error:\\] second %1\r\n$").arg(timePattern()));
    QVERIFY2(expected.match(log).hasMatch(), qPrintable(log));
}

void TestLog::warningsLeaveFileUntouched()
{
    TempProgramFolder folder;
    const QMessageLogContext context;
    logMessageHandler(QtWarningMsg, context, QStringLiteral("ignored"));
    QVERIFY(!QFile::exists(QString::fromLatin1(kLogName)));

    // Even an oversized file survives a warning: no size test is made.
    fillLog(kLimit + 10);
    logMessageHandler(QtWarningMsg, context, QStringLiteral("ignored"));
    QCOMPARE(QFileInfo(QString::fromLatin1(kLogName)).size(), kLimit + 10);
}

void TestLog::sizeLimit_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<bool>("startsAfresh");
    // The limit itself is still allowed: 4194304 bytes are appended to, 4194305 are deleted first.
    QTest::newRow("exactly the limit: append") << kLimit << false;
    QTest::newRow("one byte more: delete first") << kLimit + 1 << true;
    QTest::newRow("small: append") << qint64(100) << false;
}

void TestLog::sizeLimit()
{
    QFETCH(qint64, before);
    QFETCH(bool, startsAfresh);
    TempProgramFolder folder;
    fillLog(before);
    logMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("next"));
    const QByteArray log = readLog();
    // The new line starts at offset 0 in a fresh file, otherwise right behind the old content, for
    // example at offset 100 for the small file.
    const QByteArray line = log.mid(startsAfresh ? 0 : int(before));
    QVERIFY(line.startsWith("Debug: File:() Line:(0) next ("));
    QVERIFY(line.endsWith(")\r\n"));
    QCOMPARE(line.count('\n'), 1);
    QCOMPARE(log.size(), (startsAfresh ? 0 : before) + line.size());
}

void TestLog::qtMessagesReachTheFile()
{
    TempProgramFolder folder;
    const QtMessageHandler previous = qInstallMessageHandler(logMessageHandler);
    qDebug() << "filePath:" << QStringLiteral("./data/MedicalDB.db") << 3;
    qWarning() << "not written";
    qCritical("plain %d", 7);
    // The old handler goes back before the checks, since a failing check returns at once and would
    // leave the log handler installed.
    qInstallMessageHandler(previous);
    const QList<QByteArray> lines = readLog().split('\n');
    // Two written lines plus the empty piece after the last line feed; a logged warning would make
    // it four.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("Debug: File:() Line:(0) filePath: \"./data/MedicalDB.db\" 3 ("));
    QVERIFY(lines.at(1).startsWith("Critical: File:() Line:(0) plain 7 ("));
}

// Without the lock the size test, delete and append of two messages
// interleave and lines tear or vanish.
void TestLog::twoThreadsWriteCompleteLines()
{
    TempProgramFolder folder;
    const int perThread = 400;
    const QString a = QString(300, QLatin1Char('a'));
    const QString b = QString(300, QLatin1Char('b'));
    auto writer = [perThread](const QString& text) {
        for (int i = 0; i < perThread; ++i)
            logMessageHandler(QtDebugMsg, QMessageLogContext(), text);
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    first.join();
    second.join();

    const QList<QByteArray> lines = readLog().split('\n');
    // 800 lines and the empty piece after the last line feed. At about 350 bytes a line the file
    // stays near 280 KB, far below the limit, so no line may be missing because of a deletion.
    QCOMPARE(lines.size(), 2 * perThread + 1);
    int as = 0, bs = 0;
    for (int i = 0; i < 2 * perThread; ++i) {
        const QByteArray& line = lines.at(i);
        QVERIFY(line.startsWith("Debug: File:() Line:(0) "));
        QVERIFY(line.endsWith(")\r"));
        // "Debug: File:() Line:(0) " is 24 characters long, so the text fills positions 24 to 323
        // and the space before the time stands at 324.
        const QByteArray text = line.mid(24, 300);
        if (text == a.toLatin1())
            ++as;
        else if (text == b.toLatin1())
            ++bs;
        QCOMPARE(line.at(24 + 300), ' ');
    }
    QCOMPARE(as, perThread);
    QCOMPARE(bs, perThread);
}

void TestLog::unwritableFolderIsIgnored()
{
    TempProgramFolder folder;
    // Opening a directory for writing fails whatever rights the user has, so this works for an
    // administrator as well.
    QVERIFY(QDir().mkdir(QString::fromLatin1(kLogName)));  // a folder in the file's place
    logMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("lost"));
    QVERIFY(QFileInfo(QString::fromLatin1(kLogName)).isDir());
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
