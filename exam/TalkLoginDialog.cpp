#include "TalkLoginDialog.h"

#include "EditionCode.h"
#include "PictureCaptions.h"
#include "RadioExamForm.h"
#include "WindowPlacement.h"
#include "ui_TalkLoginDialog.h"

namespace {

// The candidate card's fields, as its picture draws them (tools/artwork).
const char* const kCandidate[][2] = {
    {"姓名：", "测试考生"}, {"性别：", "男"}, {"准考证号：", "1001"},
    {"报考专业：", "测试专业"}, {"考场：", "第一试室"}, {"座位号：", "1"},
};
const char* const kInstructions[] = {
    "用鼠标单击选项即可作答",
    "按 A～Z 键快速选中选项",
    "按 ← → 键切换上一题、下一题",
    "按主键盘 2 打开计算器，3 查看帮助",
    "按 4 交卷，交卷后不能修改答案",
};

} // namespace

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
    nameThePictures();
}

void TalkLoginDialog::nameThePictures()
{
    // The seat card (drawn at 206/254 of the welcome screen's card).
    QWidget* seat = ui->verticalWidget_3;
    const int seatWidth = seat->minimumWidth();
    PictureCaptions::add(seat, QRect(0, 13, seatWidth, 149), QStringLiteral("座位号：1"));
    PictureCaptions::add(seat, QRect(0, 165, seatWidth, 24), QStringLiteral("请按座位号入座"));

    QWidget* instructions = ui->verticalWidget_2;
    PictureCaptions::add(instructions, QRect(1, 1, 312, 46), QStringLiteral("操作说明"));
    for (int i = 0; i < 5; ++i) {
        PictureCaptions::add(instructions, QRect(19, 60 + i * 42, 287, 28),
                             QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf8(kInstructions[i])));
    }

    QWidget* card = ui->verticalWidget_4;
    PictureCaptions::add(card, QRect(1, 1, 478, 50), QStringLiteral("考生信息"));
    QStringList details;
    for (int i = 0; i < 6; ++i) {
        const QString field = QString::fromUtf8(kCandidate[i][0]) + QString::fromUtf8(kCandidate[i][1]);
        PictureCaptions::add(card, QRect(176, 80 + i * 38, 290, 28), field);
        details << field;
    }
    const QString check = QStringLiteral("请核对以上信息，确认无误后点击“开始考试”");
    PictureCaptions::add(card, QRect(0, 338, 480, 34), check);
    // 开始考试 holds the focus: it reads what it asks to be checked.
    ui->btn_beginmachine->setAccessibleDescription(
        QStringLiteral("请核对考生信息：%1").arg(details.join(QStringLiteral("，"))));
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
        WindowPlacement::place(m_titleChoice, this);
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
