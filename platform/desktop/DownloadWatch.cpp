/*
 * Watches one reply through its signals and keeps a single verdict in m_reason. Each progress
 * report is checked against the limits, then either restarts the single-shot stall timer or ends
 * in stop(), which aborts the reply. Once a reason is set, it overrides what the reply itself
 * reports.
 */
#include "DownloadWatch.h"

#include "ReplyLength.h"

#include <QDebug>
#include <QTimer>

DownloadWatch::DownloadWatch(QNetworkReply* reply, int stallMs, qint64 maxBytes)
    : QObject(reply),
      m_reply(reply),
      m_timer(new QTimer(this)),
      m_maxBytes(maxBytes)
{
    // of() searches the reply's direct children for this name, so both literals must match.
    setObjectName(QStringLiteral("DownloadWatch"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(stallMs);
    connect(m_timer, &QTimer::timeout, this, [this] { stop(QNetworkReply::TimeoutError); });
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadWatch::progress);
    // A length beyond the cap is refused before any of the body is read.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { progress(0, ReplyLength::announced(m_reply)); });
    connect(reply, &QNetworkReply::finished, m_timer, &QTimer::stop);
    // A reply that has already finished gets no timer, which could otherwise run out later and
    // record a timeout.
    if (reply->isRunning())
        m_timer->start();
}

DownloadWatch* DownloadWatch::of(const QNetworkReply* reply)
{
    return reply ? reply->findChild<DownloadWatch*>(QStringLiteral("DownloadWatch"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

bool DownloadWatch::tooLarge(qint64 received, qint64 total) const
{
    const qint64 announced = ReplyLength::announced(m_reply);
    // A length of -1 is unknown and passes. With 100 bytes announced, 100 received pass and 101 do
    // not.
    return received > m_maxBytes || total > m_maxBytes || (announced >= 0 && received > announced);
}

void DownloadWatch::progress(qint64 received, qint64 total)
{
    // The first reason stands; signals that arrive after the abort must not replace it or restart
    // the timer.
    if (m_reason != QNetworkReply::NoError)
        return;
    if (tooLarge(received, total)) {
        qDebug() << "download refused: too large," << received << "bytes of" << total;
        stop(QNetworkReply::ProtocolFailure);
        return;
    }
    if (m_reply->isRunning())
        m_timer->start();
}

void DownloadWatch::stop(QNetworkReply::NetworkError reason)
{
    if (reason == QNetworkReply::TimeoutError)
        qDebug() << "download stalled: no bytes for" << m_timer->interval() << "ms";
    // Set before abort(), which emits finished: a slot that asks for the error there must already
    // find the reason.
    m_reason = reason;
    m_timer->stop();
    if (m_reply->isRunning())
        m_reply->abort();
}

QNetworkReply::NetworkError DownloadWatch::error(QNetworkReply::NetworkError reported) const
{
    return m_reason != QNetworkReply::NoError ? m_reason : reported;
}

QNetworkReply::NetworkError DownloadWatch::finishedError(qint64 received) const
{
    // A body that came whole in one read is only measured here.
    if (m_reason == QNetworkReply::NoError && tooLarge(received, -1))
        return QNetworkReply::ProtocolFailure;
    return error(ReplyLength::error(m_reply, received));
}
