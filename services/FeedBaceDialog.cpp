/*
 * Takes a text and a phone number from the user, hands them to the web client and shows the
 * outcome. A submit fixes the text and time in members and sets m_waiting; the client then answers
 * through receiveUserFinish or receiveOFFLine, which act only while m_waiting is set and the
 * window is open. When the service is out of reach, the same text goes into the store's journal
 * and counts as submitted. The mode, and for a report the question, must be set before the submit,
 * since they choose the request and fill it.
 */
#include "FeedBaceDialog.h"

#include "WindowPlacement.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "LoginBaseClass.h"
#include "MyMessageBox.h"
#include "PublicData.h"
#include "ServerText.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "ui_FeedBaceDialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QRegExpValidator>
#include <QShortcut>

const char* const FeedBaceDialog::kNoPhoneNumber = "10000000000";

FeedBaceDialog::FeedBaceDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      ui(new Ui::FeedBaceDialog),
      m_messageBox(new MyMessageBox(nullptr))
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // Digits with at least one that is not zero: 0130 fits, 000 does not.
    ui->lineEdit_userphonenumber->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]*[1-9][0-9]*$"), Qt::CaseSensitive), this));
    const QString phone = PublicData::getPublicData()->userMobile;
    if (phone != QLatin1String(kNoPhoneNumber))
        ui->lineEdit_userphonenumber->setText(phone);
    // Typing starts in the first field, not on the close button.
    ui->lineEdit_userphonenumber->setFocus(Qt::OtherFocusReason);
    // Tab goes on to the buttons instead of typing a tab into the text,
    // and Ctrl+Enter sends from anywhere in the dialog.
    ui->textEdit->setTabChangesFocus(true);
    ui->textEdit->setAccessibleName(QStringLiteral("反馈内容"));
    ui->textEdit->setAccessibleDescription(QStringLiteral("Ctrl+Enter 提交"));
    // The main Return key and the keypad's Enter are separate keys in Qt, so each gets a shortcut.
    for (int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* send = new QShortcut(QKeySequence(Qt::CTRL + enter), this);
        connect(send, &QShortcut::activated, this, &FeedBaceDialog::on_pushButton_submit_clicked);
    }
}

FeedBaceDialog::~FeedBaceDialog()
{
    // Neither the client nor the message box has a parent, so both are deleted here.
    delete m_client;
    delete m_messageBox;
    delete ui;
}

int FeedBaceDialog::mode() const
{
    return m_mode;
}

void FeedBaceDialog::setFeedbackMode(int mode)
{
    m_mode = mode;
    if (mode == 1) {
        setWindowTitle(QStringLiteral("题目纠错"));
        ui->textEdit->setAccessibleName(QStringLiteral("纠错内容"));
        ui->label_title->setText(QStringLiteral("<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">"
                                                "题目纠错</span></p></body></html>"));
    }
}

void FeedBaceDialog::setQuestionInfo(int kind, int queId, const QString& queText)
{
    m_kind = kind;
    m_queId = queId;
    m_queText = queText;
}

void FeedBaceDialog::setSkinColor(const QString& colour)
{
    if (!SkinColor::isValid(colour))
        return;
    m_skinColor = colour;
    m_messageBox->setButtonColor(colour);
    const QString sheet = QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 10pt \"微软雅黑\";"
                                         "color: rgb(255, 255, 255);background-color: rgba(%1);}"
                                         "QPushButton:hover{background-color: rgba(%2);}")
                              .arg(colour, SkinColor::hover(colour));
    ui->pushButton_cancel->setStyleSheet(sheet);
    ui->pushButton_submit->setStyleSheet(sheet);
    ui->pushButton_clear->setStyleSheet(sheet);
}

void FeedBaceDialog::showMessage(const QString& text, bool wait)
{
    m_messageBox->setMessage(text);
    // Over this dialog, whichever window is active when a reply comes in.
    WindowPlacement::place(m_messageBox, this);
    // exec() returns when the message is dismissed and runs events meanwhile; show() returns at
    // once.
    if (wait)
        m_messageBox->exec();
    else
        m_messageBox->show();
}

void FeedBaceDialog::on_pushButton_clear_clicked()
{
    ui->textEdit->clear();
}

void FeedBaceDialog::on_pushButton_cancel_clicked()
{
    close();
}

void FeedBaceDialog::on_pushButton_exit_clicked()
{
    close();
}

void FeedBaceDialog::on_pushButton_submit_clicked()
{
    // Sent once: a second Ctrl+Enter or click while it is on its way.
    if (m_waiting)
        return;
    // Kept in a member because the offline path stores what was sent, not what the field holds by
    // then.
    m_content = ui->textEdit->toPlainText();
    if (m_content.isEmpty()) {
        showMessage(QStringLiteral("输入的信息为空"), true);
        return;
    }
    if (!m_client) {
        m_client = new LoginBaseClass(m_store, nullptr);
        connect(m_client, &LoginBaseClass::sendoffline, this, &FeedBaceDialog::receiveOFFLine);
        connect(m_client, &LoginBaseClass::sendUserFinish, this, &FeedBaceDialog::receiveUserFinish);
    }
    // The C locale keeps the digits plain whatever the system's language.
    m_submitTime = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The client reads the number from PublicData, so it is put there before the request.
    PublicData::getPublicData()->userMobile = ui->lineEdit_userphonenumber->text();
    // Set before the call, since receiveOFFLine, called directly below, does nothing unless
    // m_waiting is set.
    m_waiting = true;
    if (m_mode == 0) {
        m_client->submitFeedBack(m_content, m_submitTime);
    } else if (m_mode == 1) {
        // A report that could not even be sent is kept like one sent offline.
        if (m_client->reportQuestionError(m_content, m_kind, m_queId, m_queText) < 0)
            receiveOFFLine();
    } else {
        // No request went out, so no answer would release the dialog.
        m_waiting = false;
    }
}

void FeedBaceDialog::receiveUserFinish(int status, QString msg, QString third)
{
    Q_UNUSED(third)
    if (m_closed || !m_waiting)
        return;
    if (status == 0) {
        // Cleared before the message, whose event loop could deliver another outcome.
        m_waiting = false;
        showMessage(QStringLiteral("提交成功"), true);
        close();
    } else if (status == 1) {
        m_waiting = false;
        // Not waited for and not closed: the text stays for another try.
        showMessage(ServerText::readable(msg), false);
    }
}

void FeedBaceDialog::receiveOFFLine()
{
    if (m_closed || !m_waiting)
        return;
    m_waiting = false;
    int stored = -1;
    QString why;
    if (m_mode == 0)
        stored = m_store.insertOfflineFeedback(m_content, QStringLiteral("002"), m_submitTime, &why);
    else if (m_mode == 1)
        stored = m_store.insertOfflineErrorReport(m_content, QStringLiteral("003"), m_kind, m_queId, m_queText, &why);
    if (stored < 0) {
        // Nothing was kept: the text stays here for another try.
        qDebug() << "[Error:]" << why;
        showMessage(QStringLiteral("提交失败，请检查网络后重试"), true);
        return;
    }
    showMessage(QStringLiteral("提交成功"), true);
    close();
}

void FeedBaceDialog::closeEvent(QCloseEvent* event)
{
    // Replies can still come between closing and deletion; the flag makes both receivers ignore
    // them.
    m_closed = true;
    // The box is a window of its own and would stay on screen.
    m_messageBox->hide();
    QDialog::closeEvent(event);
}

// Replaces QDialog's handler with nothing; the child widgets paint themselves.
void FeedBaceDialog::paintEvent(QPaintEvent*)
{
}
