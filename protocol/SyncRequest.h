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

    // `key` is kSysTime or kData; the ID-card number is sent empty unless
    // the user signed in with it.
    static Fields fields(const QString& machineId, const QString& subject, const QString& key, const QString& value,
                         const QString& mobile, const QString& idCard);
};
