#include "UploadClock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A server started under a language with digits of its own.
const bool g_arabicSystem = [] {
    qputenv("LC_ALL", "ar_EG.UTF-8");
    return true;
}();

} // namespace

class TstUploadClock : public QObject
{
    Q_OBJECT

private slots:
    void timesAreStoredInOneSpelling();
};

void TstUploadClock::timesAreStoredInOneSpelling()
{
    Q_UNUSED(g_arabicSystem)
    // Else this case would show nothing.
    QVERIFY(QLocale::system().zeroDigit() != QLatin1Char('0'));
    // Times are stored and compared as text, and the program reads them
    // back as sync times: in other digits they sorted apart and no
    // computer could read them.
    static const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    UploadClock clock;
    QStringList times;
    for (int i = 0; i < 3; ++i) {
        qint64 ticket = 0;
        times << clock.begin(ticket);
        clock.end(ticket);
    }
    times << clock.horizon();
    for (const QString& t : times)
        QVERIFY2(time.match(t).hasMatch() && t.at(0) == QLatin1Char('2'), qPrintable(t));
    QVERIFY(times[0] < times[1] && times[1] < times[2]);
}

QTEST_GUILESS_MAIN(TstUploadClock)
#include "tst_uploadclock.moc"
