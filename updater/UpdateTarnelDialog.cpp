/*
 * Runs one update session as a chain of asynchronous steps behind a frameless window. The program
 * version is asked for first, then the database version; a newer one leads through download,
 * signature check, unpacking and installation, after which packageDone picks the next step. One
 * reply is awaited at a time, held in reply and guarded by m_timer, while curType tells the shared
 * handlers which step they serve. The run ends in startMainProgram, except when the user exits or
 * another updater holds the lock; m_ending then keeps late callbacks from going on.
 */
#include "UpdateTarnelDialog.h"

#include "ArchiveExtractor.h"
#include "ConfigFile.h"
#include "FolderTree.h"
#include "FramelessDrag.h"
#include "PackageInstaller.h"
#include "PackageSignature.h"
#include "ReplyLength.h"
#include "RequestPaths.h"
#include "ServerBaseUrl.h"
#include "UpdaterFolder.h"
#include "VersionList.h"
#include "ui_UpdateTarnelDialog.h"
#include "VersionAnswer.h"
#include "WindowPlacement.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// A signature file is a line of base64; anything longer is not one.
const qint64 kSignatureLimit = 4096;
}

UpdateTarnelDialog::UpdateTarnelDialog(QWidget* parent, const UpdaterOptions& options)
    : QDialog(parent)
    , ui(new Ui::UpdateTarnelDialog)
    , m_options(options)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    tempDirName = workFolderName();
    // The contact text comes from the configuration, so any markup in it is shown literally.
    ui->label_ContactUs->setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    // Last, because it needs the widgets in place and can already send the first request or end
    // the run.
    initDialog();
}

UpdateTarnelDialog::~UpdateTarnelDialog()
{
    // First, because it uses m_timer and a reply that was made by manager.
    dropReply();
    delete packageFile;
    if (manager)
        manager->deleteLater();
    // Deleting a QLockFile releases the lock, so this waits until the transfer is stopped and the
    // package file is closed.
    delete m_lock;
    delete ui;
}

QString UpdateTarnelDialog::lockFileName()
{
    return UpdaterFolder::lockFileName();
}

QString UpdateTarnelDialog::workFolderName()
{
    return UpdaterFolder::workFolderName();
}

void UpdateTarnelDialog::initDialog()
{
    manager = new QNetworkAccessManager;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // The abort makes the reply emit finished with an error, so a timeout takes the same path as a
    // network failure.
    connect(m_timer, &QTimer::timeout, this, [this] {
        qDebug() << "no answer in time, request abandoned";
        if (reply)
            reply->abort();
    });
    centreWindow();
    rootPath = QDir::currentPath();
    // The check before the window has already locked and cleared.
    if (!m_options.heldLock) {
        if (!takeLock())
            return;
        UpdaterFolder::clearLeftovers(rootPath);
        QDir::setCurrent(rootPath);
    }
    readIni();
}

// Returns true only when m_lock is held. If m_options already carries a lock problem, no second
// attempt is made and state stays NotWritable, so that case is not mistaken for another updater.
// Each false result has already arranged the end of the run, so the caller only has to return.
bool UpdateTarnelDialog::takeLock()
{
    UpdaterFolder::LockState state = UpdaterFolder::LockState::NotWritable;
    SystemError why = m_options.lockProblem;
    if (why.isEmpty())
        m_lock = UpdaterFolder::takeLock(rootPath, &state, &why).release();
    if (m_lock)
        return true;
    if (state == UpdaterFolder::LockState::HeldByAnother) {
        // m_ending is set here without startMainProgram, so this instance quits and starts
        // nothing.
        m_ending = true;
        requestQuit();
        return false;
    }
    // Not another updater: nothing is installed in this start, and the
    // program starts all the same.
    if (UpdaterFolder::noRoom(why))
        tellNoRoom();
    else
        startMainProgram();
    return false;
}

void UpdateTarnelDialog::tellNoRoom()
{
    ui->label_text->setText(QStringLiteral("磁盘空间不足：程序文件夹所在的磁盘已没有剩余空间，本次不检查更新，程序照常启动。"
                                           "空间释放之前新的学习记录可能无法保存，请尽快删除不需要的文件。"));
    show();
    // If the user exits during the notice, m_ending is set and the late call returns without
    // effect.
    QTimer::singleShot(m_options.refusalNoticeMs, this, [this] { startMainProgram(); });
}

