#include "DataRecoveryWidget.h"
#include "CatalogueFormat.h"
#include "FramelessDrag.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "StatusAnnouncer.h"
#include "ui_DataRecoveryWidget.h"

#include "ArchiveExtractor.h"
#include "AtomicFile.h"
#include "BankBackup.h"
#include "BankFileCheck.h"
#include "ConfigFile.h"
#include "DataToUiThreadClass.h"
#include "DiskFull.h"
#include "DownLoadQThread.h"
#include "ExamRooms.h"
#include "FramelessDialogLook.h"
#include "FolderTree.h"
#include "FreeSpace.h"
#include "NetworkFailureText.h"
#include "PublicData.h"
#include "RepairedSubject.h"
#include "ReplacingStep.h"
#include "ReviewBook.h"
#include "ServiceHosts.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "StoreLock.h"
#include "SubjectCatalogue.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Merges one repair tries while the bank keeps being written to.
constexpr int kMergeRounds = 5;

QString bankKey()
{
    return ConfigFile::value(QStringLiteral("Data/DBKey"));
}

// The subject code goes into the package path as one segment.
bool isUsableSubjectCode(const QString& code)
{
    return !code.isEmpty() && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\'))
        && !code.contains(QLatin1String(".."));
}

// A step that failed for lack of space says so; any other failure keeps
// its own text.
QString failureText(const SystemError& reason, const QString& otherwise)
{
    return DiskFull::in(reason) ? BankBackup::repairDiskFullText() : otherwise;
}

// The same for the engine's reason (the merge).
QString failureText(const QString& engineReason, const QString& otherwise)
{
    return DiskFull::in(engineReason) ? BankBackup::repairDiskFullText() : otherwise;
}
} // namespace

DataRecoveryWidget::DataRecoveryWidget(SqliteClass& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , ui(new Ui::DataRecoveryWidget)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // Texts from the server and the file system are shown as they are.
    ui->label_text->setTextFormat(Qt::PlainText);
    // "Do not close" stands only while a repair runs.
    ui->label_tip->hide();
}

DataRecoveryWidget::~DataRecoveryWidget()
{
    delete m_downloader;
    if (m_worker) {
        m_worker->stop();
        delete m_worker;
    }
    m_mergeStore.reset();
    delete ui;
}

QString DataRecoveryWidget::statusText() const
{
    return ui->label_text->text();
}

QString DataRecoveryWidget::buttonText() const
{
    return ui->pushButton_startdatarecovery->text();
}

void DataRecoveryWidget::setStatus(const QString& text, bool spoken)
{
    ui->label_text->setText(text);
    // Each step is told; the download's percentages only on the screen.
    if (spoken)
        StatusAnnouncer::tell(ui->label_text, text);
}

void DataRecoveryWidget::setStallMs(int ms)
{
    m_stallMs = ms;
    if (m_downloader)
        m_downloader->setStallMs(ms);
}

void DataRecoveryWidget::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    if (!SkinColor::isValid(colour))
        return;
    ui->pushButton_startdatarecovery->setStyleSheet(
        QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 14pt \"微软雅黑\";color: rgb(255, 255, 255);"
                       "background-color: rgba(%1);}QPushButton:hover{background-color: rgba(%2);}")
            .arg(colour, SkinColor::hover(colour)));
    ui->progressBar->setStyleSheet(
        QStringLiteral("QProgressBar{ border:none; background-color: rgb(230, 230, 230); text-align:center;} "
                       "QProgressBar::chunk { background-color: rgba(%1);}").arg(colour));
}

void DataRecoveryWidget::initDataRecovery(bool start)
{
    m_dbFolder = m_store.getDBPath();
    m_state = 0;
    if (start)
        on_pushButton_startdatarecovery_clicked();
}

QString DataRecoveryWidget::mergeFile() const
{
    return workFolder() + QStringLiteral("/BKMedicalDB.db");
}

QString DataRecoveryWidget::unpackedFolder() const
{
    return workFolder() + QStringLiteral("/package");
}

QString DataRecoveryWidget::imagesFolder() const
{
    return workFolder() + QStringLiteral("/pictures");
}

