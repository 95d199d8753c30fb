/*
 * Shows a report in a text editor, either as a frameless window or as a panel of its host, and
 * lets the reader restyle it. Text comes in through setHtml, setTitledHtml or the append methods;
 * the font, size, style and colour controls each build a character format that applyToDocument
 * merges over the whole document. The text and background colours are read from the configuration
 * by setSkinColor and written back when the reader picks new ones, so a saved text colour reaches
 * a report loaded after setSkinColor. Moving, maximising, minimising and closing by Esc work only
 * while the viewer is a window.
 */
#include "ViewReport.h"

#include "ConfigFile.h"
#include "DataToUiThreadClass.h"
#include "FramelessDrag.h"
#include "ReportColour.h"
#include "ToHtmlDialog.h"
#include "ViewReport2.h"
#include "WaitingForm.h"
#include "ui_ViewReport.h"

#include <QKeyEvent>
#include <QColorDialog>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

const QString kSongTi = QStringLiteral("宋体");
const QString kYaHei = QStringLiteral("微软雅黑");
const QString kTextColorKey = QStringLiteral("ViewReportFontColor");
const QString kBackgroundKey = QStringLiteral("ViewReportBkColor");
// Pixels the overlay leaves free at the right of the text, and at the bottom unless it takes the
// full height.
const int kOverlayInset = 15;

// All four parts are written as 0 to 255, alpha too: opaque white gives rgba(255,255,255,255).
QString backgroundSheet(const QColor& colour)
{
    return QStringLiteral("background-color:rgba(%1,%2,%3,%4);")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace

// The other constructor does the whole set-up; this one then keeps the store's address, not a
// copy.
ViewReport::ViewReport(SqliteClass& store, QWidget* parent)
    : ViewReport(parent)
{
    m_store = &store;
}

ViewReport::ViewReport(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ViewReport)
{
    // setupUi also connects slots by name, in the pattern on_object_signal. Renaming a widget in
    // the form would leave such a handler unconnected without a compile error.
    ui->setupUi(this);
    // Only the viewer as a window moves; embedded it stays put.
    FramelessDrag::install(this, [this](const QPoint& pos) { return isWindow() && inTitleArea(pos); });
    // No window-type flag: without a parent this is a frameless window,
    // with one it stays a panel of its host.
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);

    // Sizes start at 9, so an entry's index is its size minus 9, provided the form lists none of
    // its own: index 2 is 11 and index 3 is 12.
    for (int size = 9; size <= 100; ++size)
        ui->fontsizecomboBox->addItem(QString::number(size));
    // Connected after the filling, as the first item added to an empty box already changes its
    // current index.
    connect(ui->fontsizecomboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { receivecurrentIndexChanged(ui->fontsizecomboBox->itemText(index)); });
    ui->fontsizecomboBox->setCurrentIndex(2);
    selectFamily(kSongTi);

    ui->pushButton_print->hide();
    ui->pushButton_toHtml->hide();
    ui->fontComboBox->setFocusPolicy(Qt::NoFocus);
}

void ViewReport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // As a window the reader starts in the text, not on 最小化.
    if (isWindow())
        ui->textEdit->setFocus(Qt::ActiveWindowFocusReason);
}

void ViewReport::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the viewer as a window, as it closes a dialog.
    if (isWindow() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        on_pushButton_exit_clicked();
        return;
    }
    // Esc in an embedded viewer comes here too and is left to the host.
    QWidget::keyPressEvent(event);
}

ViewReport::~ViewReport()
{
    if (m_worker) {
        // The worker is stopped first, because destroying a QThread that is still running ends the
        // program.
        m_worker->stop();
        delete m_worker;
    }
    // Both are created on demand and may be null, which delete accepts.
    delete m_waiting;
    delete m_overlay;
    delete ui;
}

void ViewReport::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

// Choosing another entry makes the box signal the change, which restyles the document.
void ViewReport::selectFamily(const QString& windowsFamily)
{
    // Linux has no Windows fonts; the box lists the family mapped in their
    // place at start.
    const QString family = QFont::substitute(windowsFamily);
    // Substitutes come back in lower case; the box lists the family's own
    // spelling.
    int index = ui->fontComboBox->findText(family, Qt::MatchFixedString);
    // Second try under the Windows name itself. If that is not listed either, the box keeps its
    // current font.
    if (index < 0)
        index = ui->fontComboBox->findText(windowsFamily, Qt::MatchFixedString);
    if (index >= 0)
        ui->fontComboBox->setCurrentIndex(index);
}

