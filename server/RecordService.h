#pragma once

#include "DownloadSlots.h"
#include "RecordDownload.h"
#include "RecordStore.h"

#include <QString>

#include <memory>

// The synchronised records of an account: the documents in, the documents
// out, and the server time that marks what a client has seen. Knows no HTTP.
class RecordService
{
public:
    // Crowded: a large download while all large downloads' slots are taken.
    enum Result { Ok, Invalid, Unavailable, Busy, Crowded };

    // An account keeps at most `rowLimit` rows, and has at most
    // `downloadsPerAccount` downloads under way; of all accounts at most
    // `largeDownloadsAtOnce` large ones are being written (0: no limit).
    explicit RecordService(RecordStore& records, qint64 rowLimit = 0, int downloadsPerAccount = 0,
                           int largeDownloadsAtOnce = 0);

    // The download of the records stored after `since` ("0" or empty:
    // all); after a time, those `machine` sent itself are left out. Marks
    // how far this machine has read before the first page is read, and
    // fixes what the download reads up to, so that however long the reply
    // takes, a record stored after the mark comes with the next download.
    // Invalid for a subject or machine longer than the store keeps; Busy,
    // with nothing read or marked, while the account's downloads under way
    // hold all its slots (the download holds one as long as it lives, and
    // its reply as long as RecordDownload::accountSlot is kept). With `largeAfter`, a download of more bytes than that is
    // large: it also holds one of all accounts' large downloads' slots, or
    // is Crowded, with nothing marked; what was read to find out comes
    // first from next(). `named` is the code the request gave, when the
    // subject's records are kept under another: a `since` the machine read
    // under that code before, or before it read any of the subject's, says
    // nothing of them, and the download then starts from the first record.
    Result download(qint64 account, const QString& subject, const QString& machine, const QString& since,
                    std::unique_ptr<RecordDownload>& out, int pageSize = RecordDownload::kPageSize,
                    int largeAfter = 0, const QString& named = QString());
    // Keeps every row of the UTF-8 document or none. `serverTime` is what
    // the client sends back with its next download: how far its last
    // download read, so that records others stored between that download
    // and this upload still come to it. The document is read as it is
    // written, a batch of rows at a time: what an upload costs beyond its
    // own bytes does not grow with it. Invalid, with the reason for the
    // student, when the account would pass its row limit.
    Result upload(qint64 account, const QString& subject, const QString& machine, const QByteArray& document,
                  QString& serverTime, QString& message);

    // One of the large downloads' slots, for whoever must hold one; null
    // while all are taken.
    std::shared_ptr<void> largeDownloadSlot() { return m_downloads.takeLarge(); }

    // Rows read from a document and written at a time.
    static const int kBatchRows = 1000;

private:
    RecordStore& m_records;
    const qint64 m_rowLimit;
    DownloadSlots m_downloads;
};