void DataRecoveryWidget::on_pushButton_clicked()
{
    close();
}

void DataRecoveryWidget::on_pushButton_startdatarecovery_clicked()
{
    // The merged bank waits for a room's answer: only the question comes.
    if (ReplacingStep::askingAgain(this))
        return;
    if (m_state == 1 || m_state == 2) {
        close();
        return;
    }
    if (m_state != 0 || m_requesting)
        return;
    m_dbFolder = m_store.getDBPath();
    const QString bank = m_dbFolder + QStringLiteral("/MedicalDB.db");
    // A repair bound to fail says so before a room gives up its paper.
    const QString failure = foreseenFailure(bank);
    if (!failure.isEmpty()) {
        setStatus(failure);
        return;
    }
    // The package and the merge come first, on copies: an exam room is
    // asked only once the merged bank is ready to replace the bank in use.
    QString why;
    if (getDbJson(&why) == -1)
        qDebug() << "[Error:]" << why;
}

QString DataRecoveryWidget::foreseenFailure(const QString& bank) const
{
    if (!QFileInfo(bank).isFile())
        return QStringLiteral("缺少[%1]数据库文件,无法修复.").arg(bank);
    if (ServiceHosts::isOffline(ServiceHosts::Api))
        return NetworkFailureText::sentence(QNetworkReply::ProtocolUnknownError);
    // The merge works on a copy of the bank in the work folder.
    if (FreeSpace::lacks(QDir::currentPath(), QFileInfo(bank).size()))
        return BankBackup::repairDiskFullText();
    return QString();
}

int DataRecoveryWidget::getDbJson(QString* error)
{
    setStatus(QStringLiteral("正在获取json."));
    QString goods, isn, memo;
    if (m_store.selectSysConfig(QStringLiteral("sysTypeGoods"), goods, memo, error) == -1)
        return -1;
    // The code the bank's records are kept under until the repair.
    m_bankCode.clear();
    if (m_store.selectSysConfig(QStringLiteral("sysKeMu"), m_bankCode, memo, error) == -1)
        return -1;
    if (m_store.selectSysConfig(QStringLiteral("sysTypeISN"), isn, memo, error) == -1)
        return -1;
    if (!m_downloader) {
        m_downloader = new DownLoadQThread(nullptr);
        m_downloader->setStallMs(m_stallMs);
        connect(m_downloader, SIGNAL(sendUpdateDataProgress(qint64,qint64)), this, SLOT(receiveUpdateDataProgress(qint64,qint64)));
        connect(m_downloader, SIGNAL(sendGetJsonFinish(QByteArray)), this, SLOT(receiveGetJsonFinish(QByteArray)));
        connect(m_downloader, SIGNAL(sendDownFileFinish(QString)), this, SLOT(receiveDownFileFinish(QString)));
        connect(m_downloader, SIGNAL(sendNetworkError(QNetworkReply::NetworkError)), this,
                SLOT(receiveNetworkError(QNetworkReply::NetworkError)));
    }
    const QString dir2 = isn.size() < 3 ? QString() : isn.mid(1, isn.size() - 2);
    const QUrl url = ServiceHosts::url(ServiceHosts::Api, QLatin1String(RequestPaths::kRepair),
                                       {{QLatin1String(RequestFields::kRepairEdition), goods},
                                        {QLatin1String(RequestFields::kRepairCode), dir2}});
    qDebug() << "tempurl:" << ServiceHosts::forLog(url);
    const int result = m_downloader->getJson(url);
    m_requesting = result == 0;
    ui->label_tip->setVisible(m_requesting);
    m_networkError.clear();
    return result;
}

QString DataRecoveryWidget::getDownLink(const QByteArray& reply)
{
    setStatus(QStringLiteral("正在解析json."));
    return SubjectCatalogue::changedLink(CatalogueFormat::readRepairLink(reply));
}

