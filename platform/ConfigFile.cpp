#include "ConfigFile.h"

#include <QDir>
#include <QSettings>
#include <QTextCodec>

namespace {
void prepare(QSettings& s)
{
    s.setIniCodec(QTextCodec::codecForName("GB2312"));
}
}

QString ConfigFile::fileName()
{
    return QDir::current().absoluteFilePath(QStringLiteral("Config.ini"));
}

QString ConfigFile::value(const QString& key, const QString& defaultValue)
{
    QSettings s(fileName(), QSettings::IniFormat);
    prepare(s);
    const QVariant v = s.value(key, defaultValue);
    // An unquoted value with commas ("80,153,2,255") reads as a list.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool ConfigFile::setValue(const QString& key, const QString& value)
{
    QSettings s(fileName(), QSettings::IniFormat);
    prepare(s);
    s.setValue(key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool ConfigFile::contains(const QString& key)
{
    QSettings s(fileName(), QSettings::IniFormat);
    prepare(s);
    return s.contains(key);
}

bool ConfigFile::remove(const QString& key)
{
    QSettings s(fileName(), QSettings::IniFormat);
    prepare(s);
    s.remove(key);
    s.sync();
    return s.status() == QSettings::NoError;
}
