#include "DataSynchronizationDialog.h"

#include "RequestPaths.h"
#include "StatusAnnouncer.h"
#include "AccountToken.h"
#include "BankSchema.h"
#include "DataSynchronizationThread.h"
#include "DiskFull.h"
#include "FileFaults.h"
#include "WindowPlacement.h"
#include "FramelessDialogLook.h"
#include "LabelElider.h"
#include "FramelessDrag.h"
#include "LoginDialog.h"
#include "NetworkFailureText.h"
#include "NetworkManager.h"
#include "PublicData.h"
#include "ReadJsonAndWriteJson.h"
#include "ServerText.h"
#include "ServiceHosts.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "SyncInstallation.h"
#include "SyncRequest.h"
#include "SyncTableData.h"
#include "UploadReply.h"
#include "ui_DataSynchronizationDialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QTemporaryFile>

#include <cerrno>

namespace {

const char kStartText[] = "开始同步数据";
const char kStoredTimesKey[] = "sysDataSynchronization";
// The most a download may bring: about four million records. It goes to a
// file, not to memory, so this bounds the disk it takes.
int g_maxDownloadMegabytes = 1024;
const char kDownloadPattern[] = "syncdownload-XXXXXX.tmp";

} // namespace

DataSynchronizationDialog::DataSynchronizationDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      ui(new Ui::DataSynchronizationDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    // Kept above the window it belongs to (its parent), not above other
    // programs' windows.
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::Dialog | Qt::CustomizeWindowHint);
    // The status line shows texts from the server and the store.
    ui->label_text_2->setTextFormat(Qt::PlainText);
    m_runningTip = ui->label_tip_2->text();
    setRunning(false);
}

void DataSynchronizationDialog::setRunning(bool running)
{
    m_busy = running;
    // "Do not close" only while a synchronisation runs; the explanation
    // below it stays.
    ui->label_tip_2->setText(running ? m_runningTip : m_runningTip.section(QLatin1Char('\n'), 1));
}

DataSynchronizationDialog::~DataSynchronizationDialog()
{
    shutDown();
    delete m_thread;
    delete m_download;
    delete m_manager;
    clearEntries();
    delete ui;
}

void DataSynchronizationDialog::shutDown()
{
    m_closing = true;
    // The thread works on the entries: it stops before anything goes away.
    if (m_thread)
        m_thread->stop();
    delete m_login.data();
    if (m_manager) {
        m_manager->disconnect(this);
        m_manager->deleteLater();   // aborts the request in flight
        m_manager = nullptr;
    }
}

void DataSynchronizationDialog::closeEvent(QCloseEvent* event)
{
    shutDown();
    QDialog::closeEvent(event);
}

bool DataSynchronizationDialog::isBusy() const
{
    return m_busy;
}

LoginDialog* DataSynchronizationDialog::loginDialog() const
{
    return m_login;
}

void DataSynchronizationDialog::setAutoSynchronization(bool automatic)
{
    m_automatic = automatic;
    if (automatic)
        start();
}

void DataSynchronizationDialog::setDownloadLimit(int megabytes)
{
    g_maxDownloadMegabytes = megabytes;
}

void DataSynchronizationDialog::setSkinColor(const QString& colour)
{
    if (!SkinColor::isValid(colour))
        return;
    m_skinColour = colour;
    ui->pushButton_startdatasync->setStyleSheet(
        QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 14pt \"微软雅黑\";color: rgb(255, 255, 255);"
                       "background-color: rgba(%1);}QPushButton:hover{background-color: rgba(%2);}")
            .arg(colour, SkinColor::hover(colour)));
    ui->progressBar_2->setStyleSheet(
        QStringLiteral("QProgressBar{ border:none; background-color: rgb(230, 230, 230); text-align:center;} "
                       "QProgressBar::chunk { background-color: rgba(%1);}")
            .arg(colour));
}

void DataSynchronizationDialog::on_pushButton_startdatasync_clicked()
{
    if (m_done) {
        emit sendDataSychronizationClose();
        return;
    }
    start();
}

void DataSynchronizationDialog::on_pushButton_exit_clicked()
{
    emit sendDataSychronizationClose();
}

