#pragma once

#include <QString>
#include <QWidget>

class SingleQuestionModelFrom;
class SqliteClass;
struct SectionRow;

// The chapter-practice dialog: one section practised in a window of its
// own, through the practice page. The main window keeps it ready; the
// chapter browser has no way to open it. Its pages work on the bank the
// dialog is handed.
class QuestionsForm : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionsForm(SqliteClass& store, QWidget* parent = nullptr);
    ~QuestionsForm() override;

    void setSkinColor(const QString& colour);
    // Reads the section's id and title; its figures come from the bank.
    void loadChapterQuestions(const SectionRow& section);

    SingleQuestionModelFrom* page() const { return m_page; }

private slots:
    void receivePageClose(int way);

private:
    SqliteClass& m_store;
    SingleQuestionModelFrom* m_page = nullptr;
    QString m_skinColor;
};
