/*
 * Sends one HTTP request at a time and follows its reply to the finished report. The setters store
 * type, URL, body, token and target, and getData() or postData() then drops the request in flight
 * and starts the next. The body takes one of three ways: into memory, through a writer into the
 * caller's sink, or for type 2 into a temporary file that is renamed when complete. m_reply marks
 * the current request, and the handlers compare against it to ignore late signals. Timeouts and
 * refused sinks abort the reply, so they too end in replyFinished().
 */
#include "NetworkManager.h"

#include "ConfigFile.h"
#include "NetworkFailureText.h"
#include "ReplyDrop.h"
#include "ReplyLength.h"
#include "ServiceHosts.h"
#include "StreamedFile.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace {

// Shared by all managers in the process; a change takes effect the next time a timer is started.
int g_timeoutMs = 15000;
// A sink takes what has come a piece at a time: Qt may hold much of a fast
// server's reply before it reports it, and one read of all of it would
// need that much again.
const qint64 kSinkPieceBytes = 1024 * 1024;

// The host part of a base URL, as the challenge must come from it.
bool sameHost(const QUrl& a, const QUrl& b)
{
    // A port that is not written counts as -1, so a URL without a port does not match one that
    // spells out 80.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

} // namespace

NetworkManager::NetworkManager(QObject* parent)
    : QNetworkAccessManager(parent),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_reply && m_reply->isRunning()) {
            qDebug() << "request timed out";
            // Aborting makes the reply finish with an error, so a timeout is reported through the
            // same handlers as other network failures.
            m_reply->abort();
        }
    });
    connect(this, &QNetworkAccessManager::finished, this, &NetworkManager::replyFinished);
    connect(this, &QNetworkAccessManager::authenticationRequired, this, &NetworkManager::onAuthenticationRequest);
}

NetworkManager::~NetworkManager()
{
    // The reply goes before the file, so that no readyRead can write to a deleted m_file.
    dropCurrent();
    delete m_file;
}

void NetworkManager::setTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

int NetworkManager::timeoutMs()
{
    return g_timeoutMs;
}

void NetworkManager::setNetWorkType(int type, const QString& url)
{
    setNetWorkType(type, QUrl(url, QUrl::TolerantMode));
}

void NetworkManager::setNetWorkType(int type, const QUrl& url)
{
    m_type = type;
    m_url = url;
    qDebug().noquote() << "setNetWorkType:encodedUrl:" + ServiceHosts::forLog(url);
}

void NetworkManager::setPostData(const QString& body)
{
    m_postData = body;
}

