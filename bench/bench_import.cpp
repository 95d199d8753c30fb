// The question import against generating a bank of as many questions: a
// 10,000-row CSV of the shapes a school writes (single questions, A3 and B1
// groups, quoted stems of several lines) imported into an enciphered bank,
// and `generate` of 10,000 questions as the floor. Prints
//   <name> | <program> | <floor> | ratio <r>
// with the median of three runs each.
//
//   bench_import [rows]      (default 10000)
#include "BankTool.h"
#include "SqliteClass.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QByteArray questionsCsv(int rows)
{
    QByteArray csv = "\xEF\xBB\xBF章,节,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片\r\n";
    const QByteArray options = "甲选项,乙选项,丙选项,丁选项,戊选项,,,";
    int written = 0;
    for (int n = 0; written < rows; ++n) {
        const QByteArray place = QStringLiteral("第%1章,第%2节,").arg(n / 400 + 1).arg(n / 40 + 1).toUtf8();
        const QByteArray number = QByteArray::number(n);
        if (n % 10 == 7 && rows - written >= 3) {
            csv += place + "A3型题,\"（共用题干）病例" + number + "。\r\n第二行\",,,,,,,,,,,a" + number + ",\r\n";
            for (int q = 0; q < 3; ++q, ++written)
                csv += place + "A3型题,问题" + number + ',' + options + ",B,解析,a" + number + ",\r\n";
        } else if (n % 10 == 9 && rows - written >= 2) {
            csv += place + "B1型题,," + options + ",,,b" + number + ",\r\n";
            for (int q = 0; q < 2; ++q, ++written)
                csv += place + "B1型题,配伍" + number + ",,,,,,,,,C,解析,b" + number + ",\r\n";
        } else {
            csv += place + (n % 3 ? "A1型题,题目" : "X型题,题目") + number + ',' + options + (n % 3 ? ",D" : ",\"A, C\"")
                   + ",解析" + number + ",,\r\n";
            ++written;
        }
    }
    return csv;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    QString log;
    QTextStream quiet(&log);
    const int rows = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;

    QTemporaryDir dir;
    if (!BenchSupport::enterProgramFolder(dir))
        return 1;
    QFile csv(dir.filePath(QStringLiteral("questions.csv")));
    if (!csv.open(QIODevice::WriteOnly) || csv.write(questionsCsv(rows)) < 0)
        return 1;
    csv.close();

    BankTool tool(*SqliteClass::getInstance(), quiet, quiet);
    bool ok = true;
    const double imported = BenchSupport::medianMs(3, {}, [&] {
        return tool.importCsv(csv.fileName(), dir.filePath(QStringLiteral("imported.db")), QStringLiteral("基准"), QString());
    }, &ok);
    const double generated = BenchSupport::medianMs(3, {}, [&] {
        return tool.generate(BankTool::defaultSourceFolder(), dir.filePath(QStringLiteral("generated.db")), rows, true);
    }, &ok);
    if (!ok) {
        QTextStream(stderr) << log;
        return 1;
    }
    out << BenchSupport::ratioLine(QStringLiteral("import %1 rows (target under 10 s)").arg(rows),
                                   QStringLiteral("%1 ms").arg(imported, 0, 'f', 0),
                                   QStringLiteral("generate %1 questions %2 ms").arg(rows).arg(generated, 0, 'f', 0),
                                   imported / generated)
        << '\n';
    return 0;
}
