#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The fields of the two record requests (the download's query, the upload's
// form), in the order the program sends them. The server reads them by the
// same names.
class SyncRequest
{
public:
    using Fields = QList<QPair<QString, QString>>;

    static const char kType[];       // always "client"
    static const char kMachine[];
    static const char kSubject[];
    static const char kSysTime[];    // the download: the last server time kept
    static const char kData[];       // the upload: the document
    static const char kMobile[];
    static const char kIdCard[];

    // The program sends its pending rows in documents of at most this many
    // rows, whose form body stays within kUploadBytes: each is accepted
    // before the next goes, so that weeks offline never make one large
    // upload. A row too long for it alone still goes, on its own.
    static const int kUploadRows = 2000;
    static const int kUploadBytes = 1024 * 1024;

    // `key` is kSysTime or kData; the ID-card number is sent empty unless
    // the user signed in with it.
    static Fields fields(const QString& machineId, const QString& subject, const QString& key, const QString& value,
                         const QString& mobile, const QString& idCard);
};