void NetworkManager::setFileName(const QString& folder)
{
    m_folder = folder;
    m_fileName = QStringLiteral("%1/%2.tmp")
                     .arg(folder, QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz")));
}

void NetworkManager::setBearerToken(const QByteArray& token)
{
    m_bearer = token;
}

void NetworkManager::setReplySink(QFileDevice* sink, qint64 maxBytes)
{
    // The sink stays the caller's and must live until the finished report. Set it before each GET
    // that needs one, since replyFinished() and postData() both forget it.
    m_sink = sink;
    m_sinkLimit = maxBytes;
}

bool NetworkManager::replyTooLarge() const
{
    return m_tooLarge;
}

bool NetworkManager::drainToSink(QNetworkReply* reply)
{
    for (;;) {
        const QByteArray bytes = reply->read(kSinkPieceBytes);
        // Nothing left to read means drained for now, not that the reply is complete.
        if (bytes.isEmpty())
            return true;
        m_sunk += bytes.size();
        // Counted before writing, so the piece that crosses the limit never reaches the sink. With
        // a limit of 1,500,000 a first full piece of 1,048,576 is written, and a second full one
        // brings the count to 2,097,152 and is refused.
        if (m_sunk > m_sinkLimit) {
            m_tooLarge = true;
            return false;
        }
        if (!m_sinkWriter->write(bytes)) {
            // A full disk: what arrived is not all there.
            m_sinkError = m_sinkWriter->error();
            qDebug() << "[Error:] the reply could not be kept:" << m_sinkError.words();
            return false;
        }
    }
}

void NetworkManager::authorise(QNetworkRequest& request) const
{
    if (!m_bearer.isEmpty() && m_type != 2)
        request.setRawHeader("Authorization", "Bearer " + m_bearer);
}

void NetworkManager::postData()
{
    dropCurrent();
    // replyFinished() goes by m_sink to choose the sink path, so one left from an earlier GET
    // would catch this reply with no writer behind it.
    m_sink = nullptr;
    m_sinkWriter.reset();
    m_sinkError = SystemError();
    QNetworkRequest request(QUrl(m_url.toString(QUrl::FullyEncoded), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    authorise(request);
    track(post(request, m_postData.toUtf8()));
}

void NetworkManager::getData()
{
    // Must precede the resets below, because the old reply's handlers use the same file and
    // counters.
    dropCurrent();
    QNetworkRequest request(m_url);
    authorise(request);
    if (m_type == 2) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/zip"));
        m_authAnswered = false;
        m_received = 0;
        // A dropped download never got to replyFinished(), so its file object can still be here.
        delete m_file;
        m_file = nullptr;
        // With no file name set, or a file that cannot be opened, the download still runs, but its
        // bytes are only counted.
        if (!m_fileName.isEmpty()) {
            m_file = new QFile(m_fileName);
            if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                qDebug() << "[Error:] cannot write" << m_fileName;
                delete m_file;
                m_file = nullptr;
            }
        }
    }
    m_sunk = 0;
    m_tooLarge = false;
    m_sinkError = SystemError();
    m_sinkWriter.reset(m_sink && m_type != 2 ? new StreamedFile(m_sink) : nullptr);
    track(get(request));
    if (m_type == 2) {
        connect(m_reply.data(), &QNetworkReply::readyRead, this, &NetworkManager::readyRead);
    } else if (m_sink) {
        QNetworkReply* reply = m_reply;
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            if (reply != m_reply || !m_sink)
                return;
            if (!drainToSink(reply)) {
                // The abort can run replyFinished() within this call, which clears the sink and
                // its writer, so nothing may touch them afterwards.
                reply->abort();
                return;
            }
            // Still arriving: not stalled.
            m_timer->start(g_timeoutMs);
        });
    }
}

void NetworkManager::track(QNetworkReply* reply)
{
    // Set before the handlers are connected, since they take a reply other than m_reply for an
    // outdated one.
    m_reply = reply;
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError code) {
        if (reply != m_reply)
            return;
        // Not errorString(): it holds the whole URL with the user's numbers.
        qDebug() << "Error:" << NetworkFailureText::logText(code);
        emit sendReplyError(code);
    });
    m_timer->start(g_timeoutMs);
}

void NetworkManager::dropCurrent()
{
    m_timer->stop();
    // m_reply is emptied before the drop, so a signal the old reply still sends no longer matches
    // it.
    ReplyDrop::drop(std::exchange(m_reply, nullptr), this);
}

QString NetworkManager::targetFilePath() const
{
    // Only the plain last segment of the URL path, inside the folder.
    QString name = QFileInfo(m_url.path()).fileName();
    // A path "/a/b/pack.zip" gives "pack.zip" in the folder, while "/a/b/" has no last segment and
    // gives "download.bin".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download.bin");
    return QDir(m_folder).filePath(name);
}

void NetworkManager::readyRead()
{
    if (!m_reply || sender() != m_reply)
        return;
    // Sent for each arriving piece and names the final path, although the bytes are still going to
    // the temporary file.
    emit sendfileName(targetFilePath());
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    if (m_file)
        m_file->write(bytes);
}

