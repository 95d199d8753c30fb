// Opening a section for practice: from the click on a section row's learn
// button in the chapter browser to the practice page showing its first page
// of question cells, on an enciphered generated bank whose section holds
// 500 questions. Page size 1 and 20; medians from one run.
//
//   bench_practicepage [repetitions] [questions]
#include "BankTool.h"
#include "ExamCellForm.h"
#include "ExamQuestionsWidget.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "SqliteData.h"
#include "StoreStatement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kKey = QStringLiteral("BenchKeyBenchKeyBenchKeyBen");
const int kSectionSize = 500;
const double kTargetMs = 100;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

int firstInt(const QString& sql, const QVariantList& values = {})
{
    StoreStatement st(sql, values);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

// Moves whole question groups into `section` until it holds 500 questions
// that are not deleted; returns the count reached.
int fillSection(int section)
{
    QList<QPair<int, int>> groups;   // group id, live questions
    {
        StoreStatement st(QStringLiteral("select l.cateListId, count(q.queId) from tCateList l, tQue q "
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
    StoreStatement move(QStringLiteral("update tCateList set cateId = ? where cateListId = ?"));
    for (int id : qAsConst(chosen)) {
        if (!move.exec({section, id}))
            return -1;
    }
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    const int repetitions = args.size() > 0 ? std::max(5, args.at(0).toInt()) : 30;
    const int questions = args.size() > 1 ? std::max(2000, args.at(1).toInt()) : 10000;

    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("Config.ini")));
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly))
        return 1;
    config.write("[Data]\r\nDBKey=" + kKey.toLatin1() + "\r\n");
    config.close();
    QDir::setCurrent(dir.path());

    QString sink;
    QTextStream toSink(&sink);
    BankTool tool(toSink, toSink);
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    if (!tool.generate(BankTool::defaultSourceFolder(), QDir(data).filePath(QStringLiteral("MedicalDB.db")), questions,
                       true)) {
        out << "bank not generated: " << sink << "\n";
        return 1;
    }

    SqliteClass* store = SqliteClass::getInstance();
    if (store->openDB(data, kKey, 0) != 2 || store->loadQueTypes() != 0) {
        out << "bank not opened\n";
        return 1;
    }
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

    ExamQuestionsWidget browser;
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
                     [&](SqliteData* record, int mode, QString chapterName) {
                         page.reset(new SingleQuestionModelFrom());
                         page->setSkinColor(QStringLiteral("80,153,2,255"));
                         areaLayout->addWidget(page.get());
                         page->show();
                         page->setChapterData(record, mode, chapterName);
                     });
    QPushButton* learn = browser.rowAt(0)->findChild<QPushButton*>(QStringLiteral("pushButton_learn"));

    out << "Opening a section of " << sectionSize << " questions (bank of " << questions
        << " questions, enciphered), " << repetitions << " repetitions\n";
    out << "page size | median click to page shown (ms) | target (ms) | median / target\n";
    for (int pageSize : {1, 20}) {
        QSettings(QStringLiteral("Config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("QuestionCell/questionCellCount"), pageSize);
        std::vector<double> times;
        for (int i = 0; i < repetitions + 1; ++i) {
            QElapsedTimer clock;
            clock.start();
            learn->click();
            while (!page || page->lastNumber() == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();   // layout and paint of the new cells
            const double ms = clock.nsecsElapsed() / 1e6;
            const int built = page->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_add"))->count();
            if (built != pageSize) {
                out << "page size " << pageSize << ": " << built << " cells\n";
                return 1;
            }
            if (i > 0)   // the first opening warms caches and fonts
                times.push_back(ms);
            page.reset();
        }
        const double m = median(times);
        out << QStringLiteral("%1 | %2 | %3 | %4\n")
                   .arg(pageSize, 9)
                   .arg(m, 0, 'f', 1)
                   .arg(kTargetMs, 0, 'f', 0)
                   .arg(m / kTargetMs, 0, 'f', 2);
    }
    store->closeDB();
    return 0;
}
