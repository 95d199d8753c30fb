#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// One number button of the answer card: the question's number in one of
// three colours (0 grey, 1 orange, 2 blue: unanswered, current, answered;
// once graded: unanswered, wrong, right). A click sends the question's
// position in its part and the number as shown.
class LabelForm : public QWidget
{
    Q_OBJECT
public:
    explicit LabelForm(QWidget* parent = nullptr);
    ~LabelForm() override;

    void setIndex(int index);
    int index() const;
    void setState(int state);
    // After grading the colours mean right (2), wrong (1) and unanswered (0).
    void setGradedState(int state);
    int state() const;
    static QString stateText(int state, bool graded);
    // Group numbers lose the leading zero of a one-digit fraction: 13.01
    // shows as 13.1, 13.10 stays.
    void setText(const QString& text);
    QString text() const;
    void click(bool checked = false);

    static QString shortNumber(const QString& text);
    static QString stateStyle(int state);

signals:
    void sendClecked(int index, QString text);

private slots:
    void on_pushButton_clicked(bool checked);

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QPushButton* pushButton = nullptr;
    };
    Form* ui;
    int m_index = 0;
    int m_state = 0;
    QString m_text;
};