void NetworkManager::onAuthenticationRequest(QNetworkReply* reply, QAuthenticator* authenticator)
{
    // Qt asks again when credentials are refused. Leaving the second challenge unanswered lets the
    // request fail instead of repeating the same pair.
    if (reply != m_reply || m_type != 2 || m_authAnswered)
        return;
    const QString user = ConfigFile::value(QStringLiteral("Server/DownloadUser"));
    const QString password = ConfigFile::value(QStringLiteral("Server/DownloadPassword"));
    if (user.isEmpty() || password.isEmpty())
        return;
    const QUrl package(ServiceHosts::base(ServiceHosts::Package));
    if (!sameHost(reply->url(), package))
        return;
    m_authAnswered = true;
    authenticator->setUser(user);
    authenticator->setPassword(password);
}

QDateTime NetworkManager::replyDate() const
{
    return m_replyDate;
}

QDateTime NetworkManager::httpDate(const QByteArray& text)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT", the one form servers send today.
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()),
                                             QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    if (!date.isValid())
        return QDateTime();
    // The text is parsed as local time. This relabels it as UTC without shifting the clock:
    // 08:49:37 stays 08:49:37.
    date.setTimeSpec(Qt::UTC);
    return date;
}

void NetworkManager::replyFinished(QNetworkReply* reply)
{
    if (reply != m_reply) {
        // An earlier request's reply: it no longer concerns anyone.
        reply->deleteLater();
        return;
    }
    m_timer->stop();
    // Cleared before the reports go out, so a slot of sendReplyFinished can start the next request
    // without dropping this reply a second time.
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    // Gives 0 when no HTTP answer came, as the attribute is then missing.
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_replyDate = httpDate(reply->rawHeader("Date"));
    QByteArray bytes;
    qint64 sunk = 0;
    if (m_type != 2 && m_sink) {
        // The sink serves one request. What Qt still buffers reaches the
        // file now: a disk with no room at all refuses only this.
        bool kept = !m_tooLarge && m_sinkError.isEmpty() && drainToSink(reply);
        if (kept && !m_sinkWriter->flush()) {
            m_sinkError = m_sinkWriter->error();
            qDebug() << "[Error:] the reply could not be kept:" << m_sinkError.words();
            kept = false;
        }
        sunk = m_sunk;
        m_sink = nullptr;
        m_sinkWriter.reset();
        if (!kept) {
            if (m_tooLarge)
                qDebug() << "[Error:] the reply is longer than" << m_sinkLimit << "bytes";
            // Status 0 is reported even if the server said 200, so a partly filled sink is not
            // taken for a full one.
            emit sendReplyError(QNetworkReply::UnknownContentError);
            emit sendReplyFinished(0, QString());
            return;
        }
    } else {
        // The whole body for a reply without a sink, but for type 2 only the tail that readyRead()
        // left. With 900 bytes received and 100 here, the length check below sees 1000.
        bytes = reply->readAll();
    }
    // A body shorter than announced is a broken connection, even when Qt
    // took the close for the body's end.
    const bool cutShort = reply->error() == QNetworkReply::NoError
        && !ReplyLength::complete(reply, (m_type == 2 ? m_received : sunk) + bytes.size());
    if (m_type == 2 && m_file) {
        m_file->write(bytes);
        m_file->close();
        // The file error is read after close(), because the last buffered bytes are flushed there.
        const bool ok = reply->error() == QNetworkReply::NoError && !cutShort && m_file->error() == QFile::NoError;
        const QString temp = m_file->fileName();
        delete m_file;
        m_file = nullptr;
        if (ok) {
            const QString target = targetFilePath();
            // QFile::rename does not replace an existing file, so the old one has to go first.
            QFile::remove(target);
            if (!QFile::rename(temp, target))
                qDebug() << "[Error:] cannot move the download into place";
        } else {
            QFile::remove(temp);
        }
    }
    if (cutShort) {
        qDebug() << "Error: the reply ended before its announced length";
        // The server's 200 must not stand for half a body.
        status = 0;
        bytes.clear();
        emit sendReplyError(QNetworkReply::RemoteHostClosedError);
    }
    // The text ends at the first zero byte: "ab", a zero and "cd" are reported as "ab".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    emit sendReplyFinished(status, QString::fromUtf8(bytes));
}
