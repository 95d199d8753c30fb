/*
 * Reads the command line, settles the settings, opens the store and then either serves or carries
 * out one command. run() parts options from command words; readSettings() and runByTheOwner() must
 * both pass before the context opens anything. Without words serve() runs until a signal or the
 * server's own end, with a second thread waiting for the signal; the two share a flag and a
 * condition that bound how long a stop may take. Exit codes here are 0 for done, 1 for a failure
 * and 2 for wrong usage.
 */
#include "ServerCommand.h"

#include "FeedbackCommand.h"
#include "HttpServer.h"
#include "InstallsCommand.h"
#include "KeyCommand.h"
#include "ReleaseCommand.h"
#include "ServerContext.h"
#include "SubjectCommand.h"
#include "TlsFiles.h"
#include "WorkFolders.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Seconds a stop waits for requests still at work.
constexpr int kStopGraceSeconds = 5;

const char kUsage[] =
    "用法：kestrova-server [--config 文件] [--data 目录] [--listen 主机:端口] [check | user add|passwd|remove 手机号 | user list"
    " | subject … | key new [--out 文件] | key public 文件 | release database|program 版本 更新包.zip --key 签名密钥"
    " | feedback list|reports list|installs list [--since 日期] [--json]]";

// `options` holds names and values in turn, as run() collects them, so the step of two and at(i +
// 1) stay in range. An option given twice counts by its last value.
bool readSettings(const QStringList& options, ServerSettings& settings, QString* error)
{
    QString config;
    QString data;
    QString listen;
    for (int i = 0; i < options.size(); i += 2) {
        const QString& name = options.at(i);
        const QString& value = options.at(i + 1);
        if (name == QLatin1String("--config"))
            config = value;
        else if (name == QLatin1String("--data"))
            data = value;
        else if (name == QLatin1String("--listen"))
            listen = value;
    }
    // The system file is optional: it is taken only where it exists. A file named with --config
    // must be there, or load() fails.
    if (config.isEmpty() && QFileInfo(ServerSettings::systemFile()).isFile())
        config = ServerSettings::systemFile();
    if (!config.isEmpty() && !settings.load(config, error))
        return false;
    // Applied after load(), so that the command line wins over the file.
    if (!data.isEmpty())
        settings.dataDir = data;
    if (!listen.isEmpty() && !settings.setListen(listen)) {
        *error = QStringLiteral("--listen 应为 主机:端口");
        return false;
    }
    // Either one will do: a database address needs no data folder, and a data folder no address.
    if (settings.databaseUrl.isEmpty() && settings.dataDir.isEmpty()) {
        *error = QStringLiteral("未指定数据目录（--data）或数据库（[Database] Url）");
        return false;
    }
    return true;
}

// root working in a folder of the service's user would leave files there
// (the database and its journal, published packages) that the service can
// neither read nor write; the administrator runs commands as that user.
bool runByTheOwner(const ServerSettings& settings, QString* error)
{
    if (geteuid() != 0)
        return true;
    for (const QString& folder : {settings.dataDir, settings.packageDir()}) {
        struct stat info {};
        // Nothing to protect in a folder that is unset, not there yet, or root's own.
        if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid == 0)
            continue;
        // Null for a user id without an account entry; the message then shows the number itself.
        const passwd* owner = getpwuid(info.st_uid);
        const QString name = owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(info.st_uid);
        *error = QStringLiteral("%1 属于用户 %2，以 root 运行会留下该用户无法读写的文件；请以该用户运行：runuser -u %2 -- kestrova-server …")
                     .arg(folder, name);
        return false;
    }
    return true;
}

