/*
 * Lets the user type a server address, try it and save it. A test requests the version from the
 * address and judges the answer by status, length and form. At most one test runs at a time:
 * m_reply marks the current one, m_timeout limits it, and editing, retesting, saving or
 * destruction drops it through dropTest. Saving does not depend on a test; it checks the text
 * again, writes the configuration keys, then signals and closes.
 */
#include "ServerSettingsDialog.h"

#include "RequestPaths.h"
#include "StatusAnnouncer.h"
#include "ConfigFile.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "NetworkFailureText.h"
#include "ReplyLength.h"
#include "ServerAddress.h"
#include "SkinColor.h"
#include "ui_ServerSettingsDialog.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

const int kDefaultTimeoutMs = 10000;
// A version is a few characters; a larger answer is not one.
const qint64 kLongestAnswer = 256;

} // namespace

ServerSettingsDialog::ServerSettingsDialog(QWidget* parent)
    : QDialog(parent),
      ui(new Ui::ServerSettingsDialog),
      m_timeout(new QTimer(this))
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    ui->lineEdit_address->setAccessibleName(QStringLiteral("服务器地址"));
    ui->lineEdit_address->setText(ConfigFile::value(QStringLiteral("Server/ApiUrl")).trimmed());
    ui->lineEdit_address->setFocus();
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(kDefaultTimeoutMs);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        // Dropped before the message is shown, so that the aborted reply cannot replace it with a
        // network error.
        dropTest();
        showStatus(QStringLiteral("服务器在%1秒内没有应答，请检查地址和网络。").arg(m_timeout->interval() / 1000.0), false);
    });
    // An outcome belongs to the text it was tested with, so any edit ends the test and clears its
    // message.
    connect(ui->lineEdit_address, &QLineEdit::textEdited, this, [this] {
        dropTest();
        ui->label_status->clear();
    });
}

ServerSettingsDialog::~ServerSettingsDialog()
{
    dropTest();
    delete ui;
}

void ServerSettingsDialog::setTestTimeout(int ms)
{
    m_timeout->setInterval(ms);
}

void ServerSettingsDialog::setSkinColor(const QString& colour)
{
    // The colour is pasted into the style sheet as text; one that does not pass leaves the buttons
    // as they are.
    if (!SkinColor::isValid(colour))
        return;
    const QString sheet = QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 10pt \"微软雅黑\";"
                                         "color: rgb(255, 255, 255);background-color: rgba(%1);}"
                                         "QPushButton:hover{background-color: rgba(%2);}")
                              .arg(colour, SkinColor::hover(colour));
    ui->pushButton_test->setStyleSheet(sheet);
    ui->pushButton_cancel->setStyleSheet(sheet);
    ui->pushButton_save->setStyleSheet(sheet);
}

void ServerSettingsDialog::showStatus(const QString& text, bool good)
{
    ui->label_status->setStyleSheet(good ? QStringLiteral("font: 10pt \"微软雅黑\";color: rgb(0, 128, 0);")
                                         : QStringLiteral("font: 10pt \"微软雅黑\";color: rgb(200, 30, 30);"));
    ui->label_status->setText(text);
    StatusAnnouncer::tell(ui->label_status, text);
}