void UpdateTarnelDialog::centreWindow()
{
    move(WindowPlacement::centred(size()));
}

void UpdateTarnelDialog::readIni()
{
    const QString contact = ConfigFile::value(QStringLiteral("ContactUs/Contact1"));
    ui->label_ContactUs->setText(contact);
    // These are the versions that the server's answers are compared with. writeIni later changes
    // the file but not these members, which is enough because each step compares only once.
    programVersion = ConfigFile::value(QStringLiteral("Version/PROGRAM"));
    databaseVersion = ConfigFile::value(QStringLiteral("Version/DATABASE"));
    imagesVersion = ConfigFile::value(QStringLiteral("Version/IMAGES"));
    if (imagesVersion.isEmpty())
        imagesVersion = QStringLiteral("1.000");
    qDebug() << QStringLiteral("ContactUs:%1 V_Program:%2 V_Database:%3 V_Images:%4")
                    .arg(ui->label_ContactUs->text(), programVersion, databaseVersion, imagesVersion);
    CheckProgramUpdate();
}

// hostKey selects the [Server] entry, so version requests and packages can go to different hosts.
// The entry is read again for each request. Nothing is inserted between base and path, so the
// slash between them has to come from one of the two.
QNetworkReply* UpdateTarnelDialog::get(const QString& hostKey, const QString& path, bool form)
{
    // Only an http or https base is used. Without one the URL has no
    // scheme: the request fails at once with a network error.
    const QString base = ServerBaseUrl::checked(ConfigFile::value(QStringLiteral("Server/") + hostKey));
    QNetworkRequest request(QUrl(base + path));
    if (form)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return manager->get(request);
}

// Makes r the one awaited reply. The timeout is stored as the timer's interval so that a plain
// m_timer->start() elsewhere begins the same span again. A version request never restarts it, so
// there it bounds the whole answer; for packages and signatures it bounds a pause between
// arrivals.
void UpdateTarnelDialog::watch(QNetworkReply* r, int timeoutMs)
{
    reply = r;
    m_timer->setInterval(timeoutMs);
    m_timer->start();
}