void DataRecoveryWidget::receiveUpdateDataProgress(qint64 received, qint64 total)
{
    if (total <= 0) {
        ui->progressBar->setRange(0, 0);
    } else {
        const int scale = total > INT_MAX ? int(total / INT_MAX) + 1 : 1;
        ui->progressBar->setRange(0, int(total / scale));
        ui->progressBar->setValue(int(received / scale));
    }
    const QString stage = statusText().section(QLatin1Char('.'), 0, 0);
    setStatus(total > 0 ? stage + QLatin1Char('.') + ui->progressBar->text() : stage + QLatin1Char('.'), false);
}

void DataRecoveryWidget::receiveNetworkError(QNetworkReply::NetworkError code)
{
    // The number is for the log; the user reads what happened.
    qDebug() << "[Error:]" << NetworkFailureText::logText(code);
    m_networkError = NetworkFailureText::sentence(code);
    setStatus(m_networkError);
}

void DataRecoveryWidget::receiveGetJsonFinish(QByteArray body)
{
    m_requesting = false;
    qDebug() << "json:" << QString::fromUtf8(body.constData());
    if (body.isEmpty()) {
        retry(m_networkError.isEmpty() ? QStringLiteral("没有获取到Json文件信息.") : m_networkError);
        return;
    }
    m_state = 1;
    ui->pushButton_startdatarecovery->setText(QStringLiteral("停止修复"));

    // The server's link names the package of this bank's subject, found by
    // every code the subject's banks carried: a bank imported under another
    // code than its subject's finds it only so. Built from the bank's own
    // code only when the server gave none.
    QString link = getDownLink(body);
    const QString code = PublicData::getPublicData()->keMu;
    if (link.isEmpty() && !code.isEmpty()) {
        if (!isUsableSubjectCode(code)) {
            retry(QStringLiteral("科目代码无效:%1").arg(code));
            return;
        }
        link = ServiceHosts::url(ServiceHosts::Package,
                                 QLatin1Char('/') + RequestPaths::subjectPackage(QString::fromLatin1(QUrl::toPercentEncoding(code))))
                   .toString(QUrl::FullyEncoded);
    }
    if (link.isEmpty()) {
        retry(QStringLiteral("服务器没有给出本科目的数据包地址,无法修复."));
        return;
    }

    const QString work = workFolder();
    if (QFileInfo::exists(work) || QFileInfo(work).isSymLink()) {
        setStatus(QStringLiteral("正在删除旧的db数据包."));
        if (DownLoadQThread::removeDirWithContent(work) == -1) {
            retry(QStringLiteral("[error]:pDownLoadQThread->removeDirWithContent(%1):%2").arg(work, m_downloader->getErrorString()));
            return;
        }
    }
    if (!QDir().mkdir(work)) {
        retry(QStringLiteral("[ERROR]:dir.mkdir(%1)").arg(work));
        return;
    }
    setStatus(QStringLiteral("正在下载db数据包."));
    // The bar counts this download from nothing, not the reply before it.
    emptyBar();
    if (m_downloader->downloadFile(link, work) == -1)
        retry(failureText(m_downloader->fileError(), m_downloader->getErrorString()));
}

void DataRecoveryWidget::receiveDownFileFinish(QString path)
{
    if (path.isEmpty()) {
        // The downloader has deleted what arrived.
        retry(failureText(m_downloader->fileError(),
                          m_networkError.isEmpty() ? QStringLiteral("下载数据包失败.") : m_networkError));
        return;
    }
    setStatus(QStringLiteral("正在解压zip包."));
    ArchiveExtractor extractor;
    if (!extractor.extract(path, unpackedFolder())) {
        qDebug() << "[Error:]" << extractor.errorText();
        retry(failureText(extractor.systemError(), QStringLiteral("数据包无法解压.")));
        return;
    }
    const QString newBank = unpackedFolder() + QStringLiteral("/MedicalDB.db");
    QString why;
    if (!BankFileCheck::opensWithKey(newBank, &why)) {
        qDebug() << "[Error:]" << why;
        retry(QStringLiteral("数据包中的题库无法打开."));
        return;
    }
    const QString imageArchive = unpackedFolder() + QStringLiteral("/images.zip");
    if (QFileInfo(imageArchive).isFile()) {
        ArchiveExtractor images;
        if (!images.extract(imageArchive, imagesFolder())) {
            qDebug() << "[Error:]" << images.errorText();
            retry(failureText(images.systemError(), QStringLiteral("图片包无法解压.")));
            return;
        }
    }

    m_dbFolder = m_store.getDBPath();
    const QString bank = m_dbFolder + QStringLiteral("/MedicalDB.db");
    if (!QFileInfo(bank).isFile()) {
        retry(QStringLiteral("缺少[%1]数据库文件,无法修复.").arg(bank));
        return;
    }
    m_newBank = newBank;
    // Ready: the rooms are asked now, and the bank is taken only once each
    // has answered, so that a paper handed in or a note written while a
    // question waits goes into the repaired bank.
    ReplacingStep::ready(this, [this] {
                             m_mergeRounds = 0;
                             takeBank();
                         },
                         [this](const QString& why) {
                             retry();
                             tellStayed(why);
                         });
}

