/*
 * Fetches two version texts in parallel under one timer and keeps the answers for the caller.
 * start sends both requests; each finished reply goes through take, which stores its body or error
 * and counts m_pending down, and the last one emits done. If the timer fires first, boundPassed
 * aborts what is still open, and those replies reach done the same way. needsWindow judges stored
 * answers without using the network.
 */
#include "UpdateCheck.h"

#include "ConfigFile.h"
#include "ReplyLength.h"
#include "RequestPaths.h"
#include "ServerBaseUrl.h"
#include "VersionList.h"
#include "VersionAnswer.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
// A version reply is one short line; a longer body is no version reply.
const qint64 kVersionReplyLimit = 4096;
}

UpdateCheck::UpdateCheck(int boundMs, QObject* parent)
    : QObject(parent)
    , m_boundMs(boundMs)
    , m_manager(new QNetworkAccessManager(this))
{
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, &UpdateCheck::boundPassed);
}

UpdateCheck::~UpdateCheck()
{
    // Disconnected before the abort, because abort emits finished and would call take on an object
    // that is being destroyed.
    for (QNetworkReply* reply : {m_program.data(), m_database.data()}) {
        if (reply && reply->isRunning()) {
            reply->disconnect(this);
            reply->abort();
        }
    }
}

QString UpdateCheck::programRoute()
{
    return QLatin1String(RequestPaths::kProgramVersion);
}

QString UpdateCheck::databaseRoute()
{
    return QLatin1String(RequestPaths::kDatabaseVersion);
}

void UpdateCheck::start()
{
    m_started = true;
    // Set before the requests go out: take subtracts one for each reply, and done has to wait for
    // both.
    m_pending = 2;
    m_bound.start(m_boundMs);
    m_program = ask(programRoute());
    qDebug() << "CheckProgramUpdate_Url:" << m_program->url().toString();
    connect(m_program, &QNetworkReply::finished, this, [this] { take(m_program, &m_replies.program); });
    m_database = ask(databaseRoute());
    connect(m_database, &QNetworkReply::finished, this, [this] { take(m_database, &m_replies.database); });
}

QNetworkReply* UpdateCheck::ask(const QString& route)
{
    // Only an http or https base is used. Without one the URL has no
    // scheme: the request fails at once with a network error.
    const QString base = ServerBaseUrl::checked(ConfigFile::value(QStringLiteral("Server/ApiUrl")));
    QNetworkRequest request(QUrl(base + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_manager->get(request);
    // Stops an oversized body while it is still arriving; take checks the length once more when
    // the reply has finished.
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > kVersionReplyLimit)
            reply->abort();
    });
    return reply;
}

void UpdateCheck::take(QNetworkReply* reply, VersionReply* into)
{
    if (!reply)
        return;
    reply->disconnect(this);
    reply->deleteLater();
    into->body = reply->readAll();
    into->error = ReplyLength::error(reply, into->body.size());
    if (into->body.size() > kVersionReplyLimit)
        into->error = QNetworkReply::ProtocolFailure;
    // A failed reply keeps no body, so a text that was cut off cannot be read as a version.
    if (into->error != QNetworkReply::NoError) {
        into->body.clear();
        qDebug() << "version check:" << reply->url().path() << "error:" << int(into->error);
    }
    if (--m_pending == 0) {
        m_bound.stop();
        emit done();
    }
}

void UpdateCheck::boundPassed()
{
    qDebug() << "version check: no answer within" << m_boundMs << "ms, the main program starts";
    // Each abort finishes its reply, which counts it as failed.
    for (QNetworkReply* reply : {m_program.data(), m_database.data()}) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

bool UpdateCheck::needsWindow(const Replies& replies, const QString& programVersion, const QString& databaseVersion)
{
    // The order is that of the window's run. A new program version gives true before the database
    // reply is looked at; a failed program reply gives false even if the database reply announces
    // something new.
    for (const auto& step : {std::make_pair(&replies.program, programVersion),
                             std::make_pair(&replies.database, databaseVersion)}) {
        if (step.first->error != QNetworkReply::NoError)
            return false;
        const QString text = VersionAnswer::read(step.first->body);
        if (!text.isEmpty() && !VersionList::make(text, step.second).isEmpty())
            return true;
    }
    return false;
}
