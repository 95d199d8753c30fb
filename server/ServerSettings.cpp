/*
 * Holds the server's settings: load() lays an ini file over the values already present and then
 * checks them as a whole, while the small methods derive folders and limits from the result. A key
 * the file leaves out keeps its present value. setListen() serves both the file and the command
 * line, so both accept the same form. The derived folders are worked out at each call, so they
 * follow a data folder changed after loading.
 */
#include "ServerSettings.h"

#include "RequestKey.h"
#include "TrustedProxies.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

// Changes host and port together or not at all: both are assigned only after the port has passed.
bool ServerSettings::setListen(const QString& text)
{
    // The last colon, as an IPv6 host has colons of its own: "::1:8080" gives "::1" and 8080.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // -1 is a text without a colon, 0 one without a host.
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    // Port 0 is allowed: the system then picks a free one when binding.
    if (!ok || port < 0 || port > 65535)
        return false;
    listenHost = text.left(colon);
    listenPort = port;
    return true;
}

QString ServerSettings::systemFile()
{
    return QStringLiteral("/etc/kestrova-server/server.ini");
}

// On false, fields read before the failure may already hold the file's values, so the caller must
// not go on with these settings.
bool ServerSettings::load(const QString& file, QString* error)
{
    // Asked first because QSettings treats a missing file as an empty one and reports no error.
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("找不到设置文件 %1").arg(file);
        return false;
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *error = QStringLiteral("设置文件 %1 格式错误").arg(file);
        return false;
    }
    const QString listen = ini.value(QStringLiteral("Server/Listen")).toString();
    if (!listen.isEmpty() && !setListen(listen)) {
        *error = QStringLiteral("[Server] Listen 应为 主机:端口");
        return false;
    }
    dataDir = ini.value(QStringLiteral("Server/Data"), dataDir).toString();
    spoolFolder = ini.value(QStringLiteral("Server/SpoolFolder"), spoolFolder).toString();
    databaseUrl = ini.value(QStringLiteral("Database/Url"), databaseUrl).toString();
    // A text that is not a number reads as 0, here and for the limits below, and the range check
    // near the end refuses it.
    maxBodyBytes = ini.value(QStringLiteral("Limits/MaxBodyBytes"), maxBodyBytes).toLongLong();
    bodyMemoryBytes = ini.value(QStringLiteral("Limits/BodyMemoryBytes"), bodyMemoryBytes).toLongLong();
    spoolBytes = ini.value(QStringLiteral("Limits/SpoolBytes"), spoolBytes).toLongLong();
    // Tests for the key and not for a value: an empty entry clears the list, while a missing one
    // leaves it as it was.
    if (ini.contains(QStringLiteral("Server/TrustedProxies"))) {
        trustedProxies.clear();
        // "a, b" comes as a list, one address as a text.
        for (const QString& p : ini.value(QStringLiteral("Server/TrustedProxies")).toStringList()) {
            for (const QString& address : p.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                trustedProxies << address;
        }
        // One bad address fails the whole load, so a mistyped proxy is noticed at the start and
        // not silently passed over.
        for (const QString& address : qAsConst(trustedProxies)) {
            if (TrustedProxies::canonical(address.toStdString()).empty()) {
                *error = QStringLiteral("[Server] TrustedProxies 中的 %1 不是 IP 地址").arg(address);
                return false;
            }
        }
    }
    ioTimeoutSeconds = ini.value(QStringLiteral("Limits/IoTimeoutSeconds"), ioTimeoutSeconds).toInt();
    headTimeoutSeconds = ini.value(QStringLiteral("Limits/HeadTimeoutSeconds"), headTimeoutSeconds).toInt();
    connectionsPerAddress = ini.value(QStringLiteral("Limits/ConnectionsPerAddress"), connectionsPerAddress).toInt();
    connections = ini.value(QStringLiteral("Limits/Connections"), connections).toInt();
    workers = ini.value(QStringLiteral("Limits/Workers"), workers).toInt();
    loginPerMinute = ini.value(QStringLiteral("Limits/LoginPerMinute"), loginPerMinute).toInt();
    guessesPerHour = ini.value(QStringLiteral("Limits/GuessesPerAccountPerHour"), guessesPerHour).toInt();
    passwordChecksAtOnce = ini.value(QStringLiteral("Limits/PasswordChecksAtOnce"), passwordChecksAtOnce).toInt();
    feedbackPerMinute = ini.value(QStringLiteral("Limits/FeedbackPerMinute"), feedbackPerMinute).toInt();
    statsPerMinute = ini.value(QStringLiteral("Limits/StatsPerMinute"), statsPerMinute).toInt();
    statsNewPerAddressPerDay =
        ini.value(QStringLiteral("Limits/StatsNewComputersPerAddressPerDay"), statsNewPerAddressPerDay).toInt();
    statsPerMachinePerHour = ini.value(QStringLiteral("Limits/StatsPerComputerPerHour"), statsPerMachinePerHour).toInt();
    openAccounts = ini.value(QStringLiteral("Accounts/Open"), openAccounts).toBool();
    tokenDays = ini.value(QStringLiteral("Accounts/TokenDays"), tokenDays).toInt();
    hashStrength = ini.value(QStringLiteral("Accounts/HashStrength"), hashStrength).toString();
    allowUnauthenticated = ini.value(QStringLiteral("Records/AllowUnauthenticated"), allowUnauthenticated).toBool();
    maxRowsPerAccount = ini.value(QStringLiteral("Records/MaxRowsPerAccount"), maxRowsPerAccount).toLongLong();
    downloadsPerAccount = ini.value(QStringLiteral("Records/DownloadsPerAccount"), downloadsPerAccount).toInt();
    largeDownloadsAtOnce = ini.value(QStringLiteral("Records/LargeDownloadsAtOnce"), largeDownloadsAtOnce).toInt();
    feedbackAppKey = ini.value(QStringLiteral("Feedback/AppKey"), feedbackAppKey).toString();
    statsKey = ini.value(QStringLiteral("Stats/Key"), statsKey).toString();
    packageFolder = ini.value(QStringLiteral("Packages/Folder"), packageFolder).toString();
    packageBaseUrl = ini.value(QStringLiteral("Packages/BaseUrl"), packageBaseUrl).toString();
    // A relative path is taken from the folder of the file that names it.
    const QDir folder = QFileInfo(file).absoluteDir();
    // An empty entry leaves the value alone, and an absolute path is kept as given. With the file
    // in /etc/kestrova-server, "tls/key.pem" becomes /etc/kestrova-server/tls/key.pem.
    const auto path = [&](const char* key, QString& value) {
        const QString given = ini.value(QLatin1String(key)).toString();
        if (!given.isEmpty())
            value = folder.absoluteFilePath(given);
    };
    path("Packages/BankConfig", bankConfig);
    path("Tls/Certificate", tlsCertificate);
    path("Tls/Key", tlsKey);
    // Checked once everything is read. Counts and times must be at least 1, the two body sizes at
    // least 1024 bytes and the spool 1 << 20, which is 1048576 bytes; workers also have an upper
    // bound of 1024.
    if (maxBodyBytes < 1024 || bodyMemoryBytes < 1024 || ioTimeoutSeconds < 1 || headTimeoutSeconds < 1 || connectionsPerAddress < 1 || connections < 1 || workers < 1 || workers > 1024 || loginPerMinute < 1 || guessesPerHour < 1 || passwordChecksAtOnce < 1
        || feedbackPerMinute < 1 || statsPerMinute < 1 || statsNewPerAddressPerDay < 1 || statsPerMachinePerHour < 1
        || tokenDays < 1 || maxRowsPerAccount < 1 || downloadsPerAccount < 1 || largeDownloadsAtOnce < 1
        || spoolBytes < (1 << 20)) {
        *error = QStringLiteral("设置文件 %1 中的限制值超出范围").arg(file);
        return false;
    }
    if (!RequestKey::isUsable(feedbackAppKey)) {
        *error = QStringLiteral("[Feedback] AppKey 只能由可打印的 ASCII 字符组成");
        return false;
    }
    // Unequal when exactly one of the two is set; both empty means serving without TLS.
    if (tlsCertificate.isEmpty() != tlsKey.isEmpty()) {
        *error = QStringLiteral("[Tls] Certificate 与 Key 须同时设置");
        return false;
    }
    return true;
}

// A folder set by name wins over "packages" in the data folder. Empty when neither is set, as with
// a database address alone, so callers must allow for that.
QString ServerSettings::packageDir() const
{
    if (!packageFolder.isEmpty())
        return packageFolder;
    return dataDir.isEmpty() ? QString() : QDir(dataDir).filePath(QStringLiteral("packages"));
}

// Unlike packageDir() this is not left empty for want of settings: without a data folder it falls
// back to the system's temporary one.
QString ServerSettings::spoolDir() const
{
    if (!spoolFolder.isEmpty())
        return spoolFolder;
    return dataDir.isEmpty() ? QDir::tempPath() : dataDir;
}

// Leaves one worker free of large downloads where there are two or more: with 8 workers a setting
// of 16 becomes 7 and a setting of 3 stays 3. With a single worker the minimum would be 0, and
// qMax raises it to 1 so that large downloads remain possible.
int ServerSettings::largeDownloadsInUse() const
{
    return qMax(1, qMin(largeDownloadsAtOnce, workers - 1));
}
