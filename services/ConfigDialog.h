#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

namespace Ui {
class ConfigDialog;
}

class ChoiceDialog;
class QThread;
class SqliteClass;

// Backup and restore of the open bank (BankBackup), after a confirmation
// for the restore. The copy runs off the GUI thread; its outcome goes to
// the status line. Frameless, modal, deleted when closed.
class ConfigDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~ConfigDialog() override;

    void setSkinColor(const QString& colour);
    // The bank to back up or restore when none is open; by default the
    // open bank's folder.
    void setBankFolder(const QString& folder);
    bool isBusy() const;
    // "备份失败" with the reason the backup gave, in the user's words.
    static QString backupFailure(const QString& storeError);

signals:
    // A restore has put the backup in place of the bank.
    void sendRestored();

public slots:
    void on_pushButton_databk_clicked();
    void on_pushButton_Reduction_clicked();
    void receiveChoiceDialog();
    void on_pushButton_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs `job` on a worker; `done` gets its result on the GUI thread.
    // `pressed`, the button that started it, has the focus back after it.
    template <typename Job, typename Done>
    void runJob(QWidget* pressed, Job job, Done done);
    static QString backupTime(const QString& folder);
    // What the backup copy is, before its time; empty when not known.
    static QString backupLabel(const QString& folder);
    void setStatus(const QString& text);

    SqliteClass& m_store;
    Ui::ConfigDialog* ui;
    QPointer<ChoiceDialog> m_choice;
    QString m_backupTime;
    QString m_skinColor;
    QString m_folder;
    QThread* m_worker = nullptr;
};
