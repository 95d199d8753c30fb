/*
 * Shows one section and hands its buttons' clicks to the browser as signals carrying the row's
 * index, with the category id added for a clear. The values are stored beside the widgets, so the
 * getters return what was set rather than parse label text, apart from the last time, which is
 * read from its label. The setters depend on order: setIndex before setTitle, and setTotal before
 * setCounts. The clear button's picture follows both the pointer and the keyboard focus.
 */
#include "ExamCellForm.h"

#include "ui_ExamCellForm.h"

#include <QTextDocument>

ExamCellForm::ExamCellForm(QWidget* parent, const QString& skinColor)
    : QWidget(parent)
    , ui(new Ui::ExamCellForm)
    , m_skinColor(skinColor)
{
    ui->setupUi(this);
    setSkinColor(skinColor);
    ui->pushButton_clear->setToolTip(QStringLiteral("清除做题记录"));
    // Reached by Tab, it shows its picture as the pointer over the row does.
    ui->pushButton_clear->installEventFilter(this);
    // Section names come from the bank.
    ui->label_title->setTextFormat(Qt::PlainText);
}

ExamCellForm::~ExamCellForm()
{
    delete ui;
}

void ExamCellForm::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    ui->progressBar_learn_2->setBarColor(colour);
    ui->progressBar_true_2->setBarColor(colour);
    ui->pushButton_learn->setStyleSheet(
        QStringLiteral("QPushButton{border-radius:3px;border:1px solid rgb(120, 120, 120);color: rgb(120, 120, 120);"
                       "font: 75 9pt \"微软雅黑\";}"
                       "QPushButton:hover{color: rgb(255, 255, 255);background-color: rgba(%1);"
                       "border:1px solid rgba(%1);}")
            .arg(colour));
    ui->progressBar_learn_2->update();
    ui->progressBar_true_2->update();
}

void ExamCellForm::setIndex(int n)
{
    // Stored from zero: a count of 3 gives index 2, which setTitle shows as "3.".
    m_index = n - 1;
}

void ExamCellForm::setCateId(int cateId)
{
    m_cateId = cateId;
}

int ExamCellForm::getCateId() const
{
    return m_cateId;
}

void ExamCellForm::setTitle(const QString& name)
{
    m_name = name;
    // Both values go into one arg call, so a "%1" inside the name is not replaced.
    ui->label_title->setText(QStringLiteral("%1. %2").arg(QString::number(m_index + 1), name));
    // The conversion escapes markup, since a tool tip would otherwise render it, and lets long
    // names wrap.
    ui->label_title->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal));
    // Every row has the same two buttons: a reader hears which section's.
    ui->pushButton_learn->setAccessibleName(QStringLiteral("%1：%2").arg(ui->pushButton_learn->text().trimmed(), name));
    ui->pushButton_clear->setAccessibleName(QStringLiteral("清除做题记录：%1").arg(name));
}

QString ExamCellForm::getTitle() const
{
    return m_name;
}

void ExamCellForm::setTotal(const QString& total)
{
    m_total = total;
    ui->label_total->setText(QStringLiteral("总题数: %1 题").arg(total));
}

QString ExamCellForm::getTotal() const
{
    return m_total;
}

void ExamCellForm::setCounts(const QString& learned, const QString& correct)
{
    // A new total reaches the rings only here, so setTotal alone leaves their scale unchanged.
    // Text that is no number converts to 0.
    const float maximum = m_total.toFloat();
    ui->progressBar_learn_2->setMaxValue(maximum);
    ui->progressBar_true_2->setMaxValue(maximum);
    ui->progressBar_learn_2->setCurrentValue(learned);
    ui->progressBar_true_2->setCurrentValue(correct);
    m_learnedCount = learned.toInt();
    m_correctCount = correct.toInt();
}

int ExamCellForm::getLearnedCount() const
{
    return m_learnedCount;
}

int ExamCellForm::getCorrectCount() const
{
    return m_correctCount;
}

void ExamCellForm::setLastTime(const QString& text)
{
    ui->label_lasttime->setText(text);
}

QString ExamCellForm::getLastTime() const
{
    return ui->label_lasttime->text();
}

void ExamCellForm::on_pushButton_learn_clicked()
{
    emit sendSingle(m_index);
}

void ExamCellForm::on_pushButton_clear_clicked()
{
    emit sendclear(m_cateId, m_index);
}

void ExamCellForm::showClearIcon(bool shown)
{
    // Only the picture goes; the button keeps its place and still takes focus and clicks.
    ui->pushButton_clear->setIcon(shown ? QIcon(QStringLiteral(":/MenuIcon/images/MenuIcon/delete.png")) : QIcon());
}

bool ExamCellForm::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus hides the picture only if the pointer is off the row too.
    if (watched == ui->pushButton_clear && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showClearIcon(event->type() == QEvent::FocusIn || underMouse());
    return QWidget::eventFilter(watched, event);
}

void ExamCellForm::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    showClearIcon(true);
}

void ExamCellForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The picture stays for a button that still has the keyboard focus.
    showClearIcon(ui->pushButton_clear->hasFocus());
}
