#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class QuestionTypeTipDialog;
}

// The paper description shown when an exam paper is ready: one line per
// part; the first confirm turns it into the first part's type description,
// the second closes it.
class QuestionTypeTipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionTypeTipDialog(QWidget* parent = nullptr);
    ~QuestionTypeTipDialog() override;

    void setPartNames(const QStringList& names);
    void setTypeDescriptions(const QStringList& descriptions);
    // A note below the part lines (a paper shorter than was asked for).
    void setPaperNote(const QString& note);
    void setTitleAndContent(const QString& title, const QString& content);
    int confirmMode() const;
    void setConfirmMode(int mode);

public slots:
    void clickConfirm();

private:
    Ui::QuestionTypeTipDialog* ui;
    QStringList m_typeDescriptions;
    QStringList m_partNames;
    QString m_paperNote;
    int m_confirmCount = 0;
    int m_confirmMode = 0;
};
