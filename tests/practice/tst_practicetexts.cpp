/*
 * Checks the rules behind the practice page's paging, clock, report texts and progress ring by
 * calling their functions directly, without opening a window. Each data-driven test takes its
 * inputs and expected result from the rows of its data function, so a new case usually needs only
 * a new row. Question numbers count from 1 while the start of a range counts from 0, and the
 * paging rows depend on that difference.
 */
#include "CRoundProcessBar.h"
#include "PracticeClock.h"
#include "PracticePaging.h"
#include "PracticeTexts.h"

#include <QLocale>
#include <QtTest>

class TstPracticeTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name: the slot ending in _data runs first, then the
    // test runs once per row. Rename the two together, or QFETCH finds no columns.
    void startIndex_data();
    void startIndex();
    void nextPage_data();
    void nextPage();
    void previousPage_data();
    void previousPage();
    void pageSizeBox_data();
    void pageSizeBox();
    void buttonTexts();
    void clock_data();
    void clock();
    void chapterReport_data();
    void chapterReport();
    void lastPracticeInChineseWhateverTheLocale();
    void pieSpan_data();
    void pieSpan();
};

void TstPracticeTexts::startIndex_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("start");
    QTest::newRow("none answered: question 1") << 0 << 0;
    // Practice resumes on the last answered question, not the one after it, so 5 answered gives
    // index 4, which is question 5. With none answered the index stays at 0 instead of going to
    // -1.
    QTest::newRow("one answered: question 1") << 1 << 0;
    QTest::newRow("five answered: question 5") << 5 << 4;
}

void TstPracticeTexts::startIndex()
{
    QFETCH(int, answered);
    QFETCH(int, start);
    QCOMPARE(PracticePaging::startIndex(answered), start);
}

void TstPracticeTexts::nextPage_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("start");
    QTest::newRow("question 1 of 10") << 1 << 10 << 1 << true << 1;
    // The number of the last question shown is also the zero-based index of the next one: after
    // question 10 the range starts at index 10, question 11.
    QTest::newRow("questions 6-10 of 12, size 5") << 10 << 12 << 5 << true << 10;
    QTest::newRow("last question: report") << 10 << 10 << 5 << false << 0;
    QTest::newRow("empty section: report") << 0 << 0 << 1 << false << 0;
}

void TstPracticeTexts::nextPage()
{
    QFETCH(int, last);
    QFETCH(int, total);
    QFETCH(int, size);
    QFETCH(bool, loads);
    QFETCH(int, start);
    PracticePaging::Range range;
    QCOMPARE(PracticePaging::nextPage(last, total, size, &range), loads);
    // The range is checked only when there is a page to load, so the start of 0 in the report rows
    // is just a filler. The count is the full page size even near the end: with 10 of 12 shown and
    // size 5 it is 5, though two questions remain.
    if (loads) {
        QCOMPARE(range.start, start);
        QCOMPARE(range.count, size);
    }
}

void TstPracticeTexts::previousPage_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // The start is first - 1 - size: 12 - 1 - 5 = 6, so indexes 6 to 10 are questions 7 to 11.
    QTest::newRow("from 12: the five before, 7-11") << 12 << 5 << true << 6 << 5;
    QTest::newRow("from 6: questions 1-5") << 6 << 5 << true << 0 << 5;
    // Fewer questions precede than a page holds, so the count shrinks to 2; a full 5 from index 0
    // would show question 3 and later ones again.
    QTest::newRow("from 3: questions 1-2") << 3 << 5 << true << 0 << 2;
    QTest::newRow("from 2, size 1: question 1") << 2 << 1 << true << 0 << 1;
    QTest::newRow("from 1: first page") << 1 << 5 << false << 0 << 0;
    QTest::newRow("nothing shown: first page") << 0 << 1 << false << 0 << 0;
}

void TstPracticeTexts::previousPage()
{
    QFETCH(int, first);
    QFETCH(int, size);
    QFETCH(bool, loads);
    QFETCH(int, start);
    QFETCH(int, count);
    PracticePaging::Range range;
    QCOMPARE(PracticePaging::previousPage(first, size, &range), loads);
    if (loads) {
        QCOMPARE(range.start, start);
        QCOMPARE(range.count, count);
    }
}

void TstPracticeTexts::pageSizeBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("20") << "20" << 20;
    QTest::newRow("100") << "100" << 100;
    QTest::newRow("blanks around") << " 7 " << 7;
    QTest::newRow("0 keeps the size") << "0" << 3;
    QTest::newRow("101 keeps the size") << "101" << 3;
    QTest::newRow("negative keeps the size") << "-2" << 3;
    QTest::newRow("no number keeps the size") << "abc" << 3;
    QTest::newRow("empty keeps the size") << "" << 3;
    QTest::newRow("fraction keeps the size") << "2.5" << 3;
}

void TstPracticeTexts::pageSizeBox()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    // The 3 is the size in use, which comes back whenever the text is not a whole number from 1 to
    // 100.
    QCOMPARE(PracticePaging::pageSize(text, 3), size);
}

