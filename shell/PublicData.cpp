/*
 * Holds values that several parts of the program share, and fronts the configuration file and the
 * request headers. Image paths are fixed at construction, while the values inherited from
 * StartReadValues go through a cycle: forgetStartValues() blanks them, then a start fills them in
 * again, the subject's two through readSubject() on the store it is given.
 */
#include "PublicData.h"

#include "ConfigFile.h"
#include "SqliteClass.h"

#include <QNetworkRequest>
#include <QStringList>

PublicData::PublicData(QObject* parent)
    : QObject(parent)
    , logoDir(QStringLiteral("Logo"))
{
    logoPath = logoDir + QStringLiteral("/") + QStringLiteral("logo.png");
    bigLogoPath = logoDir + QStringLiteral("/") + QStringLiteral("biglogo.png");
    proxyButtonPath = logoDir + QStringLiteral("/") + QStringLiteral("ProxyButton");
}

PublicData::~PublicData() = default;

PublicData* PublicData::getPublicData()
{
    // Created on first use from the GUI thread and kept until the process ends.
    static PublicData* instance = new PublicData(nullptr);
    return instance;
}

QString PublicData::getConfigValue(const QString& key)
{
    return ConfigFile::value(key);
}

void PublicData::setConfigValue(const QString& key, const QString& value)
{
    ConfigFile::setValue(key, value);
}

void PublicData::setDataSynchronization(bool on)
{
    isDataSynchronization = on;
    setConfigValue(QStringLiteral("AppModel/IsDataSycnchronization"),
                   on ? QStringLiteral("1") : QStringLiteral("0"));
}

void PublicData::setRequestHeaders(QNetworkRequest& request)
{
    request.setRawHeader("tarnelct", "client");
    request.setRawHeader("tarnelver", "14.046");
}

// Adds 20 to red and green, capped at 255, and passes blue and alpha on: "10,250,30,255" gives
// "30,255,30,255". The sum is made in 64 bits, so a part near the int limit cannot overflow.
QString PublicData::getLighterColor(const QString& colour)
{
    const QString fallback = QStringLiteral("0,0,0,255");
    if (colour.isEmpty())
        return fallback;
    const QStringList parts = colour.split(QLatin1Char(','));
    if (parts.size() < 4)
        return fallback;
    // A part that is not a number reads as 0.
    const qint64 red = qMin<qint64>(qint64(parts.at(0).toInt()) + 20, 255);
    const qint64 green = qMin<qint64>(qint64(parts.at(1).toInt()) + 20, 255);
    const int blue = parts.at(2).toInt();
    const int alpha = parts.at(3).toInt();
    return QStringLiteral("%1,%2,%3,%4").arg(red).arg(green).arg(blue).arg(alpha);
}

void PublicData::forgetStartValues()
{
    // Assigns the StartReadValues part alone, so the image paths, userMobile, userIdCard and
    // subjectNews keep their values.
    static_cast<StartReadValues&>(*this) = StartReadValues();
}

void PublicData::readSubject(SqliteClass& store)
{
    QString memo;
    // Cleared up front and again after a failed read, so nothing of an earlier bank remains.
    keMu.clear();
    dataSynchronization.clear();
    if (store.selectSysConfig(QStringLiteral("sysKeMu"), keMu, memo) != 0)
        keMu.clear();
    if (store.selectSysConfig(QStringLiteral("sysDataSynchronization"), dataSynchronization, memo) != 0)
        dataSynchronization.clear();
}
