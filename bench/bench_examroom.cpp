// The exam room on an enciphered generated bank of 50,000 questions: a
// dialogue paper (kind 1) and a 100-question mock exam drawn until the first
// question is shown, then answering a question and moving to the next one.
// Medians from one run. The machine may be shared: besides wall-clock time
// each step also reports the CPU time of the GUI thread, which other
// programs do not inflate.
//
//   bench_examroom [repetitions] [questions]
#include "BenchBank.h"
#include "BenchSupport.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreStatement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTextStream>

#include <vector>

namespace {

const double kReadyTargetMs = 1000;
const double kNextTargetMs = 50;

using BenchSupport::median;
using BenchSupport::threadCpuMs;

void closeTopLevels()
{
    QList<QPointer<QWidget>> all;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<NewTalkExamForm*>(w))
            all.prepend(w);
        else
            all << w;
    }
    for (const QPointer<QWidget>& w : all)
        delete w.data();
    QCoreApplication::processEvents();
}

// Answers the shown choice question with its first option.
bool pickFirstOption(NewTalkExamForm* room)
{
    auto* view = room->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));
    QWidget* cell = view ? view->currentCell() : nullptr;
    auto* table = cell ? cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions")) : nullptr;
    if (!table || table->rowCount() == 0)
        return false;
    QMetaObject::invokeMethod(cell, "receiveclicked", Q_ARG(int, 0));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchSupport::preferOffscreen();
    QApplication app(argc, argv);
    BenchSupport::silenceMessages();
    QTextStream out(stdout);

    const QStringList args = app.arguments().mid(1);
    const int repetitions = BenchSupport::argument(args, 0, 3, 7);
    const int questions = BenchSupport::argument(args, 1, 2000, 50000);

    BenchBank bank;
    QString problem;
    if (!bank.prepare(questions, QByteArray(), true, &problem)) {
        out << problem << "\n";
        return 1;
    }
    SqliteClass* store = SqliteClass::getInstance();
    StoreStatement(*SqliteClass::getInstance(), QStringLiteral("update tCate set choose = '1'")).exec();

    // 100 questions over the single-question types the bank has.
    QList<PaperPart*> rows;
    {
        const QList<QPair<int, int>> wanted{{1, 50}, {2, 30}, {6, 20}};
        for (const auto& w : wanted) {
            auto* row = new PaperPart;
            row->queTypeId = w.first;
            row->count = w.second;
            row->name = QStringLiteral("type %1").arg(w.first);
            rows << row;
        }
    }

    out << "Exam room on a bank of " << questions << " questions (enciphered), " << repetitions
        << " repetitions\n";
    out << "paper | median paper ready (ms) | target | ratio | median answer+next (ms) | target | ratio"
           " | answer+next GUI-thread CPU (ms) | ratio\n";
    for (int paper = 0; paper < 2; ++paper) {
        std::vector<double> ready;
        std::vector<double> next;
        std::vector<double> nextCpu;
        int shown = 0;
        for (int i = 0; i < repetitions + 1; ++i) {
            QElapsedTimer clock;
            clock.start();
            auto* room = new NewTalkExamForm(*SqliteClass::getInstance());
            room->resize(1024, 700);
            room->show();
            room->setSkinColor(QStringLiteral("80,153,2,255"));
            if (paper == 0)
                room->startTalkExam(1);
            else
                room->startMockExam(rows);
            while (!room->isReady())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();   // layout and paint of the first question
            const double readyMs = clock.nsecsElapsed() / 1e6;
            shown = room->totalCount();
            if (i > 0)   // the first paper warms caches and fonts
                ready.push_back(readyMs);

            // Answer and move on through the first part.
            for (int step = 0; step < 10; ++step) {
                QElapsedTimer move;
                move.start();
                const double cpuStart = threadCpuMs();
                pickFirstOption(room);
                const QString before = room->currentNumber();
                room->on_btn_next_clicked();
                QCoreApplication::processEvents();
                if (room->currentNumber() == before)
                    break;
                if (i > 0) {
                    next.push_back(move.nsecsElapsed() / 1e6);
                    nextCpu.push_back(threadCpuMs() - cpuStart);
                }
            }
            closeTopLevels();
        }
        const double r = median(ready);
        const double n = median(next);
        const double c = median(nextCpu);
        out << QStringLiteral("%1 (%2 questions) | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10\n")
                   .arg(paper == 0 ? QStringLiteral("dialogue kind 1") : QStringLiteral("mock exam"))
                   .arg(shown)
                   .arg(r, 0, 'f', 1)
                   .arg(kReadyTargetMs, 0, 'f', 0)
                   .arg(r / kReadyTargetMs, 0, 'f', 2)
                   .arg(n, 0, 'f', 1)
                   .arg(kNextTargetMs, 0, 'f', 0)
                   .arg(n / kNextTargetMs, 0, 'f', 2)
                   .arg(c, 0, 'f', 1)
                   .arg(c / kNextTargetMs, 0, 'f', 2);
    }
    qDeleteAll(rows);
    store->closeDB();
    return 0;
}
