// Costs of the store's driver on an enciphered bank against Qt's own QSQLITE
// driver on a plain copy of the same bank, as ratios from one run.
//
//   bench_store [questions]      (default 20000)
#include "BankTool.h"
#include "BenchSupport.h"
#include "SqliteClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

const char kProbe[] = "select name,sql from sqlite_master where type = 'table'";

// Best of several runs, in microseconds per repetition.
double measure(int runs, int repetitions, const std::function<void()>& body)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repetitions; ++i)
            body();
        best = std::min(best, t.nsecsElapsed() / 1000.0 / repetitions);
    }
    return best;
}

QSqlDatabase openQtDriver(const QString& file)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("qt-sqlite"), false);
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt-sqlite"));
    db.setDatabaseName(file);
    db.open();
    return db;
}

// Best of several interleaved runs of two bodies, so neither gains from
// running after the other.
std::pair<double, double> measurePair(int runs, int repetitions, const std::function<void()>& ours,
                                      const std::function<void()>& qt)
{
    double a = 1e300, b = 1e300;
    for (int r = 0; r < runs; ++r) {
        if (r % 2) {
            b = std::min(b, measure(1, repetitions, qt));
            a = std::min(a, measure(1, repetitions, ours));
        } else {
            a = std::min(a, measure(1, repetitions, ours));
            b = std::min(b, measure(1, repetitions, qt));
        }
    }
    return {a, b};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    const int questions = argc > 1 ? std::max(100, atoi(argv[1])) : 20000;

    QTemporaryDir dir;
    if (!BenchSupport::enterProgramFolder(dir))
        return 1;

    QTextStream quiet(stderr);
    BankTool tool(*SqliteClass::getInstance(), out, quiet);
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const QString keyed = dir.filePath(QStringLiteral("MedicalDB.db"));
    if (!tool.generate(BankTool::defaultSourceFolder(), plain, questions, false) || !tool.encipher(plain, keyed))
        return 1;
    const QString key = BenchSupport::key();

    SqliteClass* store = SqliteClass::getInstance();
    QList<int> ids;
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i)
        ids << 1 + int(random.bounded(questions));

    out << "bank: " << questions << " questions\n";
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("measure"), -40).arg(QStringLiteral("ours us"), 10)
               .arg(QStringLiteral("Qt us"), 10).arg(QStringLiteral("ratio"), 8);
    auto row = [&](const QString& name, double ours, double qt) {
        out << QStringLiteral("%1 %2 %3 %4\n").arg(name, -40).arg(ours, 10, 'f', 1).arg(qt, 10, 'f', 1)
                   .arg(ours / qt, 8, 'f', 2);
    };

    // Open with key, key probe included (the store's open), against Qt's
    // driver opening the plain copy and running the same probe.
    const auto open = measurePair(6, 50, [&] {
        store->openDB(keyed, key, 1);
        store->closeDB();
    }, [&] {
        QSqlDatabase db = openQtDriver(plain);
        QSqlQuery(db).exec(QString::fromLatin1(kProbe));
        db.close();
    });
    row(QStringLiteral("open with key + key probe"), open.first, open.second);
    // The same open of the plain copy without a key: what the store and the
    // driver cost beside the key derivation.
    const auto openPlain = measurePair(6, 50, [&] {
        store->openDB(plain, QString(), 1);
        store->closeDB();
    }, [&] {
        QSqlDatabase db = openQtDriver(plain);
        QSqlQuery(db).exec(QString::fromLatin1(kProbe));
        db.close();
    });
    row(QStringLiteral("open without key + probe, plain copy"), openPlain.first, openPlain.second);

    // The key probe alone on an open connection.
    store->openDB(keyed, key, 1);
    QSqlDatabase qt = openQtDriver(plain);
    const auto probe = measurePair(6, 500, [&] { store->checkDBPassword(); },
                                   [&] { QSqlQuery(qt).exec(QString::fromLatin1(kProbe)); });
    row(QStringLiteral("key probe"), probe.first, probe.second);

    // Prepare, bind, step: one question by id.
    const QString byId = QStringLiteral("select queText, answer, prompt from tQue where queId = ?");
    auto roundTrip = [&](QSqlDatabase db) {
        return [&, db] {
            for (int id : qAsConst(ids)) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                q.prepare(byId);
                q.addBindValue(id);
                q.exec();
                q.next();
                q.value(0);
            }
        };
    };
    // A whole table read forward: every page deciphered.
    auto scan = [&](QSqlDatabase db) {
        return [db] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from tQue"));
            while (q.next())
                q.value(2);
        };
    };
    const int perTrip = ids.size();
    auto trip = measurePair(6, 1, roundTrip(store->database()), roundTrip(qt));
    row(QStringLiteral("round trip, enciphered bank"), trip.first / perTrip, trip.second / perTrip);
    auto full = measurePair(12, 1, scan(store->database()), scan(qt));
    row(QStringLiteral("full scan of tQue, enciphered bank"), full.first, full.second);
    store->closeDB();

    // The driver alone: both drivers on the plain copy.
    store->openDB(plain, QString(), 1);
    trip = measurePair(6, 1, roundTrip(store->database()), roundTrip(qt));
    row(QStringLiteral("round trip, both on the plain copy"), trip.first / perTrip, trip.second / perTrip);
    full = measurePair(12, 1, scan(store->database()), scan(qt));
    row(QStringLiteral("full scan, both on the plain copy"), full.first, full.second);
    store->closeDB();
    qt.close();
    out.flush();
    return 0;
}