// Does nothing harmful when no test runs. The reply is forgotten and disconnected before abort,
// because abort emits finished at once and would otherwise lead into testAnswered.
void ServerSettingsDialog::dropTest()
{
    m_timeout->stop();
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ServerSettingsDialog::on_pushButton_test_clicked()
{
    dropTest();
    QString problem;
    const QString address = ServerAddress::checked(ui->lineEdit_address->text(), &problem);
    if (address.isEmpty()) {
        showStatus(problem, false);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // The route that the updater asks first: every server of ours answers it.
    QNetworkRequest request(QUrl(address + QLatin1String(RequestPaths::kProgramVersion)));
    // Redirects are not followed: a 302 arrives as its own status and fails the test for 200, so
    // success means that the typed address itself answered.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { testAnswered(reply); });
    m_timeout->start();
    showStatus(QStringLiteral("正在连接 %1 ……").arg(address), true);
}

void ServerSettingsDialog::testAnswered(QNetworkReply* reply)
{
    // An answer that is no longer the current test's must not stop the timer or change the status.
    if (reply != m_reply.data())
        return;
    m_timeout->stop();
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // One byte over the limit is enough to tell that an answer is too long. What stays unread
    // still counts towards the length: of 1000 bytes, 257 are read and 743 remain available.
    const QByteArray body = reply->read(kLongestAnswer + 1);
    const QNetworkReply::NetworkError error = ReplyLength::error(reply, body.size() + reply->bytesAvailable());
    if (error != QNetworkReply::NoError || status != 200) {
        qDebug() << "server test:" << NetworkFailureText::logText(error, status);
        showStatus(QStringLiteral("服务器没有正常应答：%1").arg(NetworkFailureText::sentence(error, status)), false);
        return;
    }
    // One to four groups of digits: "2.0.15" passes, "12345" and "1.2.3.4.5" do not, nor does an
    // HTML page.
    static const QRegularExpression version(QStringLiteral("^\\d{1,4}(\\.\\d{1,6}){0,3}$"));
    const QString text = QString::fromLatin1(body).trimmed();
    // The size is taken before trimming, since "1.0" followed by 300 blanks would otherwise match.
    if (body.size() > kLongestAnswer || !version.match(text).hasMatch()) {
        showStatus(QStringLiteral("服务器有应答，但不是本程序的服务器（没有版本信息）。请检查地址和端口。"), false);
        return;
    }
    // A server with no program release answers 0.000: no version to name.
    static const QRegularExpression nothingReleased(QStringLiteral("^0+(\\.0+)*$"));
    if (nothingReleased.match(text).hasMatch())
        showStatus(QStringLiteral("连接成功：服务器已应答（尚未发布程序更新）。"), true);
    else
        showStatus(QStringLiteral("连接成功：服务器已应答，程序版本 %1。").arg(text), true);
}

// An empty address blanks the three keys of the loop but leaves SiteUrl alone. SiteUrl is filled
// only while it is blank, so a value already there is kept. The first failed write stops the rest,
// and keys written before it are not put back.
bool ServerSettingsDialog::saveAddress(const QString& address)
{
    // ApiUrl last: a file that could be written only in part keeps the old
    // address for the catalogue and the updater.
    bool ok = true;
    if (!address.isEmpty() && ConfigFile::value(QStringLiteral("Server/SiteUrl")).trimmed().isEmpty())
        ok = ConfigFile::setValue(QStringLiteral("Server/SiteUrl"), address);
    for (const char* key : {"Server/PackageUrl", "Server/RecordUrl", "Server/ApiUrl"})
        ok = ok && ConfigFile::setValue(QLatin1String(key), address);
    return ok;
}

// An empty field is a valid choice and saves an empty address; only text that fails the check is
// refused, with the focus returned to the field.
void ServerSettingsDialog::on_pushButton_save_clicked()
{
    const QString typed = ui->lineEdit_address->text().trimmed();
    QString problem;
    const QString address = typed.isEmpty() ? QString() : ServerAddress::checked(typed, &problem);
    if (!typed.isEmpty() && address.isEmpty()) {
        showStatus(problem + QStringLiteral("。未保存。"), false);
        ui->lineEdit_address->setFocus();
        return;
    }
    if (!saveAddress(address)) {
        showStatus(QStringLiteral("无法写入 Config.ini，设置未保存。请检查程序文件夹的写入权限。"), false);
        return;
    }
    // The test ends first, so that no late answer changes the status of a dialog that is closing.
    dropTest();
    emit addressSaved(address);
    accept();
}

// Closing writes nothing, so the saved address stays; a test still running ends with the
// destructor at the latest.
void ServerSettingsDialog::on_pushButton_cancel_clicked()
{
    close();
}

void ServerSettingsDialog::on_pushButton_exit_clicked()
{
    close();
}

