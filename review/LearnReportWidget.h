#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

class SqliteClass;
class ChoiceDialog;

namespace Ui {
class LearnReportWidget;
}

// The learning-report page: stored exam records of one kind, newest first,
// the chosen record's report in the embedded viewer, and deletion after a
// confirmation.
class LearnReportWidget : public QWidget
{
    Q_OBJECT
public:
    // The page reads and writes the bank through `store`.
    explicit LearnReportWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~LearnReportWidget() override;

    void setSkinColor(const QString& colour);
    // Lists the dialogue-exam records with an empty viewer.
    void showTalkRecords();

public slots:
    // 0 shows the row's record, 1 asks to delete it; the id is read from
    // the row's cell.
    void receiveCellState(int state, int reportId, int row);
    void receiveOK();

private slots:
    void on_pushButton_talk_clicked();
    void on_pushButton_noni_clicked();
    void on_tableWidget_clicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SqliteClass& m_store;
    void loadRecords(int kind);
    QString kindButtonStyle(bool selected) const;
    void styleKindButtons();

    Ui::LearnReportWidget* ui;
    QString skinColor;
    // The kind of records listed (talk or mock exam); -1 before the first.
    int m_shownKind = -1;
    int pendingRow = -1;
    int pendingRecordId = 0;
    QPointer<ChoiceDialog> m_choice;
};
