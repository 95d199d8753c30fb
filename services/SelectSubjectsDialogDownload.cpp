// The chooser's package download and installation.
#include "SelectSubjectsDialog.h"
#include "ui_SelectSubjectsDialog.h"

#include "ConfigFile.h"
#include "DiskFull.h"
#include "DownloadWatch.h"
#include "NetworkFailureText.h"
#include "StatusAnnouncer.h"
#include "SelectSubjectCell.h"
#include "StreamedFile.h"
#include "SubjectCatalogue.h"
#include "SubjectPackageInstaller.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkRequest>

#include <cerrno>

void SelectSubjectsDialog::downloadFile(const QString& link, int mode)
{
    // One download at a time.
    if (m_downloading)
        return;
    m_downloading = true;
    m_downloadMode = mode;
    // DownLoadUrl/Url is not written: a package chosen here is never
    // installed again at a later start without the student asking.
    const QString address = mode == kPackageMode ? SubjectCatalogue::changedLink(link) : link;
    m_link = address;
    m_url = QUrl(address, QUrl::TolerantMode);
    m_fileName = SubjectCatalogue::packageFileName(address);
    const bool direct = m_startMode == 1;
    if (m_fileName.isEmpty() || (!direct && SubjectCatalogue::subjectFolder(address).isEmpty())) {
        downloadFailed(QStringLiteral("科目下载地址无效."));
        return;
    }
    QDir().mkpath(m_downloadDir);
    auto* file = new QFile(m_downloadDir + QLatin1Char('/') + m_fileName);
    if (!file->open(QIODevice::WriteOnly)) {
        const int number = errno;
        const SystemError why = SystemError::ofFile(*file, number);
        qDebug() << "[Error:]" << "cannot write" << file->fileName() << why.words();
        delete file;
        downloadFailed(DiskFull::in(why) ? noRoomText() : QStringLiteral("无法创建下载文件."));
        return;
    }
    m_file = file;
    m_package = std::make_unique<StreamedFile>(file);
    startRequest(m_url);
}

void SelectSubjectsDialog::startRequest(const QUrl& url)
{
    QNetworkReply* reply = m_manager.get(QNetworkRequest(url));
    m_reply = reply;
    new DownloadWatch(reply, m_stallMs);
    connect(reply, &QNetworkReply::finished, this, &SelectSubjectsDialog::httpFinished);
    connect(reply, &QNetworkReply::readyRead, this, &SelectSubjectsDialog::httpReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &SelectSubjectsDialog::updateDataReadProgress);
}

void SelectSubjectsDialog::httpReadyRead()
{
    // A disk that has filled up takes no more: the rest is not fetched.
    if (m_file && m_reply && !m_package->write(m_reply->readAll()))
        m_reply->abort();
}

void SelectSubjectsDialog::updateDataReadProgress(qint64 received, qint64 total)
{
    if (total <= 0) {
        // No length given: a busy bar.
        ui->progressBar->setRange(0, 0);
    } else {
        // Kept in int range whatever the sizes.
        const int scale = total > INT_MAX ? int(total / INT_MAX) + 1 : 1;
        ui->progressBar->setRange(0, int(total / scale));
        ui->progressBar->setValue(int(received / scale));
    }
    if (m_startMode == 1 && total > 0)
        ui->label_title->setText(QStringLiteral("正在下载科目请稍候:%1...").arg(ui->progressBar->text()));
}

void SelectSubjectsDialog::httpFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (m_reply == reply)
        m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const DownloadWatch* watch = DownloadWatch::of(reply);
    QNetworkReply::NetworkError error = watch ? watch->error(reply->error()) : reply->error();
    QString archive;
    bool written = true;
    SystemError why;
    if (m_file) {
        written = m_package->write(reply->readAll()) && m_package->flush();
        why = m_package->error();
        m_package.reset();
        m_file->close();
        written = written && m_file->error() == QFileDevice::NoError;
        // What was saved is what arrived: a package cut short is a network failure.
        if (written && watch)
            error = watch->finishedError(m_file->size());
        archive = m_file->fileName();
        delete m_file;
        m_file = nullptr;
    }
    reply->deleteLater();

    if (error != QNetworkReply::NoError || status != 200 || !written || archive.isEmpty()) {
        qDebug() << "[Error:]" << "package download failed:" << m_url.toString(QUrl::RemoveQuery)
                 << NetworkFailureText::logText(error, status) << why.words();
        if (!archive.isEmpty())
            QFile::remove(archive);
        // A package that could not be kept was given up for that.
        if (DiskFull::in(why))
            downloadFailed(noRoomText());
        else if (written && (error != QNetworkReply::NoError || status != 200))
            downloadFailed(QStringLiteral("下载科目失败：") + NetworkFailureText::sentence(error, status));
        else
            downloadFailed(QStringLiteral("保存科目数据包失败."));
        return;
    }
    if (m_downloadMode != kPackageMode) {
        finishDownload();
        return;
    }

    const bool direct = m_startMode == 1;
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(10);
    const QString folder = direct ? QStringLiteral("data") : SubjectCatalogue::subjectFolder(m_url.toString());
    SubjectPackageInstaller installer;
    const bool installed = installer.install(archive, folder, direct);
    QFile::remove(archive);
    if (!installed) {
        downloadFailed(installer.errorText());
        return;
    }
    ui->progressBar->setValue(100);
    // The package a first start installs is installed once: a later start
    // that finds "data" gone again asks.
    if (direct)
        ConfigFile::remove(QStringLiteral("DownLoadUrl/Url"));
    // Heard in the window that opens the subject: this one goes with it.
    SelectSubjectCell* row = m_requestingCell;
    const QString news = row ? SubjectRowReading::opened(row->name(), true) : QString();
    finishDownload();
    switchTo(row, folder, news);
}

void SelectSubjectsDialog::finishDownload()
{
    m_downloading = false;
    m_requestingCell = nullptr;
}

void SelectSubjectsDialog::downloadFailed(const QString& message)
{
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    ui->label_title->setText(message);
    if (m_requestingCell) {
        m_requestingCell->resetButton();
        tellOnRow(m_requestingCell, message);
    } else {
        StatusAnnouncer::tell(this, message);
    }
    // A first start fetches the package of DownLoadUrl/Url without asking:
    // not one that failed, so that the next start offers the catalogue.
    if (!m_link.isEmpty() && ConfigFile::value(QStringLiteral("DownLoadUrl/Url")) == m_link)
        ConfigFile::remove(QStringLiteral("DownLoadUrl/Url"));
    finishDownload();
}
