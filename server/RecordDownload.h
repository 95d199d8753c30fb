#pragma once

#include "RecordStore.h"
#include "SyncXmlPager.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

// One download's document, read from the store and written a page of
// records at a time, so that the server's memory stays flat however many
// records the account holds. Where it reads up to is fixed when it is
// made; a record changed meanwhile moves past that and comes with the
// next download.
class RecordDownload
{
public:
    enum Step { Piece, Finished, Failed };

    // Records stored after `since` (empty: all) and at or before `upTo`
    // (empty: none), but those of `skipMachine` (empty: none).
    RecordDownload(RecordStore& records, qint64 account, const QString& subject, const QString& since, const QString& upTo,
                   const QString& skipMachine, int pageSize);

    // The next piece of the document (never empty), or Finished after the
    // last, or Failed when the store could not be read.
    Step next(QByteArray& piece);
    // Reads pages until the document is whole (Finished) or more than
    // `bytes` of it are read (Piece); next() gives them first.
    Step readAhead(int bytes);

    // A download slot this download holds while it lives; the first is
    // its account's.
    void holdSlot(std::shared_ptr<void> slot) { m_slots.push_back(std::move(slot)); }
    // The account's slot, for whatever keeps the download under way after
    // this is gone (its reply, until its client has it).
    std::shared_ptr<void> accountSlot() const { return m_slots.empty() ? nullptr : m_slots.front(); }

    static const int kPageSize = 1000;

private:
    // The next page from the store, past what was read ahead.
    Step page(QByteArray& piece);

    RecordStore& m_records;
    qint64 m_account;
    QString m_subject;
    QString m_since;
    QString m_upTo;
    QString m_skipMachine;
    int m_pageSize;
    StoredRecord m_last;
    SyncXmlPager m_pager;
    bool m_finished = false;
    // Pages read ahead, each still its own piece.
    std::deque<QByteArray> m_ahead;
    std::vector<std::shared_ptr<void>> m_slots;
};
