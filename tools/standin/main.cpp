// kestrova-standin --program <folder> [--work <folder>] [--ready <file>] [--update] [--record-url <base URL>]
//                  [--api-url <base URL>]
// kestrova-standin --program <folder> --offline
//
// Serves the maker's services on 127.0.0.1 until it is stopped, after
// pointing the program folder's [Server] hosts and update key at itself;
// writes the base URL to the ready file once it answers. --update also
// offers the next database version as a signed package. --record-url points
// [Server] RecordUrl at another server (the real one) instead; --api-url points
// [Server] ApiUrl and PackageUrl there too, and the stand-in then builds and
// serves no subjects of its own. --offline only
// clears those hosts.
#include "ServicesStandIn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int quitPipe[2];

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(quitPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const QString program = option(QStringLiteral("--program"));
    if (program.isEmpty() || !QFile::exists(program + QStringLiteral("/Config.ini"))) {
        err << "usage: kestrova-standin --program <program folder with Config.ini> [--work <folder>] [--ready <file>] [--update] [--record-url <base URL>] [--api-url <base URL>] [--offline]\n";
        return 2;
    }
    if (args.contains(QStringLiteral("--offline")))
        return ServicesStandIn::writeServerUrls(program, QString()) ? 0 : 1;

    QString work = option(QStringLiteral("--work"));
    if (work.isEmpty())
        work = QDir(program).absoluteFilePath(QStringLiteral("../standin-work"));
    ServicesStandIn standIn(program, work);
    const QString apiUrl = option(QStringLiteral("--api-url"));
    standIn.setServeSubjects(apiUrl.isEmpty());
    if (!standIn.start()) {
        err << "kestrova-standin: " << standIn.errorText() << '\n';
        return 1;
    }
    if (args.contains(QStringLiteral("--update")))
        standIn.offerDatabaseUpdate();
    const QString recordUrl = option(QStringLiteral("--record-url"));
    if (!ServicesStandIn::writeServerUrls(program, standIn.baseUrl(), standIn.updatePublicKey(), recordUrl, apiUrl)) {
        err << "kestrova-standin: cannot write " << program << "/Config.ini\n";
        return 1;
    }
    // Stopped by SIGTERM or SIGINT: quit the loop cleanly.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) == 0) {
        auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    const QString ready = option(QStringLiteral("--ready"));
    if (!ready.isEmpty()) {
        QFile file(ready);
        if (file.open(QIODevice::WriteOnly))
            file.write(standIn.baseUrl().toUtf8() + '\n');
    }
    QTextStream(stdout) << "kestrova-standin: serving " << standIn.baseUrl() << Qt::endl;
    return app.exec();
}