void DataSynchronizationDialog::setStatus(const QString& text)
{
    // Two lines at most: a long server text ends in "…" where it is cut,
    // whole in the tooltip, never a piece from its middle.
    LabelElider::setWrappedText(ui->label_text_2, text);
}

void DataSynchronizationDialog::clearEntries()
{
    qDeleteAll(m_entries);
    m_entries.clear();
}

QList<QPair<QString, QString>> DataSynchronizationDialog::requestFields(const QString& key, const QString& value) const
{
    PublicData* data = PublicData::getPublicData();
    return SyncRequest::fields(m_machine, data->keMu, key, value, m_phone,
                               data->logoType == 1 ? data->userIdCard : QString());
}

bool DataSynchronizationDialog::bankReopened() const
{
    return m_opening >= 0 && (m_store.changeStamp() >> 40) != m_opening;
}

qlonglong DataSynchronizationDialog::sentSerial() const
{
    for (const SyncTableData* entry : m_entries) {
        if (entry->tableName == BankSchema::tQueLog)
            return entry->id;
    }
    return 0;
}

void DataSynchronizationDialog::start()
{
    if (m_closing)
        return;
    PublicData* data = PublicData::getPublicData();
    if (data->keMu.isEmpty()) {
        setStatus(QStringLiteral("您不是最新的数据库无法进行数据同步.\n使用【数据修复】后使用数据同步功能。"));
        return;
    }
    if (m_busy)
        return;
    ui->pushButton_startdatasync->setText(QStringLiteral("数据同步中..."));
    // What the last run ended with is not this run's.
    setStatus(QStringLiteral("正在连接服务器..."));
    m_done = false;
    setRunning(true);
    m_loginAsked = false;
    run();
}

void DataSynchronizationDialog::run()
{
    PublicData* data = PublicData::getPublicData();
    m_applyFailed = false;
    m_replyFailed = false;
    m_networkError = QNetworkReply::NoError;
    m_sentDocuments = 0;
    m_sentRows = 0;

    clearEntries();
    // The run belongs to the bank open now and writes into no other.
    m_opening = m_store.changeStamp() >> 40;
    const QString error = ReadJsonAndWriteJson::readSyncTimes(data->dataSynchronization, m_entries);
    QString sysTime;
    if (m_entries.isEmpty()) {
        qDebug() << "the stored synchronisation times could not be read:" << error;
        m_entries << ReadJsonAndWriteJson::defaultEntry();
        sysTime = QStringLiteral("0");
    } else {
        sysTime = m_entries.first()->sysTime;
    }
    // The records of this installation's journal, told from those of every
    // other folder and bank on this computer. Both requests of the run name
    // the same one.
    m_machine = SyncInstallation::machineValue(data->machineId, data->keMu, sentSerial());

    if (!m_manager) {
        m_manager = new NetworkManager(this);
        connect(m_manager, &NetworkManager::sendReplyFinished, this, &DataSynchronizationDialog::receiveReplyFinished);
        connect(m_manager, &NetworkManager::sendReplyError, this, &DataSynchronizationDialog::slotError);
    }
    // The records asked for and sent are the logged-in account's.
    const AccountToken::Session session = AccountToken::current();
    m_phone = session.isValid() ? session.phone : data->userMobile;
    m_manager->setBearerToken(session.token);
    // The body goes to a file as it arrives and is read from there in
    // batches: an account's records may be hundreds of megabytes.
    delete m_download;
    SystemError why;
    m_download = newDownloadFile(&why);
    if (!m_download) {
        fail(notKeptText(why));
        return;
    }
    m_manager->setReplySink(m_download, qint64(g_maxDownloadMegabytes) * 1024 * 1024);
    m_phase = 0;
    m_manager->setNetWorkType(3, ServiceHosts::url(ServiceHosts::Record, QLatin1String(RequestPaths::kRecordDownload),
                                                   requestFields(QLatin1String(SyncRequest::kSysTime), sysTime)));
    m_manager->getData();
}

