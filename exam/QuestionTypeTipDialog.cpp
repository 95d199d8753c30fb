/*
 * Shows a paper's part list and, on confirm, can swap the same labels to a type description before
 * closing. The setters write straight into the labels, so the latest call decides what is seen,
 * while the stored names and note allow the list to be rebuilt. The type descriptions stay out of
 * sight until the first confirm in mode 0.
 */
#include "QuestionTypeTipDialog.h"

#include "FramelessDialogLook.h"
#include "StatusAnnouncer.h"
#include "ui_QuestionTypeTipDialog.h"

#include <QLayout>

QuestionTypeTipDialog::QuestionTypeTipDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog::clickConfirm);
    ui->content->setWordWrap(true);
}

QuestionTypeTipDialog::~QuestionTypeTipDialog()
{
    delete ui;
}

void QuestionTypeTipDialog::setPartNames(const QStringList& names)
{
    m_partNames = names;
    QStringList lines;
    // The number is filled in before the name, so a percent sign in a name is not taken for a
    // place marker. The name at index 0 becomes 第1部分.
    for (int i = 0; i < names.size(); ++i)
        lines << QStringLiteral("第%1部分：%2").arg(i + 1).arg(names.at(i));
    if (!m_paperNote.isEmpty())
        lines << QString() << m_paperNote;
    ui->content->setText(lines.join(QStringLiteral("\r\n")));
    ui->title->setText(QStringLiteral("试卷描述"));
}

void QuestionTypeTipDialog::setPaperNote(const QString& note)
{
    m_paperNote = note;
    // Rebuilds the whole text from the names already held, so names and note may be set in either
    // order. It also puts the paper heading back.
    setPartNames(m_partNames);
    // Taller where the note needs it, never cut.
    if (layout() && layout()->hasHeightForWidth()) {
        const int wanted = layout()->totalHeightForWidth(width());
        if (wanted > height())
            resize(width(), wanted);
    }
}

void QuestionTypeTipDialog::setTypeDescriptions(const QStringList& descriptions)
{
    m_typeDescriptions = descriptions;
}

void QuestionTypeTipDialog::setTitleAndContent(const QString& title, const QString& content)
{
    ui->title->setText(title);
    ui->content->setText(content);
}

int QuestionTypeTipDialog::confirmMode() const
{
    return m_confirmMode;
}

void QuestionTypeTipDialog::setConfirmMode(int mode)
{
    m_confirmMode = mode;
}

void QuestionTypeTipDialog::clickConfirm()
{
    if (m_confirmMode == 0) {
        if (m_confirmCount < 1) {
            ui->title->setText(QStringLiteral("题型描述"));
            // value(0) gives an empty string when no descriptions were set.
            ui->content->setText(m_typeDescriptions.value(0) + QStringLiteral("\n\n"));
            ++m_confirmCount;
            // The same window says something else now: a reader is told,
            // where the press would otherwise seem to do nothing.
            StatusAnnouncer::tell(ui->btn_confirm, QStringLiteral("%1：%2").arg(ui->title->text(), ui->content->text()));
        } else {
            close();
        }
    } else if (m_confirmMode == 1) {
        close();
    }
}