// For a text area of 600 by 400 the overlay becomes 585 by 385, or 585 by 400 at full height.
void ViewReport::placeTextOverlay(bool fullHeight)
{
    if (!m_overlay)
        return;
    const QRect area = ui->textEdit->geometry();
    const int height = fullHeight ? area.height() : area.height() - kOverlayInset;
    m_overlay->setGeometry(area.x(), area.y(), area.width() - kOverlayInset, height);
    m_overlay->move(area.x(), area.y());
}

void ViewReport::showTextOverlay(bool fullHeight)
{
    if (!m_overlay)
        m_overlay = new ViewReport2(this);
    // Remembered so that resizeEvent can place the overlay again in the same way.
    m_overlayFullHeight = fullHeight;
    placeTextOverlay(fullHeight);
    m_overlay->show();
    m_overlay->raise();
}

// The HTML goes in before any format is merged, since formats merged earlier would be replaced
// along with the old text.
void ViewReport::setHtml(const QString& html)
{
    ui->textEdit->clear();
    showTextOverlay(false);
    ui->textEdit->setHtml(html);

    selectFamily(kYaHei);
    QFont font(QFont::substitute(kYaHei), 12);
    // Called directly because the box sends no signal when it already stands on this family. The
    // handler takes the size from the size box, not from this font, so a box at 11 gives 11 here
    // and the next line brings the document to 12.
    on_fontComboBox_currentFontChanged(font);
    ui->fontsizecomboBox->setCurrentIndex(3);

    // Merged over the whole document, this colour replaces those the HTML set itself.
    if (m_textColor.isValid()) {
        QTextCharFormat format;
        format.setForeground(m_textColor);
        applyToDocument(format);
    } else {
        ui->textEdit->moveCursor(QTextCursor::Start);
    }
}

void ViewReport::setTitledHtml(const QString& html, const QString& title)
{
    ui->label_title->setText(title);
    QString text = html;
    // Works on the whole string, attribute quotes and prose alike: color='red' becomes
    // color="red".
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    ui->textEdit->clear();
    showTextOverlay(true);
    ui->textEdit->setHtml(text);
    selectFamily(kYaHei);
    // The size is chosen before the handler is called here, so the handler already reads 12 from
    // the box.
    ui->fontsizecomboBox->setCurrentIndex(3);
    on_fontComboBox_currentFontChanged(QFont(QFont::substitute(kYaHei), 12));
    if (m_textColor.isValid()) {
        QTextCharFormat format;
        format.setForeground(m_textColor);
        applyToDocument(format);
    }
}

// What checked() returns is placed inside rgba(...), so it has to be bare components such as
// 10,20,30,255.
void ViewReport::setComboBoxColor(const QString& colour)
{
    const QString sheet = QStringLiteral(
        "QComboBox {border: 1px solid gray; border-radius: 3px; padding: 1px 18px 1px 3px; font: 75 12pt \"微软雅黑\";}"
        "QComboBox:editable {background: white;} QComboBox::drop-down { subcontrol-origin: padding; "
        "subcontrol-position: top right; width: 15px; border-left-width: 1px;  border-left-color: darkgray; "
        "border-left-style: solid; /* just a single line */ border-top-right-radius: 3px; /* same radius as the "
        "QComboBox */  border-bottom-right-radius: 3px;background-color: rgba(%1);}QComboBox::down-arrow {  "
        "image: url(:/icon/images/icon/sewlectoff.png);}  QComboBox QAbstractItemView { border: 1px solid "
        "darkgray;selection-background-color: lightgray;}")
                              .arg(ReportColour::checked(colour));
    ui->fontComboBox->setStyleSheet(sheet);
    ui->fontsizecomboBox->setStyleSheet(sheet);
}

// Afterwards both colour members are valid, whether or not the configuration held usable values.
void ViewReport::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    setComboBoxColor(colour);
    ui->widget->setStyleSheet(QStringLiteral("background-color: rgba(%1)").arg(ReportColour::checked(colour)));

    const QColor text = ReportColour::parse(ConfigFile::value(QStringLiteral("QuestionCell/") + kTextColorKey));
    const QColor background = ReportColour::parse(ConfigFile::value(QStringLiteral("QuestionCell/") + kBackgroundKey));
    if (text.isValid()) {
        m_textColor = text;
        // Sets the colour for text typed from here on; text already loaded keeps its own until a
        // format is merged over it.
        ui->textEdit->setTextColor(text);
    } else {
        // Being valid, this black is also merged over the next report loaded by setHtml or
        // setTitledHtml.
        m_textColor = QColor(0, 0, 0, 255);
    }
    if (background.isValid()) {
        m_backgroundColor = background;
        ui->textEdit->setStyleSheet(backgroundSheet(background));
    } else {
        // Used for the icon and as the colour dialog's starting value; the editor's style sheet is
        // left as it is.
        m_backgroundColor = QColor(255, 255, 255, 255);
    }
    ui->textcolor->setIcon(colourIcon(m_textColor));
    ui->pushButton_background->setIcon(colourIcon(m_backgroundColor));
}

