#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "SearchHit.h"

class SqliteClass;
class DataToUiThreadClass;
class MainQuestion;
class PageWaiting;

namespace Ui {
class FindQuestionWidget;
}

// The search page: questions whose text holds a keyword, listed with their
// chapter; a clicked hit is shown in search mode (keyword in red, answers
// not stored). The keyword stays in the line edit between showings.
class FindQuestionWidget : public QWidget
{
    Q_OBJECT
public:
    // The page reads and writes the bank through `store`.
    explicit FindQuestionWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~FindQuestionWidget() override;

    void setSkinColor(const QString& colour);
    // Stops a running search and empties the results and the view.
    void clearResults();

    bool isSearching() const;
    MainQuestion* shownGroup() const { return m_group; }

signals:
    void sendFindQuestion();

public slots:
    void on_btnSearch_clicked();
    void recieveFindQuestion(SearchHit hit);
    void receiveFindQuestions(int result);
    void on_tableWidget_clicked(const QModelIndex& index);
    void receiveClicked(int row);
    void receiveUpQuestion();
    void receiveDownQuestion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SqliteClass& m_store;
    void deleteResults();

    Ui::FindQuestionWidget* ui;
    MainQuestion* m_group = nullptr;
    DataToUiThreadClass* m_worker;
    QList<SearchHit> m_results;
    QString m_skinColor;
    int m_row = 0;
    bool m_busy = false;
    PageWaiting* m_waiting;
};
