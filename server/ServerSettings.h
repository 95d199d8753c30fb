#pragma once

#include <QString>
#include <QStringList>

// What a server.ini (or --config FILE) sets, with the defaults of a server
// that runs on loopback with an embedded store under its data folder.
struct ServerSettings
{
    QString dataDir;
    QString listenHost = QStringLiteral("127.0.0.1");
    int listenPort = 8765;
    QString databaseUrl;          // empty: SQLite under dataDir
    QString tlsCertificate;
    QString tlsKey;
    // The upload route's body; the others take what the program sends.
    qint64 maxBodyBytes = 32LL * 1024 * 1024;
    // All request bodies in flight together.
    qint64 bodyMemoryBytes = 128LL * 1024 * 1024;
    // Proxies in front (a school's TLS proxy or gateway) whose
    // X-Forwarded-For is believed.
    QStringList trustedProxies;
    int ioTimeoutSeconds = 30;
    // A connection that has not sent its request head by then is dropped,
    // and so is a kept-open one idle that long.
    int headTimeoutSeconds = 5;
    // Connections one address holds at once.
    int connectionsPerAddress = 1024;
    // Connections held at once in all (fewer when the system's limit on
    // open files leaves less room).
    int connections = 16384;
    // Requests served at once; each holds its own database connection.
    int workers = 16;
    int loginPerMinute = 10;
    // Passwords checked per account per hour for computers that have not
    // logged in to it before, whatever their addresses.
    int guessesPerHour = 10;
    // Password hashes at once: each takes the memory of its strength.
    int passwordChecksAtOnce = 2;
    int feedbackPerMinute = 10;
    int statsPerMinute = 60;
    // Computers one address adds to the install statistics per day, and
    // reports one computer sends per hour: the StatsKey is in every
    // program, so anyone can sign a report.
    int statsNewPerAddressPerDay = 30;
    int statsPerMachinePerHour = 6;
    bool openAccounts = false;
    int tokenDays = 180;
    QString hashStrength = QStringLiteral("interactive");
    bool allowUnauthenticated = false;
    // The most rows an account keeps; an upload that would pass it is
    // refused. A student who answers 200 questions a day for five years
    // makes about 365,000.
    qint64 maxRowsPerAccount = 1000000;
    // Downloads of one account under way at once, each until its client
    // has taken it: more would hold connections, the spool and workers.
    int downloadsPerAccount = 2;
    // Downloads past 1 MiB being written at once, all accounts together;
    // kept below `workers`, so that some are always left for the rest.
    int largeDownloadsAtOnce = 4;
    // Where replies larger than a few pages wait for slow clients (in
    // files unlinked at once), and how much they take together; empty:
    // the data folder.
    QString spoolFolder;
    qint64 spoolBytes = 2LL * 1024 * 1024 * 1024;
    QString feedbackAppKey;
    // The programs' [Server] StatsKey, which signs their install reports;
    // empty: install statistics are off.
    QString statsKey;
    // Where published packages live; empty: "packages" under dataDir.
    QString packageFolder;
    // Where the catalogue's links point when a static web server serves the
    // package folder; empty: this server's own address.
    QString packageBaseUrl;
    // A Config.ini (or its program folder) whose [Data] DBKey is the bank
    // key that published banks must open with.
    QString bankConfig;

    // The package folder in use; empty when neither it nor dataDir is set.
    QString packageDir() const;
    // The reply spool's folder: spoolFolder, else dataDir, else the
    // system's temporary folder.
    QString spoolDir() const;
    // The large downloads' bound as it applies: below the workers.
    int largeDownloadsInUse() const;

    // Reads `file` over the defaults; false with a one-line reason when the
    // file is missing or a value is out of range.
    bool load(const QString& file, QString* error);
    // "HOST:PORT"; false when it is not one.
    bool setListen(const QString& text);
    // The file an installed server reads when no --config is given.
    static QString systemFile();
};
