#pragma once

#include "ReportLines.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DataToUiThreadClass;
class MainQuestion;
class PaperPart;
class QPrinter;
class QTextCharFormat;
class SqliteClass;
class ToHtmlDialog;
class ViewReport2;
class WaitingForm;

namespace Ui {
class ViewReport;
}

// The rich-text report viewer: a frameless window of its own (no parent), an
// unseen builder of exam reports, or a panel embedded in a page. Its tools
// change the whole document at once; the text and background colours are
// kept in Config.ini and reach every viewer at its next skin update.
class ViewReport : public QWidget
{
    Q_OBJECT
public:
    // A viewer that stores exam records in `store`, lists its sections and
    // finds its images beside its bank.
    explicit ViewReport(SqliteClass& store, QWidget* parent = nullptr);
    // A panel that shows only what it is given (the pages' embedded viewer):
    // it stores and lists nothing.
    explicit ViewReport(QWidget* parent);
    ~ViewReport() override;

    void setTitle(const QString& title);
    void setHtml(const QString& html);
    void setTitledHtml(const QString& html, const QString& title);
    void setSkinColor(const QString& colour);
    void setComboBoxColor(const QString& colour);
    // Embedded hosts show only the tool row and the text.
    void hideTitleBar();
    void mergeFormat(const QTextCharFormat& format);
    // Shows a stored record's counts ("total/right/not done") in the summary.
    void setCounts(const QString& counts);

    // Writes the report of a graded paper, stores it for paper modes 0 and 1
    // and closes the viewer; returns what saveExamRecord() returns. Parts and
    // groups stay the caller's. A viewer writes one report: after a failure
    // the caller takes a new viewer for the next try.
    int showTalkExamReport(const QList<PaperPart*>& parts, int paperMode, QString* error = nullptr);
    // Stores the text as an exam record of kind 0 or 1; the store's result
    // (-1 with the store's reason in `error`), 0 without storing for any
    // other kind.
    int saveExamRecord(int kind, QString* error = nullptr);
    // The earlier report of a plain list of groups, stored as kind 1.
    void showExamReport(const QList<MainQuestion*>& groups);

    // Lists a section's questions with their answers and explanations,
    // loaded on the viewer's own worker. A listing under way is dropped.
    void loadQuickQuestions(int cateId);

public slots:
    void receiveQuickQuestion(MainQuestion* group);
    void receiveSqliteClass(int result);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_fontComboBox_currentFontChanged(const QFont& font);
    void receivecurrentIndexChanged(const QString& size);
    void on_textbold_clicked(bool checked);
    void on_textitalic_clicked(bool checked);
    void on_textUnderline_clicked(bool checked);
    void on_toolButton_LeftAlignment_clicked();
    void on_toolButton_RightAlignment_clicked();
    void on_toolButton_CenterAlignment_clicked();
    void on_textcolor_clicked();
    void on_pushButton_background_clicked();
    void on_pushButton_print_clicked();
    void printOrder(QPrinter* printer);
    void on_pushButton_toHtml_clicked();
    void on_pushButton_exit_clicked();
    void on_pushButton_max_clicked();
    void on_pushButton_min_clicked();

private:
    // Applies `format` to every character and to text added later, then puts
    // the cursor at the start without a selection.
    void applyToDocument(const QTextCharFormat& format);
    void alignDocument(Qt::Alignment alignment);
    // Adds one paragraph of plain text, as QTextEdit::append does, but never
    // reads the text as markup.
    void appendLine(const QString& line);
    void appendLines(const QStringList& lines);
    // Turns the image placeholders from position `from` on into images.
    void renderImages(int from);
    // Selects the installed family that stands for a Windows font name.
    void selectFamily(const QString& windowsFamily);
    void placeTextOverlay(bool fullHeight);
    // Creates the overlay on first need and lays it over the text.
    void showTextOverlay(bool fullHeight);
    using ReportBuilder = std::function<QStringList(ReportLines::Position&, ReportLines::Counts&)>;
    // Appends a report's paragraphs and keeps its total and right answers.
    ReportLines::Counts writeReport(const ReportBuilder& build);
    bool inTitleArea(const QPoint& pos) const;
    void toggleMaximized();
    static QIcon colourIcon(const QColor& colour);
    static void writeQuestionCellValue(const QString& key, const QString& value);

    Ui::ViewReport* ui;
    SqliteClass* m_store = nullptr;   // null: a panel that only shows
    QString m_skinColor;
    QColor m_textColor;
    QColor m_backgroundColor;
    DataToUiThreadClass* m_worker = nullptr;
    int m_total = 0;
    int m_right = 0;
    int m_notDone = 0;
    int m_lastType = -1;
    WaitingForm* m_waiting = nullptr;
    ViewReport2* m_overlay = nullptr;
    bool m_overlayFullHeight = false;
    int m_lastGroup = -1;
    QPointer<ToHtmlDialog> m_htmlView;
};
