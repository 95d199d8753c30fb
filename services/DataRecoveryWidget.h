#pragma once

#include <QByteArray>
#include <QDialog>
#include <QNetworkReply>
#include <QString>

#include <memory>

namespace Ui {
class DataRecoveryWidget;
}
class DataToUiThreadClass;
class DownLoadQThread;
class SqliteClass;

// Data repair: renews the question content of the bank in use from a fresh
// package of its subject while keeping the user's answers, notes,
// favourites and journal. The package is fetched and unpacked into the work
// folder "DataRecovery", a copy of the bank is merged with the new content
// on a worker, and only a complete, merged bank replaces "MedicalDB.db",
// after the bank it replaces (with its review schedule) has become the
// backup "BKMedicalDB.db", so that 还原备份 undoes the repair. A failure at
// any step before the bank is replaced leaves the bank as it was (and the
// earlier backup, up to that step); the dialog then offers "重新尝试". An
// open exam room is asked only once the package is in and checked: a
// repair that fails before never takes its paper. The student's data is
// taken only after every room has answered, and a bank written to during
// the merge is taken and merged again: nothing written while a question
// waits or the merge runs is replaced by an older copy. Closing always
// reopens the bank.
class DataRecoveryWidget : public QDialog
{
    Q_OBJECT

public:
    explicit DataRecoveryWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~DataRecoveryWidget() override;

    void setSkinColor(const QString& colour);
    void initDataRecovery(bool start);
    // -1 when the bank's subject cannot be read (`error` says why).
    int getDbJson(QString* error = nullptr);
    QString getDownLink(const QByteArray& reply);

    // Milliseconds without a byte before a request fails (30 s by default).
    void setStallMs(int ms);

    int state() const { return m_state; }
    QString statusText() const;
    QString buttonText() const;
    static QString workFolder() { return QStringLiteral("DataRecovery"); }
    // Told when the bank before the repair could not be kept as the backup.
    static QString backupFailedText();
    // Told in the window that reopens the repaired bank.
    static QString repairedText();

signals:
    void sendDataRecovery();

private slots:
    void on_pushButton_clicked();
    void on_pushButton_startdatarecovery_clicked();
    void receiveUpdateDataProgress(qint64 received, qint64 total);
    void receiveGetJsonFinish(QByteArray body);
    void receiveDownFileFinish(QString path);
    void receiveNetworkError(QNetworkReply::NetworkError code);
    void receiveCopyTable(int total, int index, QString text);
    void receiveSqliteClass(int result);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setStatus(const QString& text, bool spoken = true);
    // The end of every failed step: the bank is opened again and the user
    // may start over.
    void retry(const QString& status = QString());
    void emptyBar();
    void reopenBank();
    // Why the repair cannot succeed, seen before anything is asked or
    // taken: no bank, no network, no room for the merge's copy.
    QString foreseenFailure(const QString& bank) const;
    // After the rooms have answered: a copy of the bank in use, taken with
    // the store held, is merged with the package's bank on a store of its
    // own, the bank in use staying open meanwhile.
    void takeBank();
    // After the merge, with the store held and nothing written since the
    // copy: the repaired bank replaces the one in use. False with the
    // reason in *failure.
    bool installMerged(QString* failure);
    // A room stayed, or another step had the turn: said on 开始修复, where
    // the focus comes back.
    void tellStayed(const QString& why);
    QString mergeFile() const;
    QString unpackedFolder() const;
    QString imagesFolder() const;

    SqliteClass& m_store;
    Ui::DataRecoveryWidget* ui;
    QString m_skinColor;
    DownLoadQThread* m_downloader = nullptr;
    QString m_dbFolder;
    QString m_mergeFolder;
    // sysKeMu of the bank before the repair.
    QString m_bankCode;
    // The merge's own connection: the bank in use is never moved off.
    std::unique_ptr<SqliteClass> m_mergeStore;
    DataToUiThreadClass* m_worker = nullptr;
    // The package's bank, checked.
    QString m_newBank;
    // The bank's change stamp when its copy was taken.
    qint64 m_takenStamp = -1;
    // Merges of this repair, each taken again after a write during the last.
    int m_mergeRounds = 0;
    int m_state = 0;
    bool m_requesting = false;
    QString m_networkError;
    int m_stallMs = 30000;
};
