#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CellActionButtons;
class SqliteClass;
class SubQuestion;

namespace Ui {
class B1CellOptionForm;
}

// One question of a B1 matching group: its text and a box of the group's
// option letters. A choice is judged at once and, in practice, stored.
class B1CellOptionForm : public QWidget
{
    Q_OBJECT
public:
    explicit B1CellOptionForm(SqliteClass& store, QWidget* parent = nullptr);
    ~B1CellOptionForm() override;

    void setOptions(const QStringList& letters);
    void setSkinColor(const QString& colour);
    void setSearchText(const QString& keyword);
    void setQuestion(int paperMode, const QString& numberText, int index, SubQuestion* question, int displayMode);

    void showAnswer();
    int answerState() const;
    QString userAnswer() const;

    static QString buttonStyle(const QString& colour, bool filled);
    static QString comboStyle(const QString& colour);
    static QString placeholderText();

signals:
    void sendAnswerState(int index, int status, QString answer);
    void sendChangeError(int flag, int questionId, QString text);

public slots:
    void receiveNoteButton(bool checked);
    void receiveIndexChange(QString text);
    void receiveSaveNote(QString note);

private slots:
    void on_pushButton_showanswer_clicked();
    void on_pushButton_mark_clicked();
    void on_pushButton_error_clicked();

private:
    // Judges and reports a choice; a restored one is not stored again.
    void applyChoice(const QString& text, bool restoring);
    // Puts the box on the stored answer (or the placeholder) without a
    // choice signal; returns its row.
    int storedRow();

    SqliteClass& m_store;
    Ui::B1CellOptionForm* ui;
    std::unique_ptr<CellActionButtons> m_actions;
    int m_questionId = 0;
    QString m_questionText;
    QString m_rightAnswer;
    QString m_userAnswer;
    QString m_explanation;
    int m_answerState = 0;
    int m_index = 0;
    int m_displayMode = 0;
    int m_errorFlag = 0;
    QString m_searchText;
};
