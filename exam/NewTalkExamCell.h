#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class LabelForm;

namespace Ui {
class NewTalkExamCell;
}

// One part of the answer card: a header with the part's title and a
// collapse button over a grid of number buttons, five to a row. A chosen
// number is sent on with the part's index.
class NewTalkExamCell : public QWidget
{
    Q_OBJECT
public:
    explicit NewTalkExamCell(QWidget* parent = nullptr);
    ~NewTalkExamCell() override;

    void setTitle(const QString& title);
    void setPartIndex(int index);
    int partIndex() const;
    // The number text the next added button receives.
    void setLabelText(const QString& text);
    QString labelText() const;
    void addLabel(int index);
    int questionCount() const;
    int labelCount() const;

    // As if the button at `index` were pressed; nothing without buttons.
    void clickLabel(int index, bool checked = false);
    void setLabelState(int index, int state);
    // The card of a graded paper: right, wrong or unanswered.
    void setGradedLabelState(int index, int state);
    int labelState(int index) const;
    QString firstLabelText() const;
    QString lastLabelText() const;
    QString labelTextAt(int index) const;
    // The shown numbers of the buttons still grey, in button order.
    QStringList unansweredNumbers() const;

signals:
    void sendNewTalkExam(int part, int index, QString number);

public slots:
    void receiveLabelForm(int index, QString text);

private slots:
    void on_toolButton_clicked(bool checked);

private:
    Ui::NewTalkExamCell* ui;
    int m_partIndex = 0;
    QString m_labelText;
    QList<LabelForm*> m_labels;
    int m_columns = 5;
};
