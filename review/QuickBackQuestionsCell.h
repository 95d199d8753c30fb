#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One section row of the quick-memorisation page: its number and name and
// the button that opens its listing.
class QuickBackQuestionsCell : public QWidget
{
    Q_OBJECT
public:
    explicit QuickBackQuestionsCell(QWidget* parent = nullptr);

    void setText(int number, const QString& name);
    QString text() const;
    void setCateId(const QString& cateId);
    QString cateId() const;
    void setButtonStyle(const QString& style);

signals:
    void sendQuickBackQuestionCateId(int cateId, QString title);

public slots:
    void on_pushButton_clicked();

private:
    QHBoxLayout* m_layout;
    QLabel* m_label;
    QPushButton* m_button;
    QString m_cateId;
};
