#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class MainQuestion;
class QScrollArea;
class QVBoxLayout;
class SqliteClass;

// Shows one question group at a time in the cell of its type, for the
// review and search pages and the exam-room windows, and relays the cell's
// answers as one signal whatever the cell. The page that holds the view
// hands it the bank (setStore) before the first question: the view is made
// by the page's form.
class ScrollAreaCellForm : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollAreaCellForm(QWidget* parent = nullptr);
    ~ScrollAreaCellForm() override;

    // The next exam question shown takes the focus from wherever it is, as
    // the room's first one does: a part just entered starts on its question.
    void takeFocusNext() { m_focusTaken = false; }

    // The bank the cells show and store answers in; it outlives the view.
    void setStore(SqliteClass& store);
    void setSkinColor(const QString& colour, int style);
    void setFindText(const QString& keyword);
    void setExamMode(int paperMode);

    // Review pages (searchFlag 0) and the search page (1); numbered index + 1.
    void addQuestion(MainQuestion* group, int index, int searchFlag);
    // Exam-room window: numbered as the answer card shows it.
    void addTalkQuestion(MainQuestion* group, int index, const QString& numberText, bool revealNow);
    // Exam paper shown by its position: numbered index + 1, and the cell's
    // answers carry `index`.
    void addExamQuestion(MainQuestion* group, int index);
    int currentIndex() const;

    int currentState() const;
    void showCurrentAnswer();
    void clearQuestions();

    QWidget* currentCell() const;
    int shownType() const;
    QString questionFont() const;
    QString questionColor() const;

signals:
    void sendScrollState(int index, int status, QString answer);

public slots:
    void receiveScrollState(int index, int status, QString answer);
    void receiveChangeError(int source, int questionId, QString questionText);

private:
    enum class Use { Review, Talk, Exam };
    void showGroup(MainQuestion* group, Use use, int index, int number, const QString& numberText, int searchFlag);
    void fillGroup(MainQuestion* group, Use use, int index, int number, const QString& numberText, int searchFlag);

    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QScrollArea* scrollArea = nullptr;
        QWidget* scrollAreaWidgetContents = nullptr;
        QVBoxLayout* verticalLayout_add = nullptr;
    };
    Form* ui;
    SqliteClass* m_store = nullptr;
    QString m_questionColor;
    QString m_questionFont;
    QString m_skinColor;
    int m_shownType = 0;
    bool m_reveal = false;
    int m_paperMode = 0;
    QString m_searchText;
    QPointer<QWidget> m_errorDialog;
    int m_currentIndex = -1;
    QPointer<QWidget> m_cell;
    Use m_cellUse = Use::Review;
    QString m_cellSkin;   // the colour the shown cell was made with
    bool m_focusTaken = false;  // an exam question has taken the focus
};