void UpdateTarnelDialog::dropReply()
{
    if (m_timer)
        m_timer->stop();
    if (reply) {
        QNetworkReply* r = reply;
        // Cleared and disconnected before the abort, because abort emits finished and the handlers
        // would otherwise treat the dropped reply as a result.
        reply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

// The gate at which the finished handlers decide whether to go on. After true the timer is stopped
// and reply is free for the next request, while r can still be read for the rest of the handler
// because deleteLater only destroys it once control is back in the event loop.
bool UpdateTarnelDialog::takeReply(QNetworkReply* r)
{
    // A reply that is no longer awaited (the run ended or moved on) is
    // dropped without effect.
    if (r != reply || m_ending)
        return false;
    m_timer->stop();
    reply = nullptr;
    r->deleteLater();
    return true;
}

void UpdateTarnelDialog::CheckProgramUpdate()
{
    curType = ProgramStep;
    sendVersionRequest(UpdateCheck::programRoute());
    ui->label_text->setText(QStringLiteral("获取服务器最新版本号"));
}

void UpdateTarnelDialog::CheckDataBaseUpdate()
{
    qDebug() << "CheckDataBaseUpdate()检查DLL升级";
    curType = DatabaseStep;
    sendVersionRequest(UpdateCheck::databaseRoute());
}

void UpdateTarnelDialog::sendVersionRequest(const QString& path)
{
    if (m_options.checked) {
        // Answered before the window: taken as it came, on the next turn
        // as a reply would be.
        const UpdateCheck::VersionReply answer =
            curType == ProgramStep ? m_options.checked->program : m_options.checked->database;
        // The answer is copied into the lambda. Waiting one turn lets CheckProgramUpdate set its
        // label first and keeps the chain of steps from running inside the constructor.
        QTimer::singleShot(0, this, [this, answer] {
            if (!m_ending)
                takeVersionReply(answer.error, answer.body);
        });
        return;
    }
    QNetworkReply* r = get(QStringLiteral("ApiUrl"), path, true);
    if (curType == ProgramStep)
        qDebug() << "CheckProgramUpdate_Url:" << r->url().toString();
    connect(r, &QNetworkReply::finished, this, [this, r] { recieveUpdateFinish(r); });
    watch(r, m_options.versionTimeoutMs);
}

void UpdateTarnelDialog::recieveUpdateFinish(QNetworkReply* r)
{
    if (!takeReply(r))
        return;
    const QByteArray body = r->readAll();
    takeVersionReply(ReplyLength::error(r, body.size()), body);
}

void UpdateTarnelDialog::takeVersionReply(QNetworkReply::NetworkError error, const QByteArray& body)
{
    // An error in either step ends the run, so after a failed program check the database version
    // is not asked for.
    if (error != QNetworkReply::NoError) {
        slotError(int(error));
        return;
    }
    const QString text = VersionAnswer::read(body);
    qDebug() << "recieveUpdateFinish:all:" << text;
    // Kept as announced, because the signature of a program package is checked against this text
    // and not against an element of the list.
    announcedVersion = text.trimmed();

    QStringList list;
    if (!text.isEmpty()) {
        list = VersionList::make(text, curType == ProgramStep ? programVersion : databaseVersion);
        for (const QString& version : qAsConst(list))
            qDebug() << version;
    }
    // Nothing newer, or an answer without a readable version: the program step hands over to the
    // database step, and the database step to the main program.
    if (list.isEmpty()) {
        if (curType == ProgramStep)
            CheckDataBaseUpdate();
        else
            startMainProgram();
        return;
    }
    // Only the program step is diverted; database packages are downloaded and installed here even
    // when a package manager owns the program.
    if (curType == ProgramStep && !m_options.packageManagedFolder.isEmpty()) {
        announceProgramVersion(list.last());
        return;
    }
    if (curType == ProgramStep && ConfigFile::value(QStringLiteral("Logo/Type")).toInt() == 1)
        ui->label_logo->setStyleSheet(QStringLiteral("border-image: url(:/images/varnhallogo.png);"));
    // The window has stayed hidden up to here, so a run that finds nothing new does not show it.
    show();
    startDownloads(list);
}

void UpdateTarnelDialog::announceProgramVersion(const QString& version)
{
    // The package manager owns the program files: the user is told, and the
    // run goes on with the user's own data once the message is closed.
    qDebug() << "newer program left to the package manager:" << version;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("提示"),
                                QStringLiteral("新版本%1已发布，请通过软件包管理器更新。").arg(version),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog emits finished however the box is closed, so each way of closing it leads on to the
    // database step. open returns at once, which is why the next step hangs on this signal.
    connect(box, &QDialog::finished, this, [this] {
        if (!m_ending)
            CheckDataBaseUpdate();
    });
    box->open();
}

// The two steps use the list differently. For a list of 1.001, 1.002 and 1.003 the program step
// fetches a single package and later records 1.003, while the database step starts with the
// package for 1.001 and packageDone works through the others in turn.
void UpdateTarnelDialog::startDownloads(const QStringList& list)
{
    VerList = list;
    VerIndex = 0;
    listSize = list.size();
    if (curType == ProgramStep) {
        ui->label_text->setText(QStringLiteral("正在升级主程序...%1").arg(VerList.last()));
        download(QString::fromLatin1(RequestPaths::kProgramPackage));
    } else {
        ui->label_text->setText(QStringLiteral("正在升级配置文件...%1").arg(VerList.first()));
        download(RequestPaths::databasePackage(VerList.first()));
    }
}

QString UpdateTarnelDialog::packagePath() const
{
    return packageFile ? packageFile->fileName() : QString();
}

void UpdateTarnelDialog::download(const QString& path)
{
    // The last part of the path names the local file: "/a/b.zip" is stored as "b.zip" in the work
    // folder.
    const QString name = path.section(QLatin1Char('/'), -1);
    delete packageFile;
    packageFile = new QFile(tempDirName + QLatin1Char('/') + name);
    // Both belong to one package. Left over from the previous one, they would make a good download
    // fail.
    m_packageBytes = 0;
    m_packageOverflow = false;
    // Without a file to write to, the run ends here and no version is recorded.
    if (!packageFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << QStringLiteral("打开:%1 失败").arg(name);
        delete packageFile;
        packageFile = nullptr;
        startMainProgram();
        return;
    }
    QNetworkReply* r = get(QStringLiteral("PackageUrl"), path, false);
    qDebug() << "download - curType:" << curType << r->url().toString();
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    connect(r, &QNetworkReply::readyRead, this, &UpdateTarnelDialog::httpReadyRead);
    connect(r, &QNetworkReply::downloadProgress, this, &UpdateTarnelDialog::downloadProgress);
    connect(r, &QNetworkReply::finished, this, [this, r] { downloadFinished(r); });
    // httpReadyRead reads through the member reply and not through r, so reply has to be set
    // before control returns to the event loop.
    watch(r, m_options.stallTimeoutMs);
}

void UpdateTarnelDialog::httpReadyRead()
{
    if (!reply || !packageFile)
        return;
    // Each arrival restarts the span, so a slow download may take any time as long as no pause
    // reaches stallTimeoutMs.
    m_timer->start();
    const QByteArray data = reply->readAll();
    m_packageBytes += data.size();
    // Counted before writing, so the block that crosses the limit is not written to disk.
    if (m_packageBytes > m_options.packageSizeLimit) {
        m_packageOverflow = true;
        // The flag has to be set first, because the abort can run downloadFinished before it
        // returns. By then the next step may have begun, so nothing of the package may be touched
        // after this call.
        reply->abort();
        return;
    }
    // A short write, as on a full disk, only sets the flag; the transfer runs on and
    // downloadFinished rejects the result.
    if (packageFile->write(data) != data.size())
        m_packageOverflow = true;
}

void UpdateTarnelDialog::downloadProgress(qint64 received, qint64 total)
{
    m_timer->start();
    if (total <= 0) {
        ui->progressBar->setRange(0, 0);  // size unknown: a busy bar
        return;
    }
    // The bar counts in ints; large packages are shown in kilobytes.
    const int shift = total > INT_MAX ? 10 : 0;
    // Range and value use the same shift, so the proportion is kept. A total of 3221225472 bytes
    // is above INT_MAX and is shown as 3145728 units of 1024 bytes.
    ui->progressBar->setRange(0, int(total >> shift));
    ui->progressBar->setValue(int(qMin(received, total) >> shift));
}

void UpdateTarnelDialog::downloadFinished(QNetworkReply* r)
{
    // Takes in bytes that are still unread when the reply finishes. The comparison is needed
    // because httpReadyRead would otherwise read from whichever reply is awaited now.
    if (r == reply)
        httpReadyRead();
    if (!takeReply(r))
        return;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A write can succeed into the buffer and fail only on its way to the disk, so the result of
    // the flush counts as well.
    const bool flushed = packageFile && packageFile->flush();
    if (packageFile)
        packageFile->close();
    const QNetworkReply::NetworkError error = ReplyLength::error(r, m_packageBytes);
    // The status has to be exactly 200, so the body of a redirect or an error page is not kept as
    // a package.
    if (error != QNetworkReply::NoError || status != 200 || !flushed || m_packageOverflow) {
        qDebug() << "package not received:" << r->url().toString() << "error:" << int(error)
                 << "status:" << status;
        packageDone(false);
        return;
    }
    // The detached signature, beside the package.
    QNetworkReply* sig = manager->get(
        QNetworkRequest(QUrl(r->url().toString() + QLatin1String(RequestPaths::kSignatureSuffix))));
    connect(sig, &QNetworkReply::readyRead, this, [this, sig] {
        m_timer->start();
        if (sig->bytesAvailable() > kSignatureLimit)
            sig->abort();
    });
    connect(sig, &QNetworkReply::finished, this, [this, sig] { signatureFinished(sig); });
    watch(sig, m_options.stallTimeoutMs);
}

void UpdateTarnelDialog::signatureFinished(QNetworkReply* r)
{
    if (!takeReply(r))
        return;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray signature = r->readAll();
    const QNetworkReply::NetworkError error = ReplyLength::error(r, signature.size());
    // Without a signature that holds for this kind and version nothing more
    // is installed in this run: what answered may be replaying old packages.
    const PackageSignature::Kind kind = curType == ProgramStep ? PackageSignature::Program : PackageSignature::Database;
    const char* kindName = kind == PackageSignature::Program ? "program" : "database";
    const QString version = installingVersion();
    // Without any HTTP answer the status attribute is missing and reads as 0. A 404 therefore
    // shows the refusal, while a lost connection, or a 200 that breaks off, starts the main
    // program without a notice.
    if (error != QNetworkReply::NoError || status != 200) {
        qDebug() << "signature not received:" << r->url().toString() << "error:" << int(error)
                 << "status:" << status;
        // A server that answered without one refuses the package as surely
        // as a wrong one; a network failure is only tried again next time.
        if (status != 200 && status != 0)
            tellRefusal(version, QStringLiteral("服务器没有提供更新包的签名，无法确认更新包来自学校"), false);
        else
            startMainProgram();
        return;
    }
    const QString publicKey = ConfigFile::value(QStringLiteral("Server/UpdatePublicKey"));
    QString why;
    // The check reads the closed file from disk, and installPackage unpacks that same path
    // afterwards; nothing may be extracted before this has returned true.
    if (!PackageSignature::verifyPackage(packagePath(), kind, version, signature, publicKey, &why)) {
        qDebug() << "package not installed:" << packagePath() << "as" << kindName << version << why;
        tellRefusal(version,
                    PackageSignature::isUsableKey(publicKey)
                        ? QStringLiteral("更新包的签名与本程序的更新公钥不符（不是学校签发的更新包，或更新包已被改动）")
                        : QStringLiteral("本程序没有设置有效的更新公钥（Config.ini 中 [Server] 的 UpdatePublicKey），"
                                         "无法确认更新包来自学校"),
                    false);
        return;
    }
    qDebug() << "package signature verified:" << packagePath() << "as" << kindName << version;
    // Becomes true only when the contents of a signed package are refused. Other installation
    // failures leave it false, and the run goes on after the notice.
    bool endsRun = false;
    const QString refusal = installPackage(&endsRun);
    if (refusal.isEmpty()) {
        packageDone(true);
        return;
    }
    tellRefusal(version, refusal, !endsRun);
}

void UpdateTarnelDialog::tellRefusal(const QString& version, const QString& reason, bool goOn)
{
    // Nothing of it was installed; the student reads why, whole, before the
    // program starts on what it had.
    ui->label_text->setText(QStringLiteral("%1更新 %2 未安装：%3。程序将以原来的版本启动，请把此情况告知学校。")
                                .arg(curType == ProgramStep ? QStringLiteral("程序") : QStringLiteral("数据库"),
                                     version, reason));
    show();
    // No request is open during the notice, so this timer alone moves the run on. With goOn a
    // failed program package is still followed by the database step; without it the main program
    // starts.
    QTimer::singleShot(m_options.refusalNoticeMs, this, [this, goOn] {
        if (goOn)
            packageDone(false);
        else
            startMainProgram();
    });
}

// VerList.value gives an empty text for an index outside the list, and verifyPackage refuses an
// empty version.
QString UpdateTarnelDialog::installingVersion() const
{
    // The program package is named without a version: it is checked as the
    // version service announced it. A database package as its name gives it.
    return curType == ProgramStep ? announcedVersion : VerList.value(VerIndex);
}

// Unpacks beside the package, installs from there and returns an empty text on success, otherwise
// the reason that tellRefusal puts into its sentence. endsRun is written only on a refusal, so the
// caller has to set it to false beforehand.
QString UpdateTarnelDialog::installPackage(bool* endsRun)
{
    const QString package = packagePath();
    const QString staging = package + QStringLiteral(".unpacked");
    ArchiveExtractor extractor(m_options.unpackSizeLimit);
    if (!extractor.extract(package, staging)) {
        qDebug() << "package refused:" << package << installingVersion() << extractor.errorText();
        switch (extractor.error()) {
        case ArchiveExtractor::Error::UnsafeEntry:
            return QStringLiteral("更新包中有不安全的内容（指向程序文件夹以外的路径、绝对路径或链接）");
        case ArchiveExtractor::Error::TooLarge:
            return QStringLiteral("更新包解压后超过允许的大小");
        case ArchiveExtractor::Error::WriteFailed:
        case ArchiveExtractor::Error::TargetExists:
            return QStringLiteral("更新包无法解压到程序文件夹（磁盘已满或没有写入权限）");
        default:
            return QStringLiteral("更新包已损坏，无法解压");
        }
    }
    PackageInstaller installer(staging, rootPath);
    const bool installed = installer.install(extractor.entries());
    // Removed whatever install returned, since nothing reads the unpacked files afterwards.
    FolderTree::remove(staging);
    if (!installed)
        qDebug() << "package not installed:" << package << installingVersion();
    // install returns false both for a refused package and for a failed copy; refused() tells them
    // apart, and only the first ends the run.
    if (installer.refused()) {
        // Signed, but not what an update may be: as with a bad signature,
        // nothing more is installed in this run.
        *endsRun = true;
        return refusalText(installer.contents());
    }
    return installed ? QString() : QStringLiteral("更新文件无法写入程序文件夹");
}

// The text is placed in the middle of tellRefusal's sentence, so it carries no closing full stop.
QString UpdateTarnelDialog::refusalText(const PackageContents& contents)
{
    switch (contents.fault()) {
    case PackageContents::Fault::StudentFile:
        return QStringLiteral("更新包中有本程序为学员保存的文件“%1”（如复习计划、备份、日志），"
                              "安装会覆盖学员自己的数据").arg(contents.entry());
    case PackageContents::Fault::Bank:
        return QStringLiteral("更新包中有题库文件“%1”，更新不能替换学员正在使用的题库（新题库须作为科目发布）")
            .arg(contents.entry());
    default:
        return QStringLiteral("更新包中的“%1”会被安装到“%2”，不是它在更新包中的位置，程序不会在那里读取它")
            .arg(contents.entry(), contents.target());
    }
}

void UpdateTarnelDialog::packageDone(bool installed)
{
    if (packageFile) {
        packageFile->remove();
        delete packageFile;
        packageFile = nullptr;
    }
    // A version key names only a package that is completely in place; a
    // failed one is tried again at the next start.
    if (installed)
        writeIni();
    if (curType == ProgramStep) {
        CheckDataBaseUpdate();
    } else if (installed && VerIndex < listSize - 1) {
        // Advanced only after writeIni, which records the element at the current index.
        ++VerIndex;
        const QString version = VerList.at(VerIndex);
        ui->label_text->setText(QStringLiteral("正在升级配置文件...%1").arg(version));
        download(RequestPaths::databasePackage(version));
    } else {
        startMainProgram();
    }
}

// The single program package stands for the whole list, so its last version is recorded. Database
// versions are recorded one package at a time: a run cut off after the first of three keeps that
// one, and the next start compares from there.
void UpdateTarnelDialog::writeIni()
{
    if (curType == ProgramStep) {
        ConfigFile::setValue(QStringLiteral("Version/PROGRAM"), VerList.last());
        qDebug() << "writeIni Version/PROGRAM VerList.last():" << VerList.last();
    } else {
        ConfigFile::setValue(QStringLiteral("Version/DATABASE"), VerList.at(VerIndex));
        qDebug() << "writeIni Version/DATABASE VerList.at(VerIndex):" << VerList.at(VerIndex);
    }
}

void UpdateTarnelDialog::slotError(int code)
{
    qDebug() << "error:" << code;
    startMainProgram();
}

void UpdateTarnelDialog::startMainProgram()
{
    // Whatever path leads here, the main program starts once.
    if (m_ending)
        return;
    // Set before the clean-up, so that anything it sets off already finds the run ended.
    m_ending = true;
    dropReply();
    delete packageFile;
    packageFile = nullptr;
    // Called after the reply and the package file are released and before the quit is requested;
    // m_lock is still held at this point.
    UpdaterFolder::handBack(rootPath, m_options.packageManagedFolder);
    requestQuit();
}

void UpdateTarnelDialog::requestQuit()
{
    // Deferred: the run can end inside the constructor, before the event
    // loop that a quit has to reach is running.
    const auto quit = m_options.quit;
    // The lambda uses its own copy of quit and no member. With this as context, the call is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [quit] { quit(); });
}

void UpdateTarnelDialog::on_pushButton_exit_clicked()
{
    // Leaves at once: nothing more is installed, written or started.
    m_ending = true;
    dropReply();
    if (m_options.quit)
        m_options.quit();
}

// QDialog calls this for Escape and for closing the window, so both act like the exit button.
void UpdateTarnelDialog::reject()
{
    on_pushButton_exit_clicked();
}

// Paints nothing, so with the translucent background only the child widgets are seen.
void UpdateTarnelDialog::paintEvent(QPaintEvent*)
{
}
