// The practice page on an enciphered generated bank of 50,000 questions
// whose section holds 500: from the click on a section row's learn button in
// the chapter browser to the page's first paint showing its first question
// (last column: until every cell of the page is in place), and from a click
// on "下一页" to the paint of the next page (after a pause in which a reader
// reads the page). Page sizes 1, 5 and 20; medians from one run, beside the
// targets.
//
//   bench_practicepage [repetitions] [questions] [pause ms]
#include "BenchBank.h"
#include "BenchSupport.h"
#include "ExamCellForm.h"
#include "ExamQuestionsWidget.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "SectionRow.h"
#include "StoreStatement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

const int kSectionSize = 500;

using BenchSupport::median;
using BenchSupport::threadCpuMs;

int firstInt(const QString& sql, const QVariantList& values = {})
{
    StoreStatement st(*SqliteClass::getInstance(), sql, values);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

// Moves whole question groups into `section` until it holds 500 questions
// that are not deleted; returns the count reached.
int fillSection(int section)
{
    QList<QPair<int, int>> groups;   // group id, live questions
    {
        StoreStatement st(*SqliteClass::getInstance(), QStringLiteral("select l.cateListId, count(q.queId) from tCateList l, tQue q "
                                         "where q.cateListId = l.cateListId and q.IsDel != '1' "
                                         "group by l.cateListId order by l.cateListId"));
        if (!st.exec())
            return -1;
        while (st.next())
            groups << qMakePair(st.toInt(0), st.toInt(1));
    }
    QList<int> chosen;
    int count = 0;
    for (const auto& group : qAsConst(groups)) {
        if (count + group.second > kSectionSize)
            continue;
        chosen << group.first;
        count += group.second;
        if (count == kSectionSize)
            break;
    }
    StoreStatement move(*SqliteClass::getInstance(), QStringLiteral("update tCateList set cateId = ? where cateListId = ?"));
    for (int id : qAsConst(chosen)) {
        if (!move.exec({section, id}))
            return -1;
    }
    return count;
}

// Notes the first paint of the question area once its top cell shows the
// wanted first question (the cells below it may still be on their way).
class PaintClock : public QObject
{
public:
    void watch(SingleQuestionModelFrom* page, int firstNumber)
    {
        m_page = page;
        m_first = firstNumber;
        m_painted = false;
        page->findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents"))->installEventFilter(this);
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_page && showsFirst() && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    bool showsFirst() const
    {
        auto* layout = m_page->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_add"));
        QWidget* cell = layout && layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
        auto* number = cell ? cell->findChild<QLabel*>(QStringLiteral("label_id")) : nullptr;
        return number && number->text() == QString::number(m_first);
    }

    QPointer<SingleQuestionModelFrom> m_page;
    int m_first = 0;
    bool m_painted = false;
};

void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Target
{
    int pageSize;
    double ms;   // median to stay under; 0: none set
    const char* text;
};

} // namespace

int main(int argc, char* argv[])
{
    BenchSupport::preferOffscreen();
    QApplication app(argc, argv);
    BenchSupport::silenceMessages();
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    const QStringList args = app.arguments().mid(1);
    const int repetitions = BenchSupport::argument(args, 0, 5, 30);
    const int questions = BenchSupport::argument(args, 1, 2000, 50000);
    const int pauseMs = BenchSupport::argument(args, 2, 0, 300);

    BenchBank bank;
    QString problem;
    if (!bank.prepare(questions, QByteArray(), true, &problem)) {
        out << problem << "\n";
        return 1;
    }
    SqliteClass* store = SqliteClass::getInstance();
    // The first section of the first chapter: the row the browser shows first.
    const int chapter = firstInt(QStringLiteral("select cateId from tCate where faId = "
                                                "(select cateId from tCate where faId = 0 order by ord limit 1) "
                                                "order by ord limit 1"));
    const int section = firstInt(QStringLiteral("select cateId from tCate where faId = ? order by ord limit 1"), {chapter});
    const int sectionSize = fillSection(section);
    if (sectionSize <= 0) {
        out << "section not filled\n";
        return 1;
    }

    ExamQuestionsWidget browser(*store);
    browser.setSkinColor(QStringLiteral("80,153,2,255"));
    browser.resize(1000, 700);
    browser.show();
    browser.showCurrentChapter();
    while (browser.isLoading() || browser.rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    // What the main window does with the section the browser sends.
    std::unique_ptr<SingleQuestionModelFrom> page;
    QWidget area;
    auto* areaLayout = new QVBoxLayout(&area);
    area.resize(1000, 700);
    area.show();
    QObject::connect(&browser, &ExamQuestionsWidget::sendDataToSingleQuestionForm, &browser,
                     [&](const SectionRow& section, int mode, QString chapterName) {
                         page.reset(new SingleQuestionModelFrom(*store));
                         page->setSkinColor(QStringLiteral("80,153,2,255"));
                         areaLayout->addWidget(page.get());
                         page->show();
                         page->setChapterData(section, mode, chapterName);
                     });
    QPushButton* learn = browser.rowAt(0)->findChild<QPushButton*>(QStringLiteral("pushButton_learn"));
    PaintClock paint;

    // Click, then events until the page holding `first` has been painted;
    // `wholeMs`: until all its cells are in place.
    double cpuMs = 0;
    double wholeMs = 0;
    auto shown = [&](QPushButton* button, int first) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        button->click();
        // Nothing paints inside the click: the page (a new one after the
        // learn button) is watched from here on.
        paint.watch(page.get(), first);
        while (!paint.painted())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpuMs = threadCpuMs() - cpuStart;
        const double ms = clock.nsecsElapsed() / 1e6;
        while (page->firstNumber() != first || page->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wholeMs = clock.nsecsElapsed() / 1e6;
        return ms;
    };
    auto openFirstPage = [&]() {
        page.reset();
        return shown(learn, 1);
    };
    auto cellsShown = [&]() {
        return page->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_add"))->count();
    };

    out << "Practice page: a section of " << sectionSize << " questions, bank of " << questions
        << " questions (enciphered), " << repetitions << " repetitions, " << pauseMs
        << QStringLiteral(" ms reading pause before each \"下一页\"\n");
    out << QStringLiteral("page size | first page median (ms) | \"下一页\" median (ms) | next / first | target (ms) | "
                          "first / target | next / target | GUI thread CPU, first / next (ms) | first page whole (ms)\n");
    const Target targets[] = {{1, 21, "keep 12-21"}, {5, 0, "-"}, {20, 50, "< 50"}};
    for (const Target& target : targets) {
        const int pageSize = target.pageSize;
        QSettings(QStringLiteral("Config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("QuestionCell/questionCellCount"), pageSize);
        std::vector<double> firsts;
        std::vector<double> firstsCpu;
        std::vector<double> wholes;
        for (int i = 0; i < repetitions + 1; ++i) {
            const double ms = openFirstPage();
            if (cellsShown() != pageSize) {
                out << "page size " << pageSize << ": " << cellsShown() << " cells\n";
                return 1;
            }
            if (i > 0) {   // the first opening warms caches and fonts
                firsts.push_back(ms);
                firstsCpu.push_back(cpuMs);
                wholes.push_back(wholeMs);
            }
            pause(pauseMs / 3);
        }
        std::vector<double> nexts;
        std::vector<double> nextsCpu;
        page.reset();
        for (int i = 0; i < repetitions + 1; ++i) {
            if (!page || page->lastNumber() + pageSize > sectionSize) {
                openFirstPage();
                pause(pauseMs);
            }
            QPushButton* down = page->findChild<QPushButton*>(QStringLiteral("pushButton_down"));
            const int first = page->lastNumber() + 1;
            const double ms = shown(down, first);
            if (cellsShown() != pageSize || page->firstNumber() != first) {
                out << "page size " << pageSize << ", next page: " << cellsShown() << " cells from "
                    << page->firstNumber() << "\n";
                return 1;
            }
            if (i > 0) {
                nexts.push_back(ms);
                nextsCpu.push_back(cpuMs);
            }
            pause(pauseMs);
        }
        page.reset();
        const double first = median(firsts);
        const double next = median(nexts);
        auto ratio = [&](double ms) {
            return target.ms > 0 ? QString::number(ms / target.ms, 'f', 2) : QStringLiteral("-");
        };
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 / %9 | %10\n")
                   .arg(pageSize, 9)
                   .arg(first, 0, 'f', 1)
                   .arg(next, 0, 'f', 1)
                   .arg(first > 0 ? next / first : 0, 0, 'f', 2)
                   .arg(QString::fromLatin1(target.text))
                   .arg(ratio(first))
                   .arg(ratio(next))
                   .arg(median(firstsCpu), 0, 'f', 1)
                   .arg(median(nextsCpu), 0, 'f', 1)
                   .arg(median(wholes), 0, 'f', 1);
        out.flush();
    }
    store->closeDB();
    return 0;
}
