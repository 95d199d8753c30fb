#include "ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTextCodec>

namespace {
// Longer values are cut on reading: nothing legitimate comes near it, and a
// huge value would make every window that shows it sluggish.
const int kMaxValueLength = 4096;

QTextCodec* gb2312()
{
    return QTextCodec::codecForName("GB2312");
}

// Decoded without a replacement character and encoded back to the same
// bytes (the GB2312 codec does not count what it could not decode).
bool decodesCleanly(QTextCodec* codec, const QByteArray& bytes)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 && !text.contains(QChar::ReplacementCharacter)
           && codec->fromUnicode(text) == bytes;
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// A file a Linux editor saved as UTF-8: read as such, since GB2312 would turn
// its Chinese into garbage that the next write makes permanent.
bool isUtf8(const QByteArray& bytes)
{
    return !isAscii(bytes) && decodesCleanly(QTextCodec::codecForName("UTF-8"), bytes)
           && !decodesCleanly(gb2312(), bytes);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QTextCodec* codecOf(const QString& path)
{
    return isUtf8(fileBytes(path)) ? QTextCodec::codecForName("UTF-8") : gb2312();
}

// Turns a UTF-8 file into GB2312 before anything is written to it, keeping
// its mode; the settings writer then only touches the changed key.
bool convertToGb2312(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    if (!isUtf8(bytes))
        return true;
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(gb2312()->fromUnicode(text));
    return out.commit();
}

// Writes through the settings and gives a file that did not exist the
// owner-only mode: it holds the bank key.
template <typename Change>
bool write(Change change)
{
    const QString path = ConfigFile::fileName();
    const bool existed = QFile::exists(path);
    if (existed && !convertToGb2312(path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec(gb2312());
    change(s);
    s.sync();
    if (!existed && QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return s.status() == QSettings::NoError;
}
}

QString ConfigFile::fileName()
{
    return QDir::current().absoluteFilePath(QStringLiteral("Config.ini"));
}

QString ConfigFile::value(const QString& key, const QString& defaultValue)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.setIniCodec(codecOf(fileName()));
    const QVariant v = s.value(key, defaultValue);
    // An unquoted value with commas ("80,153,2,255") reads as a list.
    const QString text = v.type() == QVariant::StringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
    return text.left(kMaxValueLength);
}

bool ConfigFile::setValue(const QString& key, const QString& value)
{
    // An unchanged value is not written: the file stays as its owner left it.
    // The answer still says whether a write would have worked.
    if (contains(key) && ConfigFile::value(key) == value)
        return QFileInfo(fileName()).isWritable();
    return write([&](QSettings& s) { s.setValue(key, value); });
}

bool ConfigFile::contains(const QString& key)
{
    QSettings s(fileName(), QSettings::IniFormat);
    s.setIniCodec(codecOf(fileName()));
    return s.contains(key);
}

bool ConfigFile::remove(const QString& key)
{
    if (!contains(key))
        return true;
    return write([&](QSettings& s) { s.remove(key); });
}
