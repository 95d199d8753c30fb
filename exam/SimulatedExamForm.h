#pragma once

#include "ChoiceDialog.h"
#include "ExamClock.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class MainQuestion;
class PaperPart;
class QTimer;
class QuestionTypeButtonCell;
class SqliteClass;
class ViewReport;

namespace Ui {
class SimulatedExamForm;
}

// The earlier mock-exam window: draws its questions itself from the chosen
// chapters, shows them one at a time beside a table of numbers 1..N, counts
// the elapsed time and asks for the submission after 7200 seconds. A
// confirmed submission reveals, colours and stores the report once.
class SimulatedExamForm : public QWidget
{
    Q_OBJECT
public:
    SimulatedExamForm(SqliteClass& store, QWidget* parent, const QString& skinColour);
    ~SimulatedExamForm() override;

    // The rows stay the caller's.
    void startMockExam(const QList<PaperPart*>& rows);

    QuestionTypeButtonCell* numberTable() const { return m_numbers; }
    const QList<MainQuestion*>& entries() const { return m_entries; }
    int currentIndex() const { return m_currentIndex; }
    bool isSubmitted() const { return m_submitted; }
    bool isClockRunning() const { return m_timer != nullptr; }
    ChoiceDialog* submissionDialog() const { return m_submissionDialog; }
    ViewReport* reportViewer() const { return m_report; }

public slots:
    void receiveTimeOut();
    void receiveClicked(int index);
    void receiveState(int index, int status, QString answer);
    void on_pushButton_submit_clicked();
    void on_pushButton_exit_clicked();
    void on_pushButton_max_clicked();
    void on_pushButton_min_clicked();
    void on_pushButton_upquestion_clicked();
    void on_pushButton_downquestion_clicked();
    void receiveChoiceDialogOk();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inTitleBar(const QPoint& pos) const;

    SqliteClass& m_store;
    Ui::SimulatedExamForm* ui;
    QuestionTypeButtonCell* m_numbers = nullptr;
    QTimer* m_timer = nullptr;
    ExamClock m_clock;
    QList<MainQuestion*> m_entries;
    ViewReport* m_report = nullptr;
    int m_currentIndex = -1;
    bool m_submitted = false;
    QString m_skinColor;
    QPointer<ChoiceDialog> m_submissionDialog;
};
