#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class SqliteClass;

namespace Ui {
class WelcomeWidget;
}

// The start-up splash. It opens the current subject database, copies the
// start-up settings of Config.ini and of the bank into itself and into
// PublicData, shows itself while that runs, and sends the install-statistics
// report. The main window takes the values over and closes it.
class WelcomeWidget : public QWidget
{
    Q_OBJECT
public:
    // A splash shows itself once the data is read. When the main window
    // follows at once (DataOnly) the splash would never be painted: no form
    // is built, nothing is shown, and the install report waits for
    // sendInstallStats() (the main window sends it after its first paint).
    enum class Role { Splash, DataOnly };

    // `store` is where the bank is opened.
    explicit WelcomeWidget(SqliteClass& store, QWidget* parent = nullptr, Role role = Role::Splash);
    ~WelcomeWidget() override;

    // -1 when the bank in `folder` cannot be opened (the splash then stays
    // hidden; `error` says why), 1 once the data is read and the splash is
    // shown.
    int initData(const QString& folder, QString* error = nullptr);
    bool installStatsSent() const;

    QString skinColor() const;
    QString skinImage() const;
    QString logoImagePath() const;
    QString getContactText() const;

    void sendInstallStats();
    static QString md5Hex(const QString& text);

public slots:
    void receivePingResult(const QString& url);
    void slotError(QNetworkReply::NetworkError code);
    void receiveReportFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_pushButton_exit_clicked();

private:
    enum PendingRequest { NoRequest = 0, InstallStatsRequest = 1 };

    SqliteClass& m_store;
    Ui::WelcomeWidget* ui;
    int m_logoType = 0;
    QString m_skinColor;
    QString m_skinImage;
    QNetworkAccessManager* m_manager = nullptr;
    QString m_contactText;
    QPointer<QNetworkReply> m_reply;
    QString m_logoPath;
    QString m_editionId;
    QString m_editionCode;
    QString m_machineId;
    int m_installType = 0;
    int m_pending = NoRequest;
    Role m_role = Role::Splash;
};