QTemporaryFile* DataSynchronizationDialog::newDownloadFile(SystemError* why)
{
    // Files a stopped program left behind (one still open elsewhere stays
    // readable to its owner).
    QDir folder = QDir::current();
    const QString pattern = QString::fromLatin1(kDownloadPattern).replace(QLatin1String("XXXXXX"), QLatin1String("*"));
    for (const QString& name : folder.entryList({pattern}, QDir::Files))
        folder.remove(name);
    const QString path = folder.filePath(QLatin1String(kDownloadPattern));
    if (FileFaults::fails(FileFaults::Step::CreateFile, path, why))
        return nullptr;
    auto* file = new QTemporaryFile(path);
    if (file->open())
        return file;
    const int number = errno;
    *why = SystemError::ofFile(*file, number);
    qDebug() << "[Error:] no download file in the program folder:" << why->words();
    delete file;
    return nullptr;
}

void DataSynchronizationDialog::needLogin()
{
    // The server does not take the token it was sent (or wants one).
    AccountToken::forget();
    if (m_loginAsked) {
        // Logged in just now and still refused: no second window.
        fail(QStringLiteral("数据同步失败：服务器没有接受登录，请稍后再试。"));
        return;
    }
    m_loginAsked = true;
    setStatus(QStringLiteral("请先登录，登录后继续同步数据。"));
    // A window of its own (a frameless child would sit inside this dialog);
    // deleted when it closes, or with this dialog.
    m_login = new LoginDialog(nullptr, m_skinColour);
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    // The account of the refused token, if there was one.
    if (!m_phone.isEmpty())
        m_login->setPhone(m_phone);
    connect(m_login.data(), &LoginDialog::loggedIn, this, [this] {
        if (!m_closing && m_busy)
            run();
    });
    connect(m_login.data(), &QDialog::rejected, this, [this] {
        if (!m_closing && m_busy)
            fail(QStringLiteral("没有登录，数据同步未进行。"));
    });
    // Placed here rather than by the window manager, which put a window of
    // its own in the screen's corner.
    WindowPlacement::place(m_login, this);
    m_login->show();
}

void DataSynchronizationDialog::fail(const QString& text)
{
    setRunning(false);
    // Server and store texts: shortened, shown as plain text.
    setStatus(ServerText::readable(text));
    StatusAnnouncer::tell(ui->label_text_2, ui->label_text_2->text());
    ui->pushButton_startdatasync->setText(QString::fromUtf8(kStartText));
}

void DataSynchronizationDialog::slotError(QNetworkReply::NetworkError code)
{
    if (m_closing)
        return;
    m_networkError = code;
    // Answered by the login window once the reply's status is in.
    if (code == QNetworkReply::AuthenticationRequiredError || code == QNetworkReply::ContentAccessDenied)
        return;
    m_replyFailed = true;
    qDebug() << "[Error:]" << NetworkFailureText::logText(code);
    // Given up because this computer could not keep what came.
    const SystemError why = m_manager ? m_manager->sinkError() : SystemError();
    fail(why.isEmpty() ? failureText(code, 0) : notKeptText(why));
}

QString DataSynchronizationDialog::failureText(QNetworkReply::NetworkError error, int status)
{
    return QStringLiteral("数据同步失败：") + NetworkFailureText::sentence(error, status);
}

QString DataSynchronizationDialog::notKeptText(const SystemError& why)
{
    if (DiskFull::in(why))
        return QStringLiteral("数据同步失败：%1，服务器发来的记录无法保存。请释放空间后重试。").arg(DiskFull::words());
    return QStringLiteral("数据同步失败：无法在程序文件夹中写入临时文件，请检查磁盘空间和文件夹权限。");
}

