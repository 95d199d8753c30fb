#pragma once

#include <QObject>
#include <QString>

class QNetworkRequest;

// Values several parts of the program read after start-up.
class PublicData : public QObject
{
    Q_OBJECT
public:
    explicit PublicData(QObject* parent = nullptr);
    ~PublicData() override;

    static PublicData* getPublicData();

    QString getConfigValue(const QString& key);
    static void setConfigValue(const QString& key, const QString& value);
    void setDataSynchronization(bool on);
    static void setRequestHeaders(QNetworkRequest& request);
    QString getLighterColor(const QString& colour);

    QString logoDir;
    QString logoPath;
    QString bigLogoPath;
    QString proxyButtonPath;
    QString proxyButtonText1;
    QString proxyButtonText2;
    QString proxyButtonText3;
    QString machineId;
    bool isDataSynchronization = false;
    QString keMu;
    QString dataSynchronization;
    int logoType = 0;
    int agentId = 0;
    QString userMobile;
    QString userIdCard;
    // Told by the next main window once it shows (the subject just opened,
    // the repair just finished).
    QString subjectNews;
};