// Returns once serving is over and the waiter has been joined; 1 when the address could not be
// bound or run() reports failure.
int serve(ServerContext& context, QTextStream& err)
{
    if (context.settings.allowUnauthenticated)
        err << QStringLiteral("警告：[Records] AllowUnauthenticated=1，任何人知道手机号即可读写其记录") << Qt::endl;
    if (!context.stats->isOn())
        err << QStringLiteral("安装统计未开启：[Stats] Key 为空，程序的安装报告不予保存") << Qt::endl;
    // SIGINT and SIGTERM end the server from a thread of their own; the
    // pool's threads inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread is started: a thread with these signals unblocked could receive
    // one, and its default action would end the process at once. sigwait() below also needs them
    // blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    HttpServer server(context);
    QString error;
    if (!server.bind(&error)) {
        err << error << Qt::endl;
        // No thread will wait for the signals now, so they get their usual effect back.
        pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
        return 1;
    }
    err << QStringLiteral("kestrova-server 在 ") << context.settings.listenHost << ":" << server.port() << QStringLiteral(" 上服务") << Qt::endl;
    // Tells the main thread whether the waiter already has its signal, so that it knows if one
    // must still be sent.
    std::atomic<bool> stopped{false};
    std::mutex endMutex;
    std::condition_variable endCondition;
    bool ended = false;
    // Handles the stop outside a signal handler, where locks and ordinary calls are allowed. It
    // uses this function's locals by reference, so it must be joined before they go.
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        // Set before stop(), so that when run() returns because of it, the main thread sees the
        // flag and sends no second signal.
        stopped = true;
        server.stop();
        // Waits on clients end at once; a request still at work (a long
        // store call) gets a few seconds. What it had not committed, the
        // store rolls back; what was acknowledged is kept.
        std::unique_lock<std::mutex> lock(endMutex);
        // The predicate covers a wake without cause, and also a run() that ended before this wait
        // began: the notification is then past, but `ended` is already true.
        if (!endCondition.wait_for(lock, std::chrono::seconds(kStopGraceSeconds), [&] { return ended; })) {
            std::fprintf(stderr, "kestrova-server: a request did not end within %d s of the stop; ending without it\n",
                         kStopGraceSeconds);
            std::fflush(stderr);
            // Leaves without destructors or exit handlers, which could wait on the request that is
            // still at work. Hence the flush by hand just before.
            std::_Exit(0);
        }
    });
    const bool served = server.run();
    {
        // Changed under the lock, so that it cannot fall between the waiter's test of the flag and
        // its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(endMutex);
        ended = true;
    }
    endCondition.notify_all();
    // Wakes the waiter when serving ended on its own. The signals stay
    // blocked: one sent twice must not end the exit half-way.
    if (!stopped.load())
        kill(getpid(), SIGTERM);
    // A std::thread destroyed while still joinable terminates the process.
    waiter.join();
    return served ? 0 : 1;
}

// words[0] is "user", words[1] the verb and words[2] the phone. `list` takes no phone and is
// answered first; the other verbs need exactly three words. They share one outcome, whose common
// failures are reported together after the branches.
int userCommand(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err)
{
    const QString verb = words.value(1);
    if (verb == QLatin1String("list") && words.size() == 2) {
        QList<QPair<QString, qint64>> accounts;
        if (context.storage->rowsByPhone(accounts) != Storage::Done) {
            err << QStringLiteral("无法读取账号") << Qt::endl;
            return 1;
        }
        // The phone alone, unless the account has used most of its rows.
        const qint64 limit = context.settings.maxRowsPerAccount;
        // Compared in whole numbers, so nothing is rounded: with a limit of 1000, 799 rows give
        // 7990 against 8000 and print the phone alone, 800 rows are near the limit, and 1000 have
        // reached it.
        for (const auto& account : qAsConst(accounts)) {
            out << account.first;
            if (account.second >= limit)
                out << QStringLiteral("  记录 %1 条，已达上限 %2").arg(account.second).arg(limit);
            else if (account.second * 10 >= limit * 8)
                out << QStringLiteral("  记录 %1 条，接近上限 %2").arg(account.second).arg(limit);
            out << Qt::endl;
        }
        return 0;
    }
    const QString phone = words.value(2);
    if (words.size() != 3) {
        err << QString::fromUtf8(kUsage) << Qt::endl;
        return 2;
    }
    // Checked ahead of the verb, so no store call is made with a malformed phone.
    if (!AccountService::validPhone(phone)) {
        err << QStringLiteral("错误：手机号无效：应为 5 到 20 位数字") << Qt::endl;
        return 2;
    }
    QString password;
    Storage::Outcome outcome = Storage::NotFound;
    if (verb == QLatin1String("add")) {
        outcome = context.accounts->addUser(phone, password);
        // Only adding can meet an account that exists, so this outcome is told here; the rest are
        // handled below for all three verbs.
        if (outcome == Storage::Exists) {
            err << QStringLiteral("账号 ") << phone << QStringLiteral(" 已存在") << Qt::endl;
            return 1;
        }
    } else if (verb == QLatin1String("passwd")) {
        outcome = context.accounts->resetPassword(phone, password);
    } else if (verb == QLatin1String("remove")) {
        outcome = context.storage->removeAccount(phone);
    } else {
        err << QString::fromUtf8(kUsage) << Qt::endl;
        return 2;
    }
    if (outcome == Storage::NotFound) {
        err << QStringLiteral("没有账号 ") << phone << Qt::endl;
        return 1;
    }
    // Whatever is neither Done nor one of the outcomes told above counts as a database failure.
    if (outcome != Storage::Done) {
        err << QStringLiteral("数据库暂时不可用") << Qt::endl;
        return 1;
    }
    if (verb == QLatin1String("remove")) {
        out << QStringLiteral("已删除账号 ") << phone << QStringLiteral(" 及其记录") << Qt::endl;
    } else {
        // The password alone on the last line, for a script to take.
        // A QTextStream takes a bare char literal as Latin-1.
        out << (verb == QLatin1String("add") ? QStringLiteral("已添加账号 ") : QStringLiteral("已重设密码 ")) << phone << QStringLiteral("，初始密码：") << Qt::endl;
        out << password << Qt::endl;
    }
    return 0;
}

} // namespace