void DataSynchronizationDialog::receiveReplyFinished(int status, QString body)
{
    if (m_closing)
        return;
    // Neither the records that came nor the times the server gave are the
    // bank's that is open now.
    if (m_busy && bankReopened()) {
        fail(DataSynchronizationThread::bankReopenedText());
        return;
    }
    // 401: no token or one the server no longer takes; 403: a token of
    // another account than the one asked for (another user's file). Either
    // way only a new login helps.
    if ((status == 401 || status == 403) && m_busy) {
        qDebug() << "[Error:] record request refused: login needed" << status;
        m_replyFailed = false;
        needLogin();
        return;
    }
    if (status != 200 || m_replyFailed) {
        // A failed or cut-off reply is never taken for the server's answer,
        // and what did arrive of it is not shown.
        qDebug() << "[Error:]" << "record request failed:" << NetworkFailureText::logText(m_networkError, status)
                 << body.size() << "characters";
        m_replyFailed = false;
        if (m_manager && m_manager->replyTooLarge())
            fail(QStringLiteral("数据同步失败：服务器发来的记录过多（超过 %1 MB），无法接收。请联系学校的管理员。")
                     .arg(g_maxDownloadMegabytes));
        else if (m_manager && !m_manager->sinkError().isEmpty())
            fail(notKeptText(m_manager->sinkError()));
        else
            fail(failureText(m_networkError, status));
        return;
    }
    if (!m_busy)
        return;
    if (m_phase == 0)
        downloadReply(status, body);
    else
        uploadReply(status, body);
}

void DataSynchronizationDialog::downloadReply(int, const QString& body)
{
    if (!m_thread) {
        m_thread = new DataSynchronizationThread(m_store, nullptr);
        connect(m_thread, &DataSynchronizationThread::sendPressValueAndText, this,
                &DataSynchronizationDialog::receivePressValueAndText);
        connect(m_thread, &DataSynchronizationThread::sendThreadOver, this, &DataSynchronizationDialog::receiveThreadOver);
    }
    m_thread->setTableList(m_entries);
    m_thread->setBankOpening(m_opening);
    m_thread->setMode(0);
    Q_UNUSED(body)
    m_thread->setDataDevice(m_download);
    m_thread->setServerTime(m_manager ? m_manager->replyDate() : QDateTime());
    m_thread->start(QThread::InheritPriority);
}

void DataSynchronizationDialog::receiveThreadOver(int result, int mode, QString text)
{
    if (m_closing || !m_thread)
        return;
    m_thread->wait();
    if (bankReopened()) {
        fail(DataSynchronizationThread::bankReopenedText());
        return;
    }
    if (mode == 0) {
        delete m_download;
        m_download = nullptr;
        // Whatever the download held, the local rows still go up; the stored
        // time only moves on when the download was applied in full.
        m_applyFailed = result < 0;
        if (m_applyFailed)
            qDebug() << "[Error:] applying the download:" << m_thread->getText();
        if (m_thread->stoppedShort()) {
            // Nothing more is written in this run: on a full disk not even
            // the mark of the rows sent would be kept.
            fail(shortfallText(false));
            return;
        }
        // Told when the local rows have gone up; the thread's words are
        // the upload's by then.
        m_shortfall = m_applyFailed ? shortfallText(true) : QString();
        m_thread->setMode(1);
        m_thread->start(QThread::InheritPriority);
        return;
    }
    if (result == 1 && m_sentDocuments > 0) {
        // Every pending row has been accepted.
        finish();
        return;
    }
    if (result < 0) {
        fail(m_thread->getText());
        return;
    }
    ui->progressBar_2->setMaximum(100);
    ui->progressBar_2->setValue(100);
    setStatus(QStringLiteral("获取需要同步的数据"));
    sendUpload(text);
}

void DataSynchronizationDialog::sendUpload(const QString& document)
{
    m_phase = 1;
    // Its size only: the document carries the user's answers and notes.
    qDebug().noquote() << QStringLiteral("sync document sent: %1 characters").arg(document.size());
    m_manager->setNetWorkType(4, ServiceHosts::url(ServiceHosts::Record, QLatin1String(RequestPaths::kRecordUpload)));
    const auto fields = requestFields(QLatin1String(SyncRequest::kData), document);
    m_manager->setPostData(QString::fromLatin1(ServiceHosts::encodeFields(fields)));
    m_manager->postData();
}

