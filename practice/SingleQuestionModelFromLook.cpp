// The practice page's look: the questions' background and font, chosen in
// small popups under their buttons and kept in the settings, and the
// question type's explanation beside its name.
#include "SingleQuestionModelFrom.h"

#include "CellBk.h"
#include "ConfigFile.h"
#include "FontBk.h"
#include "InterpretationForm.h"
#include "ReadableText.h"
#include "WindowPlacement.h"
#include "ui_SingleQuestionModelFrom.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

namespace {

// Each write rewrites and syncs the whole file: only changed values are
// written, so opening a page costs no disk write once the settings exist.
void storeLookSetting(const QString& key, const QString& value)
{
    if (!ConfigFile::contains(key) || ConfigFile::value(key) != value)
        ConfigFile::setValue(key, value);
}

} // namespace

void SingleQuestionModelFrom::applyCellStyle(const QString& picture, const QString& colour,
                                             const QString& fontSize)
{
    m_questionColor = colour;
    m_questionFont = fontSize;
    m_questionButton = picture;
    ui->pushButton_bk->setToolTip(QStringLiteral("设置背景色"));
    ui->pushButton_bk->setStyleSheet(
        QStringLiteral("QPushButton{border-image: url(:/QuestionCell/images/QuestionCell/%1);}").arg(picture));
    ui->scrollArea->setStyleSheet(QStringLiteral("border:0px;background-color: rgba(%1);font: 75 %2pt \"微软雅黑\";")
                                      .arg(colour, fontSize));
    // The cells' own grey texts would be too faint on a dark background.
    ReadableText::apply(ui->scrollAreaWidgetContents, colour);
    storeLookSetting(QStringLiteral("QuestionCell/questionfont"), fontSize);
    storeLookSetting(QStringLiteral("QuestionCell/questioncolor"), colour);
    storeLookSetting(QStringLiteral("QuestionCell/questionbutton"), picture);
}

QPoint SingleQuestionModelFrom::popupPosition(QWidget* anchor, const QSize& size) const
{
    const QPoint global = anchor->mapToGlobal(QPoint(0, 0));
    const QPoint at(global.x() + anchor->width() / 2 - 165, global.y() + anchor->height() + 5);
    return WindowPlacement::inside(at, size, WindowPlacement::availableFor(anchor));
}

void SingleQuestionModelFrom::on_pushButton_bk_clicked()
{
    delete m_cellBk.data();
    m_cellBk = new CellBk();
    connect(m_cellBk.data(), &CellBk::sendBkData, this, &SingleQuestionModelFrom::receiveCellData);
    m_cellBk->move(popupPosition(ui->pushButton_bk, m_cellBk->size()));
    m_cellBk->show();
}

void SingleQuestionModelFrom::on_pushButton_font_clicked()
{
    delete m_fontBk.data();
    m_fontBk = new FontBk();
    connect(m_fontBk.data(), &FontBk::sendFontData, this, &SingleQuestionModelFrom::receiveCellFontData);
    m_fontBk->move(popupPosition(ui->pushButton_font, m_fontBk->size()));
    m_fontBk->show();
}

void SingleQuestionModelFrom::receiveCellData(QString bkname, QString bk)
{
    applyCellStyle(bkname, bk, m_questionFont);
}

void SingleQuestionModelFrom::receiveCellFontData(int font)
{
    applyCellStyle(m_questionButton, m_questionColor, QString::number(font));
}

bool SingleQuestionModelFrom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->label_typetext) {
        // By the mouse, or by Tab (not when the window hands the label the
        // focus as it opens); shown once the event is done.
        const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason()
                                                              : Qt::OtherFocusReason;
        const bool byTab = event->type() == QEvent::FocusIn
                           && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        if (event->type() == QEvent::Enter)
            showInterpretation();
        else if (byTab)
            QTimer::singleShot(0, this, [this] {
                if (ui->label_typetext->hasFocus())
                    showInterpretation();
            });
        else if (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut)
            delete m_interpretation.data();
    }
    return QWidget::eventFilter(watched, event);
}

void SingleQuestionModelFrom::showInterpretation()
{
    delete m_interpretation.data();
    m_interpretation = new InterpretationForm();
    QWidget* label = ui->label_typetext;
    const QPoint global = label->mapToGlobal(QPoint(0, 0));
    const QPoint at(global.x() + label->width() - 80, global.y() + label->height() + 5);
    m_interpretation->move(WindowPlacement::inside(at, m_interpretation->size(), WindowPlacement::availableFor(label)));
    m_interpretation->show();
}
