#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "QuickSectionRow.h"

class SqliteClass;
class DataToUiThreadClass;
class QuickBackQuestionsCell;
class ViewReport;

namespace Ui {
class QuickBackQuestions;
}

// The quick-memorisation page: subjects and chapters on the left, the
// clicked chapter's sections on the right; a section opens in a listing of
// its questions with their answers and explanations, in one viewer window
// reused for every section.
class QuickBackQuestions : public QWidget
{
    Q_OBJECT
public:
    // The page reads and writes the bank through `store`.
    explicit QuickBackQuestions(SqliteClass& store, QWidget* parent = nullptr);
    ~QuickBackQuestions() override;

    void setSkinColor(const QString& colour);

    int rowCount() const { return m_rowCount; }
    QuickBackQuestionsCell* rowAt(int row) const;
    bool isLoading() const;
    ViewReport* viewer() const { return m_viewer; }

public slots:
    void on_treeWidget_clicked(const QModelIndex& index);
    void on_tableWidget_doubleClicked(const QModelIndex& index);
    void receiveQuestionBycate_Id(QuickSectionRow section);
    void receiveQuickBackQuestionCateId(int cateId, QString title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SqliteClass& m_store;
    void buildChapterTree();
    void loadSubChapters(int cateId);
    void resetTable();
    QString cellButtonStyle() const;
    void openChapterQuestions(const QString& title, int cateId);

    Ui::QuickBackQuestions* ui;
    QString m_skinColor;
    DataToUiThreadClass* m_worker = nullptr;
    ViewReport* m_viewer = nullptr;
    int m_rowCount = 0;
    bool m_loading = false;
};
