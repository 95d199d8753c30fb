/*
 * Fetches a text into memory or a package straight to a file, and passes folder work on to
 * FolderTree. Both kinds of request go through get(), which ties the reply to a DownloadWatch, and
 * m_reply marks the one in progress, so a second start returns -1 until it is cleared. Package
 * bytes are saved as they arrive; httpFinished saves the rest, checks the outcome and either
 * leaves the file or deletes it. The finishing slots clear m_reply before their final signal, so
 * its receiver can start the next request.
 */
#include "DownLoadQThread.h"

#include "DownloadWatch.h"
#include "FolderTree.h"
#include "PublicData.h"
#include "ServiceHosts.h"
#include "StreamedFile.h"
#include "SubjectCatalogue.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <cerrno>

namespace {
bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

DownLoadQThread::DownLoadQThread(QObject* parent)
    : QObject(parent)
{
}

DownLoadQThread::~DownLoadQThread()
{
    // Disconnected first, because abort() emits finished at once and would call a slot of an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // The writer works on m_file, so it goes before the file is deleted.
    m_writer.reset();
    if (m_file) {
        m_file->close();
        m_file->remove();
        delete m_file;
    }
    delete m_manager;
}

QNetworkReply* DownLoadQThread::get(const QUrl& url, bool clientHeaders)
{
    // Made at the first request and reused by the later ones.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    if (clientHeaders)
        PublicData::setRequestHeaders(request);
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    auto* watch = new DownloadWatch(reply, m_stallMs);
    connect(reply, &QNetworkReply::downloadProgress, this, &DownLoadQThread::updateDataReadProgress);
    // The watch's abort is reported as its reason (timed out, refused).
    connect(reply, &QNetworkReply::errorOccurred, this,
            [this, watch](QNetworkReply::NetworkError code) { slotError(watch->error(code)); });
    return reply;
}

int DownLoadQThread::getJson(const QUrl& url)
{
    if (m_reply)
        return -1;
    m_url = url;
    qDebug() << "DownLoadQThread:" << ServiceHosts::forLog(url);
    // An empty link (offline) fails at once as a network error.
    if (!url.isEmpty() && !isWebLink(url))
        return -1;
    QNetworkReply* reply = get(url, false);
    connect(reply, &QNetworkReply::finished, this, &DownLoadQThread::receiveGetJsonFinish);
    return 0;
}

void DownLoadQThread::receiveGetJsonFinish()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (m_reply == reply)
        m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray body = reply->readAll();
    // The size is passed on so that a body cut short is dropped too, even with status 200.
    if (finishedError(reply, body.size()) != QNetworkReply::NoError || status != 200)
        body.clear();
    reply->deleteLater();
    emit sendGetJsonFinish(body);
}

int DownLoadQThread::downloadFile(const QString& url, const QString& folder)
{
    m_fileError = SystemError();
    if (m_reply) {
        m_errorText = QStringLiteral("[Error]:下载正在进行.");
        return -1;
    }
    m_url = QUrl(url, QUrl::TolerantMode);
    qDebug() << "url:" << ServiceHosts::forLog(m_url);
    m_fileName = SubjectCatalogue::packageFileName(url);
    const QString path = folder + QLatin1Char('/') + m_fileName;
    m_writer.reset();
    if (m_file) {
        m_file->remove();
        delete m_file;
        m_file = nullptr;
    }
    // A link that yields no file name is refused before anything is opened.
    if (m_fileName.isEmpty()) {
        m_errorText = QStringLiteral("[Error]open:[%1] fail.").arg(path);
        return -1;
    }
    auto* file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly)) {
        // Taken right after the failed open, before another call can change errno.
        const int number = errno;
        m_fileError = SystemError::ofFile(*file, number);
        delete file;
        m_errorText = QStringLiteral("[Error]open:[%1] fail.").arg(path);
        return -1;
    }
    m_file = file;
    m_writer = std::make_unique<StreamedFile>(file);
    QNetworkReply* reply = get(m_url, true);
    connect(reply, &QNetworkReply::finished, this, &DownLoadQThread::httpFinished);
    connect(reply, &QNetworkReply::readyRead, this, &DownLoadQThread::httpReadyRead);
    return 0;
}

void DownLoadQThread::httpReadyRead()
{
    if (m_file && m_reply)
        save(m_reply->readAll());
}

bool DownLoadQThread::save(const QByteArray& data)
{
    // httpReadyRead ignores the result: a failed writer stays failed, so the save in httpFinished
    // returns false and the package is discarded.
    if (m_writer->write(data))
        return true;
    m_fileError = m_writer->error();
    return false;
}

void DownLoadQThread::httpFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (m_reply == reply)
        m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply can end without a network error and still have another status, such as 204, so 200
    // is required too.
    bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    QString path;
    if (m_file) {
        // Takes the bytes not yet read, then flushes, so that the file size compared below counts
        // everything that arrived.
        bool saved = save(reply->readAll());
        if (saved && !m_writer->flush()) {
            m_fileError = m_writer->error();
            saved = false;
        }
        // What was saved is what arrived.
        ok = saved && ok && finishedError(reply, m_file->size()) == QNetworkReply::NoError;
        m_file->close();
        // Closing may still write, so the file's error is asked for once more after it.
        if (saved && m_file->error() != QFileDevice::NoError) {
            const int number = errno;
            m_fileError = SystemError::ofFile(*m_file, number);
        }
        ok = ok && m_file->error() == QFileDevice::NoError;
        // Read before the QFile is deleted below.
        path = m_file->fileName();
        if (!ok)
            m_file->remove();
        m_writer.reset();
        delete m_file;
        m_file = nullptr;
    }
    reply->deleteLater();
    if (!ok) {
        qDebug() << "[Error:]" << "download failed:" << reply->error() << status << m_fileError.words();
        m_errorText = QStringLiteral("[Error]:下载[%1]失败.").arg(m_fileName);
        path.clear();
    }
    // Sent last, with the file and the reply already let go, so the receiver can open or move the
    // package at once.
    emit sendDownFileFinish(path);
}

void DownLoadQThread::updateDataReadProgress(qint64 received, qint64 total)
{
    emit sendUpdateDataProgress(received, total);
}

QNetworkReply::NetworkError DownLoadQThread::finishedError(QNetworkReply* reply, qint64 received)
{
    const DownloadWatch* watch = DownloadWatch::of(reply);
    // The received count is the length of the body for a text and the size of the file for a
    // package.
    const QNetworkReply::NetworkError error = watch ? watch->finishedError(received) : reply->error();
    // A failure the reply did not report itself is reported here.
    if (reply->error() == QNetworkReply::NoError && error != QNetworkReply::NoError)
        slotError(error);
    return error;
}

void DownLoadQThread::slotError(QNetworkReply::NetworkError code)
{
    qDebug() << "slotError:" << int(code);
    emit sendNetworkError(code);
}

int DownLoadQThread::copyDirectory(const QString& source, const QString& target, bool overwrite)
{
    m_fileError = SystemError();
    if (!FolderTree::copy(source, target, overwrite, &m_fileError)) {
        qDebug() << "[Error:]" << "folder not copied:" << m_fileError.words();
        m_errorText = QStringLiteral("[error]:拷贝【%1】\n to【%2】失败.").arg(source, target);
        return -1;
    }
    return 0;
}

// Leaves no error text, being static, unlike copyDirectory.
int DownLoadQThread::removeDirWithContent(const QString& folder)
{
    return FolderTree::remove(folder) ? 0 : -1;
}
