#pragma once

#include "StartReadValues.h"

#include <QObject>
#include <QString>

class QNetworkRequest;
class SqliteClass;

// Values several parts of the program read after start-up. Those a start
// reads (StartReadValues) are read afresh by every start, a bank reopened
// inside the running program included.
class PublicData : public QObject, public StartReadValues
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

    // Back to what a new process holds, before a start reads them.
    void forgetStartValues();
    // The subject's code (sysKeMu) and synchronisation times
    // (sysDataSynchronization) of the open bank; a row that is missing or
    // cannot be read leaves its value empty, as in a new process.
    void readSubject(SqliteClass& store);

    QString logoDir;
    QString logoPath;
    QString bigLogoPath;
    QString proxyButtonPath;
    QString userMobile;
    QString userIdCard;
    // Told by the next main window once it shows (the subject just opened,
    // the repair just finished).
    QString subjectNews;
};