void TstPracticeTexts::buttonTexts()
{
    QCOMPARE(PracticePaging::nextButtonText(1), QStringLiteral("下一题"));
    QCOMPARE(PracticePaging::previousButtonText(1), QStringLiteral("上一题"));
    // The wording changes from question to page as soon as a page holds more than one.
    QCOMPARE(PracticePaging::nextButtonText(2), QStringLiteral("下一页"));
    QCOMPARE(PracticePaging::previousButtonText(20), QStringLiteral("上一页"));
}

void TstPracticeTexts::clock_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("one second") << 1 << "计时:00:00:01";
    QTest::newRow("59 seconds") << 59 << "计时:00:00:59";
    QTest::newRow("one minute") << 60 << "计时:00:01:00";
    QTest::newRow("59:59") << 3599 << "计时:00:59:59";
    QTest::newRow("one hour") << 3600 << "计时:01:00:00";
    QTest::newRow("ten hours") << 36000 << "计时:10:00:00";
}

void TstPracticeTexts::clock()
{
    QFETCH(int, ticks);
    QFETCH(QString, text);
    PracticeClock clock;
    // Time is simulated by ticks, one per second, so even the ten-hour row needs no waiting.
    for (int i = 0; i < ticks; ++i)
        clock.tick();
    QCOMPARE(clock.text(), text);
}

void TstPracticeTexts::chapterReport_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("text");
    QTest::newRow("mode 0") << 0 << "第一章"
                            << "这是最后一页了，您真棒!\n 总题数:10 正确:5 错误:2 未答:3";
    QTest::newRow("mode 2 reads as mode 0") << 2 << "第一章"
                                            << "这是最后一页了，您真棒!\n 总题数:10 正确:5 错误:2 未答:3";
    QTest::newRow("mode 1 names the chapter")
        << 1 << "第一章 细胞" << "这是【第一章 细胞】最后一章了，您真棒!\n 总题数:10 正确:5 错误:2 未答:3";
    // Filling the text with chained arg() calls would take the %2 inside the chapter name for a
    // placeholder and put a count there.
    QTest::newRow("a chapter name with a marker stays as it is")
        << 1 << "第%2章" << "这是【第%2章】最后一章了，您真棒!\n 总题数:10 正确:5 错误:2 未答:3";
}

void TstPracticeTexts::chapterReport()
{
    QFETCH(int, mode);
    QFETCH(QString, chapter);
    QFETCH(QString, text);
    // The arguments are total 10, right 5 and answered 7; the report derives wrong as 7 - 5 = 2
    // and unanswered as 10 - 7 = 3.
    QCOMPARE(PracticeTexts::chapterReport(mode, chapter, 10, 5, 7), text);
}

void TstPracticeTexts::lastPracticeInChineseWhateverTheLocale()
{
    const QLocale previous;
    // An English default locale shows that the date text does not follow the default; the previous
    // one is put back at the end because the setting is shared by the whole process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime monday(QDate(2024, 1, 1), QTime(8, 9, 10));
    QCOMPARE(PracticeTexts::lastPractice(monday), QStringLiteral("2024年1月1日 08:09:10"));
    // Six days and twelve hours later gives 20:09:10, which pins the 24-hour clock; month and day
    // carry no leading zero.
    QCOMPARE(PracticeTexts::lastPractice(monday.addDays(6).addSecs(12 * 3600)), QStringLiteral("2024年1月7日 20:09:10"));
    // An invalid date, as for a section never practised, gives an empty text.
    QCOMPARE(PracticeTexts::lastPractice(QDateTime()), QString());
    QLocale::setDefault(previous);
}

void TstPracticeTexts::pieSpan_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<int>("span");
    // Spans are in Qt's sixteenths of a degree, where a full circle is 5760 and negative runs
    // clockwise: 45 / 180 * 5760 = 1440, hence -1440.
    QTest::newRow("quarter: 45 of 180") << 45.f << 180.f << -1440;
    QTest::newRow("a third: 1 of 3") << 1.f << 3.f << -1920;
    QTest::newRow("nothing: 0") << 0.f << 50.f << 0;
    QTest::newRow("full: at the maximum") << 50.f << 50.f << -5760;
    // The span stops at one full turn, although 80 of 50 would come to -9216.
    QTest::newRow("full: beyond the maximum") << 80.f << 50.f << -5760;
    QTest::newRow("negative runs counter-clockwise") << -10.f << 40.f << 1440;
    // A maximum of zero or less gives no span, which also keeps the ratio from dividing by zero.
    QTest::newRow("maximum 0: no pie") << 5.f << 0.f << 0;
    QTest::newRow("negative maximum: no pie") << 5.f << -3.f << 0;
}

void TstPracticeTexts::pieSpan()
{
    QFETCH(float, value);
    QFETCH(float, maximum);
    QFETCH(int, span);
    QCOMPARE(CRoundProcessBar::pieSpan(value, maximum), span);
}

QTEST_MAIN(TstPracticeTexts)
#include "tst_practicetexts.moc"