void ViewReport::hideTitleBar()
{
    ui->widget->hide();
    ui->label->hide();
}

void ViewReport::mergeFormat(const QTextCharFormat& format)
{
    // textCursor() returns a copy, so selecting everything here leaves the reader's caret and
    // selection alone, unlike applyToDocument.
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    ui->textEdit->mergeCurrentCharFormat(format);
}

// Takes "total/right/not done" and works out the wrong ones: "100/80/5" shows 100 - 80 - 5 = 15
// wrong. A part that is absent or not a number counts as 0.
void ViewReport::setCounts(const QString& counts)
{
    const QStringList parts = counts.split(QLatin1Char('/'));
    const int total = parts.value(0).toInt();
    const int right = parts.value(1).toInt();
    const int notDone = parts.value(2).toInt();
    const QString red = QStringLiteral("<font color=\"#FF0000\">%1</font>");
    ui->label->setText(QStringLiteral("\t 总题：%1题  正确：%2题  错误：%3题 未做:%4题  ")
                           .arg(total)
                           .arg(right)
                           .arg(red.arg(total - right - notDone))
                           .arg(red.arg(notDone)));
}

// Merging changes only the properties set in `format`, so making the text bold keeps its colours
// and sizes. Afterwards the caret stands at the start and nothing is selected.
void ViewReport::applyToDocument(const QTextCharFormat& format)
{
    QTextEdit* edit = ui->textEdit;
    QTextCursor cursor = edit->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    // Text added later takes the same look.
    edit->mergeCurrentCharFormat(format);
}

void ViewReport::alignDocument(Qt::Alignment alignment)
{
    QTextEdit* edit = ui->textEdit;
    // Alignment belongs to paragraphs, so it is merged as a block format and the character formats
    // stay untouched.
    QTextCursor cursor = edit->textCursor();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
}

// Writes at the end through a cursor of its own; the editor's cursor only supplies the paragraph
// and character formats.
void ViewReport::appendLine(const QString& line)
{
    QTextEdit* edit = ui->textEdit;
    QTextDocument* document = edit->document();
    const QTextCursor current = edit->textCursor();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block. Starting another would leave a blank line above the
    // first text.
    if (!document->isEmpty())
        cursor.insertBlock(current.blockFormat(), current.charFormat());
    else
        cursor.setCharFormat(current.charFormat());
    cursor.insertText(line, current.charFormat());
}

void ViewReport::appendLines(const QStringList& lines)
{
    QTextCursor batch(ui->textEdit->document());
    // An edit block covers the whole document, so the edits appendLine makes through other cursors
    // join it, and the batch is laid out and undone as one step.
    batch.beginEditBlock();
    for (const QString& line : lines)
        appendLine(line);
    batch.endEditBlock();
}

void ViewReport::on_fontComboBox_currentFontChanged(const QFont& font)
{
    QTextCharFormat format;
    format.setFontFamily(font.family());
    // Text that is not a number gives 0, and then the sizes in the document are kept.
    const double size = ui->fontsizecomboBox->currentText().toDouble();
    if (size > 0)
        format.setFontPointSize(size);
    applyToDocument(format);
}

void ViewReport::receivecurrentIndexChanged(const QString& size)
{
    // An empty entry, as for index -1, gives 0 and changes nothing.
    const double points = size.toDouble();
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    applyToDocument(format);
}

void ViewReport::on_textbold_clicked(bool checked)
{
    QTextCharFormat format;
    format.setFontWeight(checked ? QFont::Bold : QFont::Normal);
    applyToDocument(format);
}

void ViewReport::on_textitalic_clicked(bool checked)
{
    QTextCharFormat format;
    format.setFontItalic(checked);
    applyToDocument(format);
}

void ViewReport::on_textUnderline_clicked(bool checked)
{
    QTextCharFormat format;
    format.setFontUnderline(checked);
    applyToDocument(format);
}

