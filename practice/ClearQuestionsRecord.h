#pragma once

#include <QDialog>
#include <QString>

class DataToUiThreadClass;
class SqliteClass;

namespace Ui {
class ClearQuestionsRecord;
}

// "清除做题记录": asks which of the user's records of one section to clear
// (answers, favourites, notes) and has the bank it is handed reset them on
// a worker thread with a progress bar. Every close, Escape included,
// reports sendUpdateClear so that the browser re-reads the section's row.
class ClearQuestionsRecord : public QDialog
{
    Q_OBJECT
public:
    explicit ClearQuestionsRecord(SqliteClass& store, QWidget* parent = nullptr);
    ~ClearQuestionsRecord() override;

    void setSkinColor(const QString& colour);
    void setCateId(int cateId);

    // "answers,favourites,notes", each "1" to clear and "0" to keep.
    static QString flagText(bool answers, bool favourites, bool notes);
    static QString buttonStyleSheet(const QString& colour);
    static QString progressStyleSheet(const QString& colour);

    bool isClearing() const;

signals:
    void sendUpdateClear();

public slots:
    void recieveSqliteClass(int result);
    void receiveClearQuestions(int total, int done);
    void reject() override;

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_save_2_clicked();
    void on_pushButton_exit_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SqliteClass& m_store;
    Ui::ClearQuestionsRecord* ui;
    QString m_skinColor;
    int m_cateId = 0;
    DataToUiThreadClass* m_worker = nullptr;
    bool m_closeReported = false;
};
