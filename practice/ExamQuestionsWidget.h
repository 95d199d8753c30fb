#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "SectionRow.h"

class ClearQuestionsRecord;
class DataToUiThreadClass;
class ExamCellForm;
class SqliteClass;

namespace Ui {
class ExamQuestionsWidget;
}

// The chapter browser (page 1 of the main window): subjects and chapters as
// a tree on the left, the chosen chapter's sections as rows with progress
// rings on the right. A section's learn button sends the section on for
// practice; its clear button opens the dialog that clears its records. It
// reads the bank it is handed.
class ExamQuestionsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExamQuestionsWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~ExamQuestionsWidget() override;

    void setSkinColor(const QString& colour);
    // First showing: selects and loads the first chapter; later showings
    // refresh the current row.
    void showCurrentChapter();
    int currentRow() const;

    int rowCount() const { return m_rowCount; }
    ExamCellForm* rowAt(int row) const;
    QString chapterName() const { return m_chapterName; }
    bool isLoading() const;

signals:
    // The section as its row shows it (id, title, figures). mode: 1 for
    // the table's last row, else 0.
    void sendDataToSingleQuestionForm(SectionRow section, int mode, QString chapter);
    void sendDataToQuestionForm(SectionRow section);
    void sendShowType(int type);

public slots:
    void receiveSingle(int row);
    void receiveQuestionBycateId(const SectionRow& section);
    void receiveSqliteClass(int result);
    void receiveClear(int cateId, int row);
    void receiveUpdateClear();

    void on_treeWidget_clicked(const QModelIndex& index);
    void on_tableWidget_doubleClicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildChapterTree();
    void loadSections(int cateId, const QString& chapterName);
    void refreshCurrentRow();

    SqliteClass& m_store;
    Ui::ExamQuestionsWidget* ui;
    DataToUiThreadClass* m_worker = nullptr;
    ExamCellForm* m_lastRow = nullptr;
    ExamCellForm* m_currentRowWidget = nullptr;
    QString m_skinColor;
    int m_rowCount = 0;
    int m_currentRow = -1;
    bool m_shown = false;
    QString m_chapterName;
    QPointer<ClearQuestionsRecord> m_clearDialog;
};
