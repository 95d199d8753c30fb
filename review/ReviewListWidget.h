#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include "WorkerJob.h"

class SqliteClass;
class DataToUiThreadClass;
class MainQuestion;
class QLabel;
class QSplitter;
class QTableWidget;
class ScrollAreaCellForm;
class PageWaiting;
class PracticeKeys;
class QuestionListKeys;

// What the favourites, wrong-question and notes pages share: a one-column
// list of questions read by the page's own worker, the clicked question
// shown in the one-question view in practice mode, and a centred message
// when the list is empty. Each page only sets up its form, names its task
// and connects its worker's two signals.
class ReviewListWidget : public QWidget
{
    Q_OBJECT
public:
    ~ReviewListWidget() override;

    void setSkinColor(const QString& colour);
    // Stops a running load and reads the list again.
    void reloadQuestions();
    // Stops a running load and empties the table, the view and the list.
    void clearQuestions();

    int rowCount() const;
    const QList<MainQuestion*>& questions() const { return m_questions; }
    bool isLoading() const;
    // The question shown in the one-question view, null when none.
    const MainQuestion* shownQuestion() const;

public slots:
    void on_tableWidget_clicked(const QModelIndex& index);

protected:
    // The form's widgets, in the names every list form gives them.
    struct Form
    {
        QLabel* message = nullptr;
        QWidget* tableBox = nullptr;
        QTableWidget* table = nullptr;
        QSplitter* splitter = nullptr;
        ScrollAreaCellForm* cell = nullptr;
    };

    ReviewListWidget(SqliteClass& store, QWidget* parent, WorkerJob taskCode);
    // Called by the page once its form is set up.
    void attachForm(const Form& form);
    DataToUiThreadClass* worker() const { return m_worker; }
    SqliteClass& store() const { return m_store; }

    void receiveRow(int index, MainQuestion* group);
    void receiveCount(int result);

private:
    SqliteClass& m_store;
    void emptyList();
    // Selects and shows the row; nothing outside the list.
    void showRow(int row);

    Form m_form;
    QList<MainQuestion*> m_questions;
    DataToUiThreadClass* m_worker;
    WorkerJob m_taskCode;
    PageWaiting* m_waiting;
    PracticeKeys* m_keys = nullptr;
    QuestionListKeys* m_listKeys = nullptr;
    int m_shownRow = -1;
};
