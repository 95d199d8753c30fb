#include "TalkLoginDialog.h"

#include "EditionCode.h"
#include "RadioExamForm.h"
#include "ui_TalkLoginDialog.h"

TalkLoginDialog::TalkLoginDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , ui(new Ui::TalkLoginDialog)
{
    ui->setupUi(this);
    setModal(false);
    // Picture buttons: named for a reader, and in the Tab order; the focus
    // starts on 开始考试.
    ui->btn_relogin->setAccessibleName(QStringLiteral("重新登录"));
    ui->btn_beginmachine->setAccessibleName(QStringLiteral("开始考试"));
    ui->btn_relogin->setFocusPolicy(Qt::StrongFocus);
    ui->btn_beginmachine->setFocusPolicy(Qt::StrongFocus);
    ui->btn_beginmachine->setDefault(true);
    ui->btn_beginmachine->setFocus(Qt::OtherFocusReason);
}

TalkLoginDialog::~TalkLoginDialog()
{
    delete ui;
}

void TalkLoginDialog::closeEvent(QCloseEvent* event)
{
    // Closing only hides the screen; nothing is reported.
    Q_UNUSED(event)
}

void TalkLoginDialog::on_btn_beginmachine_clicked()
{
    if (EditionCode::asksForTitle(EditionCode::read(m_store))) {
        m_titleChoice = new RadioExamForm(nullptr);
        connect(m_titleChoice, &RadioExamForm::sendRadioExam, this, &TalkLoginDialog::receiveRadioExam);
        // A window of its own: it opens over this screen, not in a corner.
        m_titleChoice->move(frameGeometry().center() - m_titleChoice->rect().center());
        m_titleChoice->show();
        return;
    }
    emit sendExam(2);
}

void TalkLoginDialog::on_btn_relogin_clicked()
{
    close();
    emit sendTalkWelcome();
}

void TalkLoginDialog::receiveRadioExam(int result, int kind)
{
    if (result == 0) {
        emit sendExam(kind);
        close();
    } else if (result == 1) {
        close();
    }
}
