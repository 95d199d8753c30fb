#pragma once

#include "HttpStandIn.h"
#include "PackageSigner.h"
#include "SyncRow.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The maker's services on 127.0.0.1, answered from content generated at
// start: the subject catalogue, the subjects' bank packages (built by the
// bank tool with the program folder's key, pictures in "images.zip"), the
// repair information and the version texts; it also keeps the records
// users synchronise and the feedback they send, in memory only. One server
// plays the API, the record and the package host.
//
// Adding a service: write an add...Routes() member in a file of its own
// and call it from start(); a route is
//     m_server.route("GET", "/path.php", [this](const HttpStandIn::Request& r) { ... return HttpStandIn::Reply::json(...); });
class ServicesStandIn
{
public:
    struct Subject
    {
        QString category;
        QString subCategory;
        QString name;    // shown in the chooser and as the bank's title
        QString code;    // sysKeMu; the package is "installnew_<code>.zip"
        QString isn;     // sysTypeISN
        int questions;   // 0: the sample bank, else a generated bank
    };

    // `programFolder`: its Config.ini gives the bank key; `workFolder`
    // holds the generated packages.
    ServicesStandIn(const QString& programFolder, const QString& workFolder);

    static QList<Subject> subjects();

    // Builds the content and listens; false with the reason in errorText().
    bool start();
    QString baseUrl() const { return m_server.baseUrlText(); }
    QString errorText() const { return m_error; }
    HttpStandIn& server() { return m_server; }

    // Points the program folder's [Server] hosts (the web site too) at this server, or (empty
    // base) back to offline; with a key, also [Server] UpdatePublicKey. A
    // `recordBase` sends the records to that server instead, an `apiBase`
    // the catalogue, the repair and the packages too.
    static bool writeServerUrls(const QString& programFolder, const QString& base,
                                const QString& updatePublicKey = QString(), const QString& recordBase = QString(),
                                const QString& apiBase = QString());
    // Whether start() builds and serves the subjects (catalogue, packages,
    // repair); off when a real server publishes them.
    void setServeSubjects(bool serve) { m_serveSubjects = serve; }

    // The update signing key, made at the first start and kept in the work
    // folder: the raw Ed25519 public key, base64, as [Server]
    // UpdatePublicKey wants it.
    QString updatePublicKey() const { return m_signer.publicKeyText(); }
    // Serves `bytes` at `path` and at `path` + ".sig" their signature as
    // the package `kind` ("program", "database") at `version`; with
    // `paceMs`, the package takes about that long to arrive.
    void addSignedPackage(const QString& path, const QByteArray& kind, const QString& version,
                          const QByteArray& bytes, int paceMs = 0);
    // Announces the database version after the program folder's and serves
    // its signed package, slowly enough to watch the updater at work.
    void offerDatabaseUpdate();

private:
    bool buildPackage(const Subject& subject);
    QByteArray catalogue() const;
    void addCatalogueRoutes();
    void addRepairRoutes();
    void addVersionRoutes();
    void addRecordRoutes();
    void addFeedbackRoutes();
    void addSiteRoutes();
    bool fail(const QString& text);
    QString programSetting(const QString& key) const;
    bool useSigningKey();

    QString m_programFolder;
    QString m_workFolder;
    HttpStandIn m_server;
    QHash<QString, QByteArray> m_packages;  // by code
    QString m_error;
    PackageSigner m_signer;
    bool m_serveSubjects = true;

    struct StoredRecord
    {
        QString serverTime;   // when the upload holding it was accepted
        SyncRow row;          // as the synchronisation document reads it
    };
    // By subject code and user (phone number, else machine id).
    QHash<QString, QList<StoredRecord>> m_records;
    QString m_lastServerTime;
    int m_recordSerial = 0;
};