void DataRecoveryWidget::takeBank()
{
    // The turn stays with the repair until the merged bank is in: no other
    // step switches the bank under the merge.
    ReplacingStep::goesOn(this);
    m_dbFolder = m_store.getDBPath();
    m_mergeFolder = m_dbFolder;
    const QString bank = m_dbFolder + QStringLiteral("/MedicalDB.db");
    // The merge works on a copy in the work folder: the bank and its
    // earlier backup are replaced only by a complete result. The copy is
    // taken of the closed bank with the store held, and the stamp of the
    // bank reopened before anything can write to it again.
    SystemError copyError;
    bool copied = false;
    {
        StoreLock held(m_store.mutex());
        m_store.closeDB();
        copied = AtomicFile::copy(bank, mergeFile(), AtomicFile::regularMode(), &copyError);
        reopenBank();
        m_takenStamp = m_store.changeStamp();
    }
    if (!copied) {
        qDebug() << "[Error:]" << copyError.words();
        retry(failureText(copyError, QStringLiteral("备份数据库失败[Error]:拷贝[%1]\n to[%2]文件失败!").arg(bank, mergeFile())));
        return;
    }
    if (m_takenStamp == -1) {
        // Its writes could not be seen: the merge would never be known
        // to hold them.
        retry(QStringLiteral("数据修复失败：题库无法重新打开，题库没有改动。"));
        return;
    }
    qDebug() << "开始备份数据";
    setStatus(QStringLiteral("开始对比数据库表."));
    if (!m_worker) {
        static int merges = 0;
        m_mergeStore.reset(new SqliteClass(QStringLiteral("DataRecoveryMerge%1").arg(++merges)));
        m_worker = new DataToUiThreadClass(*m_mergeStore);
        connect(m_worker, SIGNAL(sendSqliteClass(int)), this, SLOT(receiveSqliteClass(int)));
        connect(m_worker, SIGNAL(sendCopyTable(int,int,QString)), this, SLOT(receiveCopyTable(int,int,QString)));
    }
    m_worker->setTaskTexts(WorkerJob::UpgradeBank, mergeFile(), m_newBank);
    m_worker->start(QThread::InheritPriority);
}

void DataRecoveryWidget::receiveCopyTable(int total, int index, QString text)
{
    ui->progressBar->setRange(0, total);
    ui->progressBar->setValue(index + 1);
    setStatus(text);
}

void DataRecoveryWidget::receiveSqliteClass(int result)
{
    m_worker->wait();
    m_mergeStore->closeDB();
    if (result == -1) {
        qDebug() << "[Error:]" << m_worker->jobError();
        // The merge worked on a copy: the bank is as it was.
        retry(failureText(m_worker->jobError(), QStringLiteral("数据修复失败：题库合并没有完成，题库没有改动。")));
        return;
    }
    bool again = false;
    bool installed = false;
    QString failure;
    {
        // Held from the check to the install: nothing is written between.
        StoreLock held(m_store.mutex());
        const qint64 stamp = m_store.changeStamp();
        again = stamp == -1 || stamp != m_takenStamp;
        if (!again)
            installed = installMerged(&failure);
    }
    if (again) {
        // Written to while the merge ran: taken and merged again, never
        // replaced by the older copy; a bank written to through every
        // round is left as it is, rather than merged for ever.
        if (++m_mergeRounds >= kMergeRounds) {
            retry(QStringLiteral("数据修复没有完成：修复期间题库一直在写入，题库没有改动。请停止做题后再修复。"));
            return;
        }
        qDebug() << "the bank was written to during the merge: taken again";
        takeBank();
        return;
    }
    if (!installed) {
        retry(failure);
        return;
    }
    ReplacingStep::finished(this);
    // Heard in the window that reopens the repaired bank: this one goes.
    PublicData::getPublicData()->subjectNews = repairedText();
    emit sendDataRecovery();
}

