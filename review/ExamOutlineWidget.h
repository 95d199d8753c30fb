#pragma once

#include <QModelIndex>
#include <QString>
#include <QWidget>

class SqliteClass;

namespace Ui {
class ExamOutlineWidget;
}

// The exam guide: the outline of the open bank as a tree of at most three
// levels, and the clicked entry's content in the embedded viewer.
class ExamOutlineWidget : public QWidget
{
    Q_OBJECT
public:
    // The page reads and writes the bank through `store`.
    explicit ExamOutlineWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~ExamOutlineWidget() override;

    void setSkinColor(const QString& colour);
    // Rebuilds the tree, collapsed, from the bank.
    void loadOutline();

private slots:
    void on_treeWidget_clicked(const QModelIndex& index);

private:
    SqliteClass& m_store;
    Ui::ExamOutlineWidget* ui;
};