void ViewReport::on_toolButton_LeftAlignment_clicked()
{
    // Without AlignAbsolute, left and right would swap in right-to-left paragraphs.
    alignDocument(Qt::AlignLeft | Qt::AlignAbsolute);
}

void ViewReport::on_toolButton_RightAlignment_clicked()
{
    alignDocument(Qt::AlignRight | Qt::AlignAbsolute);
}

void ViewReport::on_toolButton_CenterAlignment_clicked()
{
    alignDocument(Qt::AlignHCenter);
}

QIcon ViewReport::colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Uses the same "QuestionCell/" prefix under which setSkinColor reads the values back.
void ViewReport::writeQuestionCellValue(const QString& key, const QString& value)
{
    ConfigFile::setValue(QStringLiteral("QuestionCell/") + key, value);
}

void ViewReport::on_textcolor_clicked()
{
    const QColor colour = QColorDialog::getColor(m_textColor, nullptr, QString());
    // A cancelled dialog returns an invalid colour; nothing is changed or saved then.
    if (!colour.isValid())
        return;
    m_textColor = colour;
    QTextCharFormat format;
    format.setForeground(colour);
    applyToDocument(format);
    ui->textcolor->setIcon(colourIcon(colour));
    writeQuestionCellValue(kTextColorKey, ReportColour::text(colour));
}

void ViewReport::on_pushButton_background_clicked()
{
    const QColor colour = QColorDialog::getColor(m_backgroundColor, nullptr, QString());
    if (!colour.isValid())
        return;
    m_backgroundColor = colour;
    // The background lives in the editor's style sheet, not in the document, so no character
    // format is merged.
    ui->textEdit->setStyleSheet(backgroundSheet(colour));
    ui->pushButton_background->setIcon(colourIcon(colour));
    writeQuestionCellValue(kBackgroundKey, ReportColour::text(colour));
}

void ViewReport::on_pushButton_print_clicked()
{
    // Declared before the preview, so it is destroyed after the dialog that uses it; exec() keeps
    // both alive until the preview closes.
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog preview(&printer, this,
                                Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &ViewReport::printOrder);
    preview.exec();
}

// Runs whenever the preview asks for its pages, so it prints the document as it stands at that
// moment.
void ViewReport::printOrder(QPrinter* printer)
{
    ui->textEdit->print(printer);
}

void ViewReport::on_pushButton_toHtml_clicked()
{
    // No delete is needed, as the dialog deletes itself on closing. Having no parent, it also
    // stays open when the viewer closes.
    auto* dialog = new ToHtmlDialog(nullptr);
    dialog->setPlainText(ui->textEdit->toHtml());
    m_htmlView = dialog;
    dialog->show();
}

void ViewReport::on_pushButton_exit_clicked()
{
    close();
}

void ViewReport::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void ViewReport::on_pushButton_max_clicked()
{
    if (isWindow())
        toggleMaximized();
}

void ViewReport::on_pushButton_min_clicked()
{
    if (isWindow())
        showMinimized();
}

bool ViewReport::inTitleArea(const QPoint& pos) const
{
    // Measures from the viewer's own corner, so it relies on the title bar sitting at the top
    // left. With a height of 40, y = 39 is inside and y = 40 is not.
    return QRect(0, 0, ui->widget_title->width(), ui->widget_title->height()).contains(pos);
}

// Only the viewer as a window maximises; embedded it stays put.
void ViewReport::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isWindow() && event->button() == Qt::LeftButton && inTitleArea(event->pos()))
        toggleMaximized();
    QWidget::mouseDoubleClickEvent(event);
}

void ViewReport::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Mostly sideways or empty movements are ignored, which passes them on to the parent widget.
    if (delta.y() == 0 || qAbs(delta.x()) > qAbs(delta.y())) {
        event->ignore();
        return;
    }
    QScrollBar* bar = ui->textEdit->verticalScrollBar();
    // A downward turn has a negative delta: -120 moves the bar from 300 to 420. setValue keeps the
    // result within the bar's range.
    bar->setValue(bar->value() - delta.y());
    event->accept();
}

void ViewReport::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(0, 0, width(), height());
    painter.fillPath(path, QBrush(Qt::white));
    painter.setPen(QColor(0, 0, 0, 50));
    painter.drawRect(0, 0, width(), height());
}

void ViewReport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The waiting form covers the whole viewer and, like the overlay, is resized by hand here.
    if (m_waiting)
        m_waiting->setGeometry(0, 0, width(), height());
    placeTextOverlay(m_overlayFullHeight);
}
