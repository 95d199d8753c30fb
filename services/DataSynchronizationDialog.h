#pragma once

#include <QDialog>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include "SystemError.h"

namespace Ui {
class DataSynchronizationDialog;
}

class DataSynchronizationThread;
class LoginDialog;
class NetworkManager;
class SqliteClass;
class SyncTableData;
class QTemporaryFile;

// Synchronises the user's records with the record server ([Server]
// RecordUrl): download the server's records after the stored time, apply
// them on the thread, then collect the local journal rows after the last one
// sent a bounded document at a time, upload it, and store the new times
// when the server accepts it, before the next document goes.
// Frameless, modal, deleted when closed; closing it stops its thread.
//
// Both requests carry the login token (AccountToken). A server that answers
// 401 or 403 (the token is another account's) gets the login window once
// per start; after a login the run starts
// over from the stored times, so nothing of the refused run is lost.
class DataSynchronizationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DataSynchronizationDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~DataSynchronizationDialog() override;

    // True starts a run at once, and a run that ends complete then asks the
    // owner to close the dialog.
    void setAutoSynchronization(bool automatic);
    void setSkinColor(const QString& colour);

    // The most a download may bring, in megabytes (1024 by default); more
    // ends the run with a message.
    static void setDownloadLimit(int megabytes);

    bool isBusy() const;
    // The login window while it is open.
    LoginDialog* loginDialog() const;

signals:
    // The owner closes the dialog: × or 数据同步完成 pressed, or an
    // automatic run complete.
    void sendDataSychronizationClose();
    // A run ended with the upload accepted: the records on this computer
    // have changed.
    void sendDataSynchronized();

public slots:
    void on_pushButton_startdatasync_clicked();
    void on_pushButton_exit_clicked();
    void receiveReplyFinished(int status, QString body);
    void receiveThreadOver(int result, int mode, QString text);
    void receivePressValueAndText(int value, int maximum, QString text);
    void slotError(QNetworkReply::NetworkError code);
    void downloadProgress(qint64 received, qint64 total);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    // One pass: download, apply, collect, upload.
    void run();
    void needLogin();
    void sendUpload(const QString& document);
    void downloadReply(int status, const QString& body);
    void uploadReply(int status, const QString& body);
    // Every pending row has been accepted.
    void finish();
    // What of the download was not kept, as the apply job has just ended
    // failed: told after the local rows went up (`uploaded`), or in place
    // of it.
    QString shortfallText(bool uploaded) const;
    void fail(const QString& text);
    // What the user reads about a failed request; the numbers go to the log.
    static QString failureText(QNetworkReply::NetworkError error, int status);
    // The download's body that this computer could not keep (`why`: a
    // full disk, a folder not writable), told as that, never as the
    // network failure that ends the request.
    static QString notKeptText(const SystemError& why);
    void setStatus(const QString& text);
    void clearEntries();
    void shutDown();
    // A file for the download's body, in the program folder (a temporary
    // folder may be memory); nullptr when none can be made (`why` then).
    static QTemporaryFile* newDownloadFile(SystemError* why);
    // type, macId, keMu then the given field, then mobi and IDCard.
    QList<QPair<QString, QString>> requestFields(const QString& key, const QString& value) const;
    // The serial of the last journal row sent, as the entries say.
    qlonglong sentSerial() const;
    // The bank has been opened again since the run started: it stops.
    bool bankReopened() const;

    SqliteClass& m_store;
    Ui::DataSynchronizationDialog* ui;
    DataSynchronizationThread* m_thread = nullptr;
    NetworkManager* m_manager = nullptr;
    QList<SyncTableData*> m_entries;
    int m_phase = 0;
    bool m_busy = false;
    // The last run ended accepted: the button reads 数据同步完成 and closes.
    bool m_done = false;
    void setRunning(bool running);
    bool m_automatic = false;
    bool m_applyFailed = false;
    QString m_shortfall;   // what of the download was not kept, told at the end
    int m_sentDocuments = 0;   // accepted in this run
    int m_sentRows = 0;
    bool m_replyFailed = false;
    bool m_closing = false;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
    QString m_runningTip;  // the form's tip, warning line first
    QString m_skinColour;
    QString m_phone;       // the logged-in account's phone, else the user's
    QString m_machine;     // the run's machine value (SyncInstallation)
    qint64 m_opening = -1; // the opening of the bank the run started on
    QTemporaryFile* m_download = nullptr;  // the download's body, until applied
    QPointer<LoginDialog> m_login;
    bool m_loginAsked = false;  // the login window was shown in this start
};
