#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class StreamedFile;

// The data repair's downloader and folder operations. Not a thread: it
// lives on the GUI thread and every request is asynchronous, one at a time.
//
// A download ends with sendDownFileFinish: the path of the complete file,
// or an empty path when the transfer failed (network error, a status other
// than 200, a file that could not be written); the partial file is then
// deleted. A text request ends with sendGetJsonFinish: the body, empty on
// any failure. Network errors are also reported on their own first. Every
// request ends: one that brings no bytes for the stall time fails as timed
// out, one larger than the cap or than it announced is refused.
class DownLoadQThread : public QObject
{
    Q_OBJECT

public:
    explicit DownLoadQThread(QObject* parent = nullptr);
    ~DownLoadQThread() override;

    // 0 when started; -1 while another request runs or for a link that is
    // not http or https.
    int getJson(const QUrl& url);
    // 0 when started; -1 (the reason in getErrorString) when the link is
    // unusable, another request runs or the file cannot be opened.
    int downloadFile(const QString& url, const QString& folder);
    // Links are skipped, never followed; 0 or -1 with the error text set.
    int copyDirectory(const QString& source, const QString& target, bool overwrite);
    // Links inside are removed themselves; 0 or -1.
    static int removeDirWithContent(const QString& folder);

    // Milliseconds without a byte before a request fails (30 s by default).
    void setStallMs(int ms) { m_stallMs = ms; }

    QString getErrorString() const { return m_errorText; }
    // The system's failure of the last failed write of a file (the package
    // saved, a folder copied), so that a full disk is told as one; empty
    // when the last failure was not a write.
    SystemError fileError() const { return m_fileError; }
    QString fileName() const { return m_fileName; }
    bool isRunning() const { return m_reply != nullptr; }

signals:
    void sendUpdateDataProgress(qint64 received, qint64 total);
    void sendGetJsonFinish(QByteArray body);
    void sendDownFileFinish(QString path);
    void sendNetworkError(QNetworkReply::NetworkError code);

private slots:
    void httpFinished();
    void httpReadyRead();
    void updateDataReadProgress(qint64 received, qint64 total);
    void receiveGetJsonFinish();
    void slotError(QNetworkReply::NetworkError code);

private:
    // Appends to the package file; false once a write has failed.
    bool save(const QByteArray& data);
    // The finished reply's error, a body cut short counted as the server
    // closing; reported like the errors the network layer reports itself.
    QNetworkReply::NetworkError finishedError(QNetworkReply* reply, qint64 received);
    QNetworkReply* get(const QUrl& url, bool clientHeaders);

    QUrl m_url;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_fileName;
    QFile* m_file = nullptr;
    // Writes m_file, keeping its first failure.
    std::unique_ptr<StreamedFile> m_writer;
    QString m_errorText;
    SystemError m_fileError;
    int m_stallMs = 30000;
};
