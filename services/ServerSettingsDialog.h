#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

namespace Ui {
class ServerSettingsDialog;
}

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// 服务器设置: the address of the school's server. 测试连接 asks that
// server's version route and says whether it answered; 保存 writes the
// address as [Server] ApiUrl, PackageUrl and RecordUrl (and SiteUrl when that
// is empty) into Config.ini, every other line kept. An empty address saves
// the offline values. Deleted when closed.
class ServerSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ServerSettingsDialog(QWidget* parent = nullptr);
    ~ServerSettingsDialog() override;

    // How long 测试连接 waits for the answer.
    void setTestTimeout(int ms);

    // Writes the address (already checked, or empty for offline); false when
    // Config.ini could not be written.
    static bool saveAddress(const QString& address);

public slots:
    void setSkinColor(const QString& colour);

signals:
    // After 保存 wrote the file; the new address, empty when offline.
    void addressSaved(const QString& address);

private slots:
    void on_pushButton_test_clicked();
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_exit_clicked();

protected:

private:
    void testAnswered(QNetworkReply* reply);
    void dropTest();
    void showStatus(const QString& text, bool good);

    Ui::ServerSettingsDialog* ui;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer* m_timeout;
};
