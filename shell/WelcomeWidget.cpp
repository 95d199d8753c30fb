#include "WelcomeWidget.h"


#include "ConfigFile.h"
#include "FileAttributes.h"
#include "FramelessDrag.h"
#include "InstallStatsReport.h"
#include "LabelElider.h"
#include "LogoFile.h"
#include "MachineId.h"
#include "PictureBackground.h"
#include "PublicData.h"
#include "ReplyLength.h"
#include "RequestKey.h"
#include "SqliteClass.h"
#include "StyleSetting.h"
#include "WindowPlacement.h"
#include "ui_WelcomeWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
const char kDefaultSkinColor[] = "80,153,2,255";
}

WelcomeWidget::WelcomeWidget(SqliteClass& store, QWidget* parent, Role role)
    : QWidget(parent)
    , m_store(store)
    , ui(nullptr)
    , m_role(role)
{
    // Flags before the form: its style sheets are then polished once.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Closing the splash must not end the program: during a rebuild it
    // closes before the new main window is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    if (m_role == Role::DataOnly)
        return;
    ui = new Ui::WelcomeWidget;
    ui->setupUi(this);
    FramelessDrag::install(this);
    // Decoded only if the splash is painted: a start that goes straight on
    // to the main window never draws it. The picture covers the whole
    // window, so there is nothing to see through and no outline to cut out
    // (cutting it would draw the splash off screen at every start).
    PictureBackground::install(ui->widget, QStringLiteral(":/Welcome/images/Welcome/beijing.jpg"));
    move(WindowPlacement::centred(size()));
    ui->pushButton_exit->setFocusPolicy(Qt::NoFocus);
    // The title comes from the bank.
    ui->label_title->setTextFormat(Qt::PlainText);
    ui->label_text->hide();
}

WelcomeWidget::~WelcomeWidget()
{
    if (m_manager)
        m_manager->deleteLater();
    delete ui;
}

int WelcomeWidget::initData(const QString& folder, QString* error)
{
    const QString filePath = folder + QStringLiteral("/MedicalDB.db");
    qDebug() << "filePath:" << filePath;
    if (!FileAttributes::isOwnerWritable(filePath)) {
        if (FileAttributes::makeWritable(filePath))
            qDebug() << "修改文件属性成功.";
        else
            qDebug() << "修改文件属性失败.";
    }

    if (m_store.openDB(folder, ConfigFile::value(QStringLiteral("Data/DBKey")), 0, error) != 2)
        return -1;
    QString typesError;
    if (m_store.loadQueTypes(&typesError) != 0)
        qDebug() << "[Error:]" << typesError;

    PublicData* publicData = PublicData::getPublicData();
    m_contactText = ConfigFile::value(QStringLiteral("ContactUs/Contact1"));
    publicData->proxyButtonText1 = ConfigFile::value(QStringLiteral("ProxyUI/ProxyButtonText1"));
    publicData->proxyButtonText2 = ConfigFile::value(QStringLiteral("ProxyUI/ProxyButtonText2"));
    publicData->proxyButtonText3 = ConfigFile::value(QStringLiteral("ProxyUI/ProxyButtonText3"));
    m_installType = ConfigFile::value(QStringLiteral("Logo/IsUseType")).toInt();
    publicData->isDataSynchronization =
        ConfigFile::value(QStringLiteral("AppModel/IsDataSycnchronization")) != QLatin1String("0");
    if (ui) {
        QString contact = m_contactText;
        LabelElider::setText(ui->label_ContactUs, contact.replace(QLatin1Char('\n'), QLatin1Char('\t')));
    }
    // Both go into style sheets of every page: checked here, once.
    m_skinColor = StyleSetting::colour(ConfigFile::value(QStringLiteral("QuestionCell/SkinColor")),
                                       QString::fromLatin1(kDefaultSkinColor));
    m_skinImage = StyleSetting::skinImage(ConfigFile::value(QStringLiteral("QuestionCell/SkinImage")));
    m_logoType = ConfigFile::value(QStringLiteral("Logo/Type")).toInt();

    if (m_logoType == 1) {
        if (ui)
            ui->label_logo->setStyleSheet(
                QStringLiteral("border-image: url(:/Welcome/images/Welcome/varnhallogo.png);"));
    } else {
        const QString logo = LogoFile::find(PublicData().bigLogoPath);
        if (!logo.isEmpty()) {
            m_logoPath = logo;
            if (ui)
                ui->label_logo->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(logo));
        }
    }

    // A missing row leaves its target as it was; results are not judged.
    QString memo;
    QString unused;
    m_store.selectSysConfig(QStringLiteral("sysTypeISN"), m_editionId, memo);
    if (ui)
        LabelElider::setText(ui->label_title, memo);
    m_store.selectSysConfig(QStringLiteral("sysTypeGoods"), m_editionCode, unused);
    // Never the values of a bank opened before: a row the bank lacks reads
    // as empty, as in a new process.
    publicData->readSubject(m_store);

    if (ui)
        show();
    m_machineId = MachineId::value();
    publicData->machineId = m_machineId;
    if (ui)
        ui->label_text->show();
    if (m_role == Role::Splash)
        sendInstallStats();
    return 1;
}

bool WelcomeWidget::installStatsSent() const
{
    return m_pending == InstallStatsRequest;
}

QString WelcomeWidget::skinColor() const
{
    return m_skinColor;
}

QString WelcomeWidget::skinImage() const
{
    return m_skinImage;
}

QString WelcomeWidget::logoImagePath() const
{
    return m_logoPath;
}

QString WelcomeWidget::getContactText() const
{
    return m_contactText;
}

QString WelcomeWidget::md5Hex(const QString& text)
{
    return RequestKey::md5Hex(text);
}

void WelcomeWidget::sendInstallStats()
{
    m_pending = InstallStatsRequest;
    InstallStatsReport::Values values;
    values.machineId = m_machineId;
    values.installType = m_installType;
    values.editionCode = m_editionCode;
    values.editionId = m_editionId;
    values.logoType = m_logoType;
    receivePingResult(InstallStatsReport::requestUrl(ConfigFile::value(QStringLiteral("Server/ApiUrl")),
                                                     ConfigFile::value(QStringLiteral("Server/StatsKey")),
                                                     values));
}

void WelcomeWidget::receivePingResult(const QString& url)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager;
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &WelcomeWidget::slotError);
    connect(m_reply, &QNetworkReply::finished, this, &WelcomeWidget::receiveReportFinished);
}

void WelcomeWidget::slotError(QNetworkReply::NetworkError code)
{
    qDebug() << "error:" << int(code);
}

void WelcomeWidget::receiveReportFinished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        reply = m_reply;
    if (!reply)
        return;
    const QByteArray body = reply->readAll();
    const QString text = InstallStatsReport::replyText(body);
    const QNetworkReply::NetworkError error = ReplyLength::error(reply, body.size());
    reply->deleteLater();
    if (reply == m_reply)
        m_reply = nullptr;
    qDebug() << "pReply all:" << text;
    if (m_pending != InstallStatsRequest)
        return;
    if (InstallStatsReport::isAccepted(error, text)) {
        PublicData::setConfigValue(QStringLiteral("Logo/IsUseType"), QStringLiteral("1"));
        qDebug() << "提交完成";
    } else {
        qDebug() << "提交失败";
    }
}

void WelcomeWidget::paintEvent(QPaintEvent*)
{
    // Everything visible is drawn by the form's style sheets.
}

void WelcomeWidget::on_pushButton_exit_clicked()
{
    QCoreApplication::quit();
}
