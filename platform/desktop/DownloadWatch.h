#pragma once

#include <QNetworkReply>
#include <QObject>

class QTimer;

// Makes a download end whatever the server does: a reply that brings no
// bytes for the stall time is aborted as timed out, and one that announces
// or brings more than the cap, or more than its own announced length, is
// aborted as a protocol failure. Lives as long as its reply (its child).
//
// A reader asks error() for every error it takes from the reply, so that
// the abort is reported as its reason, not as a cancel:
//
//     auto* watch = new DownloadWatch(reply, m_stallMs);
//     ... on finished: watch->finishedError(reply bytes read)
class DownloadWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStallMs = 30000;
    static constexpr qint64 kMaxBytes = qint64(2) * 1024 * 1024 * 1024;

    explicit DownloadWatch(QNetworkReply* reply, int stallMs = kStallMs, qint64 maxBytes = kMaxBytes);

    // `reported`, unless the watch aborted the reply: then why.
    QNetworkReply::NetworkError error(QNetworkReply::NetworkError reported) const;
    // The finished reply's error: the watch's reason, the reply's own, or a
    // body shorter than announced (ReplyLength).
    QNetworkReply::NetworkError finishedError(qint64 received) const;
    // The watch of a reply, or null.
    static DownloadWatch* of(const QNetworkReply* reply);

private:
    void progress(qint64 received, qint64 total);
    bool tooLarge(qint64 received, qint64 total) const;
    void stop(QNetworkReply::NetworkError reason);

    QNetworkReply* m_reply;
    QTimer* m_timer;
    qint64 m_maxBytes;
    QNetworkReply::NetworkError m_reason = QNetworkReply::NoError;
};