bool DataRecoveryWidget::installMerged(QString* failure)
{
    setStatus(QStringLiteral("拷贝覆盖图片."));
    m_store.closeDB();
    if (QFileInfo(imagesFolder() + QStringLiteral("/images")).isDir()
        && m_downloader->copyDirectory(imagesFolder() + QStringLiteral("/images"), m_mergeFolder + QStringLiteral("/images"), true) == -1) {
        *failure = failureText(m_downloader->fileError(), m_downloader->getErrorString());
        return false;
    }
    // The review schedule beside the bank stays; it is opened again (and
    // pruned) on the repaired bank.
    m_store.reviewBook().release();
    // The earlier bank, with its schedule, becomes the backup as the
    // repaired one replaces it, so that 还原备份 undoes a bad repair. A
    // repair that cannot keep it does not go on.
    if (!BankBackup::installRepaired(m_mergeFolder, mergeFile(), failure))
        return false;
    m_state = 2;
    ui->pushButton_startdatarecovery->setText(QStringLiteral("关闭"));
    ui->label_tip->hide();
    setStatus(QStringLiteral("[数据修复完成]正在删除下载的更新文件."));
    qDebug() << statusText();
    if (DownLoadQThread::removeDirWithContent(workFolder()) == -1)
        qDebug() << "[Error:]" << "work folder not removed:" << workFolder();
    reopenBank();
    QString why;
    if (!RepairedSubject::followCode(m_store, m_bankCode, &why))
        qDebug() << "[Error:]" << "synchronisation times not started afresh:" << why;
    // A corrected key changed verdicts: the schedule follows them.
    m_store.reviewBook().noteRejudged(m_worker->rejudged());
    return true;
}

void DataRecoveryWidget::tellStayed(const QString& why)
{
    ui->label_text->setText(why);
    ui->pushButton_startdatarecovery->setFocus(Qt::OtherFocusReason);
    ExamRooms::tellStayed(ui->pushButton_startdatarecovery, why);
}

QString DataRecoveryWidget::repairedText()
{
    return QStringLiteral("数据修复完成，题库已重新打开");
}

QString DataRecoveryWidget::backupFailedText()
{
    return BankBackup::repairBackupFailedText();
}

void DataRecoveryWidget::retry(const QString& status)
{
    if (!status.isEmpty())
        setStatus(status);
    // The package and the merged copy would hold, until the next repair,
    // the room a full disk asks the student to free.
    if (!FolderTree::remove(workFolder()))
        qDebug() << "[Error:]" << "work folder not removed:" << workFolder();
    m_requesting = false;
    m_state = 0;
    ui->label_tip->hide();
    // No busy or half-full bar is left over a failure.
    emptyBar();
    ui->pushButton_startdatarecovery->setText(QStringLiteral("重新尝试"));
    ReplacingStep::finished(this);
    reopenBank();
}

void DataRecoveryWidget::emptyBar()
{
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
}

void DataRecoveryWidget::reopenBank()
{
    if (m_worker && m_worker->isRunning())
        return;
    m_store.openDB(m_store.getDBPath(), bankKey(), 0);
}

void DataRecoveryWidget::closeEvent(QCloseEvent* event)
{
    // A merge still running ends at its next row before the bank reopens.
    if (m_worker)
        m_worker->stop();
    ReplacingStep::finished(this);
    reopenBank();
    QDialog::closeEvent(event);
}

