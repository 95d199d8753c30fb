#pragma once

#include "ChoiceDialog.h"
#include "PageMessageBox.h"
#include "PredictedPaperRow.h"
#include "YtRadioExamForm.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTableWidget;
class SqliteClass;

// The predicted-paper list (page 11): one row per paper of the bank, each
// opening the paper in the exam room. Banks of edition "H" list the papers
// of one professional-title level, chosen once and kept in Config.ini.
class YaTiWidget : public QWidget
{
    Q_OBJECT
public:
    explicit YaTiWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~YaTiWidget() override;

    void setSkinColor(const QString& colour);
    // Each showing of the page: asks for the level when it is still needed,
    // else lists the papers.
    void showPapers();
    void listPapers(int level);

    QTableWidget* table() const { return m_table; }
    YtRadioExamForm* levelChoice() const { return m_levelChoice; }
    ChoiceDialog* confirmation() const { return m_confirmation; }
    QWidget* examWindow() const { return m_examWindow; }
    PageMessageBox& messages() { return m_messages; }

public slots:
    void receiveRadioExam(int result, int level, QString levelName);
    void receiveChooseOK();
    void receiveCellState(int row, int paperId);
    void on_tableWidget_activated(const QModelIndex& index);

private:
    void openPaper(int paperId, const QString& refusal);

    SqliteClass& m_store;
    QTableWidget* m_table;
    QString m_skinColor;
    QPointer<QWidget> m_examWindow;
    QList<PredictedPaperRow> m_papers;
    QPointer<YtRadioExamForm> m_levelChoice;
    int m_level = 0;
    QPointer<ChoiceDialog> m_confirmation;
    PageMessageBox m_messages;
};
