#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class B1CellOptionForm;
class MainQuestion;
class SqliteClass;

namespace Ui {
class B1CellForm;
}

// One B1 matching group: the shared options as a table and one answer row
// per question. The rows judge and store; the group relays their reports.
class B1CellForm : public QWidget
{
    Q_OBJECT
public:
    explicit B1CellForm(SqliteClass& store, QWidget* parent = nullptr);
    ~B1CellForm() override;

    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    void setQuestion(int paperMode, const QString& numberText, int index, MainQuestion* group, int displayMode);

    void showAnswer();
    int answerState() const;
    QList<B1CellOptionForm*> rows() const;

signals:
    void sendB1State(int index, int status, QString answer);
    void sendChangeError(int flag, int questionId, QString text);

public slots:
    void receiveAnswerState(int index, int status, QString answer);
    void receiveChangeError(int flag, int questionId, QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SqliteClass& m_store;
    Ui::B1CellForm* ui;
    QString m_skinColor;
    int m_displayMode = 0;
    int m_answerState = 0;
    QStringList m_optionLetters;
    QString m_searchText;
    QList<B1CellOptionForm*> m_rows;
};
