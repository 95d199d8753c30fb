/*
 * Runs the login window: checks what was typed, hands phone and password to an AccountLogin and
 * shows the outcome. A click on the login button locks the fields, and one of the two result
 * handlers unlocks them again. Success stores the token together with the server address noted
 * when the request began, then closes the window as accepted. Failure leaves the window open with
 * the password selected for retyping.
 */
#include "LoginDialog.h"

#include "StatusAnnouncer.h"
#include "AccountLogin.h"
#include "AccountToken.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "LabelElider.h"
#include "LoginWindowFrame.h"
#include "PublicData.h"
#include "ServiceHosts.h"
#include "ui_LoginDialog.h"

#include <QRegularExpression>

namespace {

const char kLoginText[] = "登录";

} // namespace

LoginDialog::LoginDialog(QWidget* parent, const QString& colour)
    : QDialog(parent),
      ui(new Ui::LoginDialog)
{
    ui->setupUi(this);
    // Only the title bar moves the dialog.
    FramelessDrag::install(this, [this](const QPoint& pos) { return ui->widget_title->geometry().contains(pos); });
    FramelessDialogLook::apply(this, FramelessDialogLook::SquarePanel, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // The password never shows in the clear.
    ui->lineEdit_2->setEchoMode(QLineEdit::Password);
    ui->lineEdit->setPlaceholderText(QStringLiteral("手机号码"));
    // Read by the captions beside them; the placeholder is a hint.
    ui->label->setBuddy(ui->lineEdit);
    ui->label_2->setBuddy(ui->lineEdit_2);
    ui->lineEdit->setAccessibleName(QStringLiteral("用户名"));
    ui->lineEdit->setAccessibleDescription(QStringLiteral("手机号码"));
    ui->lineEdit_2->setAccessibleName(QStringLiteral("密码"));
    ui->lineEdit->setMaxLength(20);
    ui->lineEdit->setText(PublicData::getPublicData()->userMobile);
    // Logging in automatically at the next start needs the kept login.
    connect(ui->checkBox_2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui->checkBox->setChecked(true);
    });
    // The two handlers settle after one round, because toggled fires only on a change. Ticking
    // checkBox_2 ticks checkBox, and clearing checkBox clears checkBox_2.
    connect(ui->checkBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            ui->checkBox_2->setChecked(false);
    });
    // The colour is the bare component list that goes inside rgba(): "20, 120, 200, 255" gives
    // "background-color: rgba(20, 120, 200, 255)". An empty one leaves the title bar's own style.
    if (!colour.isEmpty())
        ui->widget_title->setStyleSheet(QStringLiteral("background-color: rgba(%1);").arg(colour));
}

LoginDialog::~LoginDialog()
{
    delete ui;
}

void LoginDialog::setPhone(const QString& phone)
{
    ui->lineEdit->setText(phone);
    if (!phone.isEmpty())
        ui->lineEdit_2->setFocus();
}

QString LoginDialog::stateText() const
{
    return ui->label_state->text();
}

void LoginDialog::on_pushButton_ForgetPassword_clicked()
{
    ui->label_state->setText(
        QStringLiteral("密码由学校或机构的管理员设置。忘记密码时，请联系管理员为您重新设置密码。"));
}

void LoginDialog::on_pushButton_Login_clicked()
{
    if (m_login && m_login->isRunning())
        return;
    const QString phone = ui->lineEdit->text().trimmed();
    const QString password = ui->lineEdit_2->text();
    // Five to 20 digits with an optional leading plus: "+12345" passes, "1234" is too short. The
    // field holds 20 characters, so a number typed with a plus has at most 19 digits.
    static const QRegularExpression phoneShape(QStringLiteral("^\\+?[0-9]{5,20}$"));
    if (!phoneShape.match(phone).hasMatch()) {
        ui->label_state->setText(QStringLiteral("请输入正确的手机号码。"));
        ui->lineEdit->setFocus();
        return;
    }
    if (password.isEmpty()) {
        ui->label_state->setText(QStringLiteral("请输入密码。"));
        ui->lineEdit_2->setFocus();
        return;
    }
    // Made at the first valid attempt and reused afterwards. Connecting again at each attempt
    // would run the result handlers several times for one answer.
    if (!m_login) {
        m_login = new AccountLogin(this);
        connect(m_login, &AccountLogin::succeeded, this, &LoginDialog::loginSucceeded);
        connect(m_login, &AccountLogin::failed, this, &LoginDialog::loginFailed);
    }
    // The token belongs to the server asked now.
    m_server = ServiceHosts::base(ServiceHosts::Record);
    // Comes before start(): a result delivered from within that call unlocks the fields, and
    // locking them afterwards would leave them stuck.
    setWaiting(true);
    ui->label_state->setText(QStringLiteral("正在登录..."));
    m_login->start(phone, password);
}

void LoginDialog::setWaiting(bool waiting)
{
    ui->pushButton_Login->setEnabled(!waiting);
    ui->pushButton_Login->setText(waiting ? QStringLiteral("登录中...") : QString::fromUtf8(kLoginText));
    ui->lineEdit->setEnabled(!waiting);
    ui->lineEdit_2->setEnabled(!waiting);
}

void LoginDialog::loginSucceeded(const QString& phone, const QByteArray& token)
{
    setWaiting(false);
    ui->lineEdit_2->clear();
    // A token that cannot be stored does not undo the login. Only the message differs, and the
    // window still reports loggedIn and accepts.
    if (!AccountToken::keep({m_server, phone, token}, ui->checkBox->isChecked()))
        ui->label_state->setText(QStringLiteral("登录成功，但无法保存登录信息，下次启动时需要重新登录。"));
    else
        ui->label_state->setText(QStringLiteral("登录成功。"));
    PublicData::getPublicData()->userMobile = phone;
    // Emitted after the token and userMobile are set, so a slot already finds the new user there.
    emit loggedIn();
    accept();
}

void LoginDialog::loginFailed(const QString& text)
{
    // Must come first, as a disabled field cannot take the focus given to it below.
    setWaiting(false);
    // The server's own words may be long: cut to the label's lines.
    LabelElider::setWrappedText(ui->label_state, text);
    ui->lineEdit_2->setFocus();
    ui->lineEdit_2->selectAll();
    // Passes the whole text, as the label may show only a shortened one.
    StatusAnnouncer::tell(ui->label_state, text);
}

void LoginDialog::on_pushButton_exit_clicked()
{
    reject();
}

void LoginDialog::paintEvent(QPaintEvent*)
{
    LoginWindowFrame::paint(this);
}