void DataSynchronizationDialog::uploadReply(int, const QString& body)
{
    QString sysTime;
    const QString refusal = UploadReply::read(body.toUtf8(), sysTime);
    if (!refusal.isEmpty()) {
        // The documents accepted before this one stay marked as sent.
        fail(refusal);
        return;
    }
    qDebug() << "msg:" << sysTime;
    // This document's rows are sent: marked so before the next goes, so
    // that a run that ends here sends neither them again nor loses the
    // rest. The time only moves on when the server gave one and the
    // download was applied in full.
    if (!sysTime.isEmpty() && !m_applyFailed) {
        for (SyncTableData* entry : qAsConst(m_entries))
            entry->sysTime = sysTime;
    }
    const QString json = ReadJsonAndWriteJson::writeSyncTimes(m_entries);
    QString why;
    if (m_store.setSysConfig(QLatin1String(kStoredTimesKey), json, &why) < 0) {
        // The server has the rows, this computer no mark of them: the next
        // run sends them again. Nothing goes on without the mark, and the
        // times in use stay what the bank keeps.
        qDebug() << "[Error:]" << why;
        fail(DiskFull::in(why)
                 ? QStringLiteral("数据同步未完成：%1，同步进度没有保存。请释放空间后重试。").arg(DiskFull::words())
                 : QStringLiteral("数据同步未完成：同步进度没有保存。请稍后重试。"));
        return;
    }
    PublicData::getPublicData()->dataSynchronization = json;
    SyncInstallation::sent(PublicData::getPublicData()->keMu, sentSerial());
    ++m_sentDocuments;
    for (const SyncTableData* entry : qAsConst(m_entries))
        m_sentRows += entry->rows.size();
    setStatus(QStringLiteral("已上传 %1 条记录，继续获取需要同步的数据").arg(m_sentRows));
    // The next document, if any rows are left.
    m_thread->setMode(1);
    m_thread->start(QThread::InheritPriority);
}

QString DataSynchronizationDialog::shortfallText(bool uploaded) const
{
    const int total = m_thread ? m_thread->downloadedRows() : 0;
    const int lost = m_thread ? qMin(m_thread->failedRows(), total) : 0;
    const bool full = m_thread && DiskFull::in(m_thread->getText());
    QString text = QStringLiteral("数据同步未完成：");
    if (full)
        text += DiskFull::words() + QStringLiteral("，");
    if (uploaded)
        text += QStringLiteral("本机记录已上传，");
    if (lost <= 0 && m_thread && m_thread->scheduleMissed())
        text += QStringLiteral("服务器上的答题没有记入复习计划");
    else if (lost <= 0)
        text += QStringLiteral("服务器发来的记录无法读取");
    else if (lost >= total)
        text += QStringLiteral("服务器上的 %1 条记录没有保存").arg(total);
    else
        text += QStringLiteral("服务器上的 %1 条记录中有 %2 条没有保存").arg(total).arg(lost);
    return text + (full ? QStringLiteral("。请释放空间后重试。") : QStringLiteral("。请稍后重试。"));
}

void DataSynchronizationDialog::finish()
{
    ui->progressBar_2->setMaximum(100);
    ui->progressBar_2->setValue(100);
    if (m_applyFailed) {
        // Sent, but not all that came was kept: said so, and the button
        // runs it again.
        fail(m_shortfall);
    } else {
        setStatus(QStringLiteral("数据同步完成."));
        StatusAnnouncer::tell(ui->label_text_2, ui->label_text_2->text());
        ui->pushButton_startdatasync->setText(QStringLiteral("数据同步完成"));
        setRunning(false);
        m_done = true;
    }
    // Feedback kept while offline can go now that the server answers.
    QString why;
    if (m_store.sendOfflineRecords(&why) != 0)
        qDebug() << "[Error:]" << why;
    emit sendDataSynchronized();
    if (m_automatic && m_done)
        emit sendDataSychronizationClose();
}

void DataSynchronizationDialog::receivePressValueAndText(int value, int maximum, QString text)
{
    if (m_closing)
        return;
    ui->progressBar_2->setMaximum(maximum);
    ui->progressBar_2->setValue(value);
    setStatus(ServerText::readable(text));
}

void DataSynchronizationDialog::downloadProgress(qint64 received, qint64 total)
{
    ui->progressBar_2->setMaximum(int(total));
    ui->progressBar_2->setValue(int(received));
}

