#pragma once

#include "UpdaterOptions.h"

#include <QDialog>
#include <QNetworkReply>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class PackageContents;
class QFile;
class QLockFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Ui {
class UpdateTarnelDialog;
}

// The updater's one window and its whole run: the newest program and
// database versions are asked for, each newer package is downloaded with its
// signature, checked, unpacked into the work folder and installed over the
// program folder, and the main program is started again exactly once. The
// constructor starts the run; the window shows itself only when a package
// is downloaded.
class UpdateTarnelDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateTarnelDialog(QWidget* parent = nullptr, const UpdaterOptions& options = UpdaterOptions());
    ~UpdateTarnelDialog() override;

    static QString lockFileName();     // "UpdateTarnel.lock"
    static QString workFolderName();   // "update"

    // The run has reached its end (main program started or not startable).
    bool hasEnded() const { return m_ending; }

private slots:
    void on_pushButton_exit_clicked();
    void downloadProgress(qint64 received, qint64 total);
    void httpReadyRead();

protected:
    // Escape and the window's close command end the updater like the exit
    // button.
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Step { ProgramStep = 0, DatabaseStep = 1 };

    void initDialog();
    void centreWindow();
    bool takeLock();
    // A lock that cannot be written for want of room: told in the window,
    // then the program starts.
    void tellNoRoom();
    void readIni();
    void CheckProgramUpdate();
    void CheckDataBaseUpdate();
    void sendVersionRequest(const QString& path);
    void recieveUpdateFinish(QNetworkReply* reply);
    void takeVersionReply(QNetworkReply::NetworkError error, const QByteArray& body);
    void announceProgramVersion(const QString& version);
    void startDownloads(const QStringList& list);
    void download(const QString& path);
    void downloadFinished(QNetworkReply* reply);
    void signatureFinished(QNetworkReply* reply);
    QString installingVersion() const;
    // Tells in the window why the package of `version` was not installed,
    // then goes on (`goOn`: with the next step) or starts the program.
    void tellRefusal(const QString& version, const QString& reason, bool goOn);
    // Empty when installed; otherwise why not, for the student.
    // `endsRun`: nothing more is installed in this run.
    QString installPackage(bool* endsRun);
    static QString refusalText(const PackageContents& contents);
    void packageDone(bool installed);
    void writeIni();
    void slotError(int code);
    void startMainProgram();
    void requestQuit();
    QNetworkReply* get(const QString& hostKey, const QString& path, bool form);
    void watch(QNetworkReply* reply, int timeoutMs);
    void dropReply();
    bool takeReply(QNetworkReply* r);
    QString packagePath() const;

    Ui::UpdateTarnelDialog* ui;
    UpdaterOptions m_options;
    QNetworkAccessManager* manager = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer* m_timer = nullptr;
    QLockFile* m_lock = nullptr;

    int curType = ProgramStep;
    QString programVersion;
    QString databaseVersion;
    QString imagesVersion;
    QFile* packageFile = nullptr;
    qint64 m_packageBytes = 0;
    bool m_packageOverflow = false;
    QString tempDirName;
    int VerIndex = 0;
    int listSize = 0;
    QStringList VerList;
    QString announcedVersion;  // the last version reply, trimmed
    QString rootPath;
    bool m_ending = false;
};
