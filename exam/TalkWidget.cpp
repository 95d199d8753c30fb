/*
 * Leads from the page's button through two top-level screens to the exam room, driven by their
 * signals: sendTalkLogin opens the login screen, sendTalkWelcome goes back to the welcome screen
 * and sendExam opens the room. Each screen is built on first need and shown again later, so its
 * connections are made just once.
 */
#include "TalkWidget.h"

#include "EditionCode.h"
#include "ExamPageStyles.h"
#include "ExamRoomOpener.h"
#include "TalkLoginDialog.h"
#include "TalkWelcomeDialog.h"
#include "ui_TalkWidget.h"

TalkWidget::TalkWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::TalkWidget)
{
    ui->setupUi(this);
    ui->label_dbtype->setVisible(EditionCode::showsDialogueWarning(EditionCode::read(m_store)));
    // The page's one button is reached by Tab and pressed by Enter or Space.
    ui->btn_machine->setFocusPolicy(Qt::StrongFocus);
}

TalkWidget::~TalkWidget()
{
    // Both screens were created without a parent, so Qt's parent-child clean-up does not reach
    // them; deleting a null pointer does nothing if one was never needed.
    delete m_login;
    delete m_welcome;
    delete ui;
}

void TalkWidget::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    ui->btn_machine->setStyleSheet(ExamPageStyles::startButton(colour));
}

void TalkWidget::on_btn_machine_clicked()
{
    if (ExamRoomOpener::isOpen(m_store)) {
        m_messages.show(m_skinColor, ExamRoomOpener::twoWindowsMessage());
        return;
    }
    receiveWelcome();
}

void TalkWidget::receiveWelcome()
{
    if (!m_welcome) {
        m_welcome = new TalkWelcomeDialog(nullptr);
        connect(m_welcome, &TalkWelcomeDialog::sendTalkLogin, this, &TalkWidget::receiveTalkLogin);
    }
    m_welcome->show();
}

void TalkWidget::receiveTalkLogin()
{
    if (!m_login) {
        m_login = new TalkLoginDialog(m_store, nullptr);
        connect(m_login, &TalkLoginDialog::sendExam, this, &TalkWidget::receiveExam);
        connect(m_login, &TalkLoginDialog::sendTalkWelcome, this, &TalkWidget::receiveWelcome);
    }
    m_login->show();
}

void TalkWidget::receiveExam(int kind)
{
    // When no title choice is asked for, the login screen emits sendExam(2) without closing
    // itself, so it is closed here.
    if (m_login)
        m_login->close();
    // Asked again although the button already asked: the login screen is not modal, so another
    // page can be used while it stands open.
    if (ExamRoomOpener::isOpen(m_store)) {
        m_messages.show(m_skinColor, ExamRoomOpener::twoWindowsMessage());
        return;
    }
    m_examWindow = ExamRoomOpener::openTalkExam(m_store, m_skinColor, kind);
}
