// The quick-memorisation listing: from loadQuickQuestions() to the count in
// the viewer's summary, on an enciphered generated bank whose sections hold
// 100, 250 and 500 questions. Medians from one run; the time per question
// shows whether the listing grows faster than the section.
//
//   bench_quicklisting [repetitions] [questions]
#include "BenchBank.h"
#include "BenchSupport.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "ViewReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextStream>

#include <vector>

namespace {

// Builds three sections of growing size out of one generated bank and times the viewer listing
// each of them. For each size, fillSection() reassigns question groups to a fresh negative section
// id, and the count it returns decides which summary text main() waits for. The bank and the
// viewer are shared by all sizes, so groups moved for one size are no longer available to the
// next. A run ends when the label text matches, so the event loop has to keep turning while the
// viewer works.
const double kTargetMs = 1000;

using BenchSupport::median;

// Moves whole groups into the new section `section` until it holds `size`
// live questions; returns the count reached and how many of them show an
// image placeholder.
int fillSection(int section, int size, int* withImage)
{
    QList<QPair<int, int>> groups;
    {
        // Sections made by earlier calls have negative ids, so cateId > 0 keeps their groups from
        // being taken again.
        StoreStatement st(*SqliteClass::getInstance(), QStringLiteral("select l.cateListId, count(q.queId) from tCateList l, tQue q "
                                         "where q.cateListId = l.cateListId and q.IsDel != '1' and l.cateId > 0 "
                                         "group by l.cateListId order by l.cateListId"));
        if (!st.exec())
            return -1;
        while (st.next())
            groups << qMakePair(st.toInt(0), st.toInt(1));
    }
    int count = 0;
    StoreStatement move(*SqliteClass::getInstance(), QStringLiteral("update tCateList set cateId = ? where cateListId = ?"));
    for (const auto& group : qAsConst(groups)) {
        // A group is never split: one that would overshoot is skipped and later, smaller ones are
        // still tried. With size 100 and count 98, a group of 3 is passed over and a following
        // group of 2 completes the section. The result can therefore stay below size.
        if (count + group.second > size)
            continue;
        if (!move.exec({section, group.first}))
            return -1;
        count += group.second;
        if (count == size)
            break;
    }
    StoreStatement images(*SqliteClass::getInstance(), QStringLiteral("select count(*) from tQue q, tCateList l where q.cateListId = l.cateListId "
                                         "and l.cateId = ? and q.queText like '%.png]%'"),
                          {section});
    *withImage = images.exec() && images.next() ? images.toInt(0) : 0;
    return count;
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
    const int questions = BenchSupport::argument(args, 1, 2000, 10000);

    BenchBank bank;
    QString problem;
    if (!bank.prepare(questions, QByteArray(), true, &problem)) {
        out << problem << "\n";
        return 1;
    }
    SqliteClass* store = SqliteClass::getInstance();

    ViewReport viewer(*SqliteClass::getInstance());
    viewer.setSkinColor(QStringLiteral("80,153,2,255"));
    viewer.resize(1024, 700);
    viewer.show();
    QLabel* label = viewer.findChild<QLabel*>(QStringLiteral("label"));

    out << "Quick listing of one section (bank of " << questions << " questions, enciphered), " << repetitions
        << " repetitions\n";
    out << "questions | with image | median (ms) | per question (ms) | target (ms) | median / target\n";
    // Decremented before each use, so the sizes 100, 250 and 500 get sections -1001, -1002 and
    // -1003.
    int section = -1000;
    for (int size : {100, 250, 500}) {
        int withImage = 0;
        const int filled = fillSection(--section, size, &withImage);
        if (filled <= 0) {
            out << "section of " << size << " not filled\n";
            return 1;
        }
        // Must equal the viewer's summary character for character, tab and trailing spaces
        // included, or the wait below does not end.
        const QString done = QStringLiteral("\t总题：%1题  ").arg(filled);
        std::vector<double> times;
        for (int i = 0; i < repetitions + 1; ++i) {
            // Every repetition produces the same summary; without clearing, the previous run's
            // text would end the wait at once.
            label->clear();
            QElapsedTimer clock;
            clock.start();
            viewer.loadQuickQuestions(section);
            while (label->text() != done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();
            // The first run is left out as a warm-up, hence repetitions + 1 passes.
            if (i > 0)
                times.push_back(clock.nsecsElapsed() / 1e6);
        }
        // For example, a median of 500 ms over 250 questions prints 2.000 per question and 0.50 of
        // the target.
        const double m = median(times);
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6\n")
                   .arg(filled, 9)
                   .arg(withImage, 10)
                   .arg(m, 0, 'f', 1)
                   .arg(m / filled, 0, 'f', 3)
                   .arg(kTargetMs, 0, 'f', 0)
                   .arg(m / kTargetMs, 0, 'f', 2);
    }
    store->closeDB();
    return 0;
}