namespace ServerCommand {

// Splits the arguments in one pass: "--data d user list" gives the options {--data, d} and the
// words {user, list}. The steps after it run from cheap to costly, each returning on failure
// before the next begins.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList options;
    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // These three are taken wherever they stand, even after the command's words, and always
        // together with their value.
        if (a == QLatin1String("--config") || a == QLatin1String("--data") || a == QLatin1String("--listen")) {
            if (i + 1 >= arguments.size()) {
                err << QString::fromUtf8(kUsage) << Qt::endl;
                return 2;
            }
            options << a << arguments.at(++i);
        } else if (a.startsWith(QLatin1String("--")) && words.isEmpty()) {
            err << QString::fromUtf8(kUsage) << Qt::endl;
            return 2;
        } else {
            words << a;
        }
    }
    // A key is made without a store.
    if (words.value(0) == QLatin1String("key"))
        return KeyCommand::run(words, out, err);
    ServerSettings settings;
    QString error;
    // The owner is checked before the context opens, because opening the store as root could
    // already create files there. The `||` also keeps the check from running on settings that
    // failed to load.
    if (!readSettings(options, settings, &error) || !runByTheOwner(settings, &error)) {
        err << QStringLiteral("错误：") << error << Qt::endl;
        return 1;
    }
    ServerContext context(settings);
    if (!context.open(&error)) {
        err << QStringLiteral("错误：") << error << Qt::endl;
        return 1;
    }
    if (words.isEmpty())
        return serve(context, err);
    // Tries what serving depends on without binding the port. The store has been opened by now, so
    // a failure there was reported above.
    if (words.first() == QLatin1String("check") && words.size() == 1) {
        QString detail;
        if (!settings.tlsCertificate.isEmpty()) {
            QString tls = TlsFiles::problem(settings.tlsCertificate, settings.tlsKey);
            // A server is built only to see whether it accepts the pair, and dropped again. It is
            // tried only when the files themselves show no problem, whose message says more.
            if (tls.isEmpty() && !HttpServer(context).isValid())
                tls = QStringLiteral("无法使用 TLS 证书 %1 与私钥 %2").arg(settings.tlsCertificate, settings.tlsKey);
            if (!tls.isEmpty()) {
                err << QStringLiteral("错误：") << tls << Qt::endl;
                return 1;
            }
        }
        if (context.storage->probe(&detail) != Storage::Done) {
            err << QStringLiteral("错误：数据库无法读取") << Qt::endl;
            return 1;
        }
        QString folders;
        if (!WorkFolders::prepare(settings, &folders)) {
            err << QStringLiteral("错误：") << folders << Qt::endl;
            return 1;
        }
        // Only a warning: the check still ends with 0.
        const QString open = WorkFolders::othersMayRead(settings.dataDir);
        if (!open.isEmpty())
            err << QStringLiteral("警告：") << open << Qt::endl;
        out << QStringLiteral("正常：") << detail << QStringLiteral("，监听 ") << settings.listenHost << ":" << settings.listenPort
            << (settings.tlsCertificate.isEmpty() ? QString() : QStringLiteral("（TLS）"))
            << (context.stats->isOn() ? QString() : QStringLiteral("，安装统计未开启（[Stats] Key）")) << Qt::endl;
        return 0;
    }
    if (words.first() == QLatin1String("user"))
        return userCommand(context, words, out, err);
    if (words.first() == QLatin1String("release"))
        return ReleaseCommand::run(context, words, out, err);
    if (words.first() == QLatin1String("feedback") || words.first() == QLatin1String("reports"))
        return FeedbackCommand::run(context, words, out, err);
    if (words.first() == QLatin1String("installs"))
        return InstallsCommand::run(context, words, out, err);
    if (words.first() == QLatin1String("subject"))
        return SubjectCommand::run(context, words, out, err);
    // Reached by an unknown word, and by "check" with anything after it.
    err << QString::fromUtf8(kUsage) << Qt::endl;
    return 2;
}

} // namespace ServerCommand
