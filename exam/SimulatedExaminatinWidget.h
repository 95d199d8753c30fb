#pragma once

#include "CategoryChoiceNode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "PageMessageBox.h"
#include "SectionRow.h"

class DataToUiThreadClass;
class PaperPart;
class QLineEdit;
class QTreeWidgetItem;
class SqliteClass;
class WaitingForm;

namespace Ui {
class SimulatedExaminatinWidget;
}

// The mock-exam set-up page (page 5): the chapter tree whose section rows
// are chosen and stored in the bank at each click, the question-type table
// with one count per type, and the start button that opens the exam room
// with the page's rows.
class SimulatedExaminatinWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SimulatedExaminatinWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~SimulatedExaminatinWidget() override;

    void setSkinColor(const QString& colour);

    // The page's rows, one per listed question type, in table order.
    const QList<PaperPart*>& parts() const { return m_parts; }
    const QList<QLineEdit*>& countInputs() const { return m_countInputs; }
    bool isLoading() const;
    PageMessageBox& messages() { return m_messages; }
    QWidget* examWindow() const { return m_examWindow; }

    // The saving path: stores every row's count and the tree's choices
    // (from the rows' check states) through the worker, which ends in
    // receiveSqliteClass. Returns a copy of the row list.
    QList<PaperPart*> getTalkExamQuestion();
    int saveCountsAndChoices();
    void collectCategoryChoices(QList<CategoryChoiceNode>& nodes) const;

    // The check-state form of the tree, used by the saving path.
    void addSectionRows(QTreeWidgetItem* parentRow, int cateId);
    void onCheckStateChanged(QTreeWidgetItem* row, int checkState, int level);
    void propagateCheckState(QTreeWidgetItem* row, int checkState, int level);
    static int childCheckState(QTreeWidgetItem* row);
    void writeChoose(int checkState, int cateId);

signals:
    void sendStartTalk();

public slots:
    void receiveAlltCate(int level, int i, int j, QList<SectionRow> records);
    void receiveItemClicked(QTreeWidgetItem* row, int column);
    void receiveSqliteClass(int result);
    void on_pushButton_startExam_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The tree's figures are a pass over the whole bank: counted when the
    // page is first shown, not at every start of the program.
    void showEvent(QShowEvent* event) override;

private:
    void initPage();
    void buildTypeTable();
    int storedExamCount(int typeId);
    bool hasChosenSection() const;
    // The start rules shared by the button and the saving path; true when
    // the exam may open.
    bool passesStartChecks();
    void hideOverlay();

    SqliteClass& m_store;
    Ui::SimulatedExaminatinWidget* ui;
    QString m_skinColor;
    QList<QLineEdit*> m_countInputs;
    QList<PaperPart*> m_parts;
    QList<CategoryChoiceNode> m_categoryChoices;
    DataToUiThreadClass* m_worker = nullptr;
    WaitingForm* m_waiting = nullptr;
    bool m_treeAsked = false;
    PageMessageBox m_messages;
    QPointer<QWidget> m_examWindow;
    const QString m_chosenImage;
    const QString m_notChosenImage;
};
