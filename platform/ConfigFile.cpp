#include "ConfigFile.h"

#include "AtomicFile.h"
#include "ConfigLines.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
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

// What the settings writer makes of one key: its section, its key and the
// whole "key=value" line, escaped and encoded as every reader expects them.
struct Entry
{
    QByteArray section;
    QByteArray key;
    QByteArray line;
};

bool encodeEntry(const QString& key, const QString& value, Entry* entry)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString path = dir.filePath(QStringLiteral("entry.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setIniCodec(gb2312());
        s.setValue(key, value);
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    QList<QByteArray> lines = fileBytes(path).split('\n');
    lines.removeAll(QByteArray());
    if (lines.size() != 2 || !lines.at(0).startsWith('[') || !lines.at(0).endsWith(']'))
        return false;
    const int equals = lines.at(1).indexOf('=');
    if (equals <= 0)
        return false;
    entry->section = lines.at(0).mid(1, lines.at(0).size() - 2);
    entry->key = lines.at(1).left(equals);
    entry->line = lines.at(1);
    return true;
}

// A hand-written value ending in a backslash ("C:\data\") escapes its line
// end for the settings reader, which then reads the next line, a section
// header too, as part of the value. Doubled, the backslash reads as itself.
QByteArray closeDanglingBackslashes(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    int start = 0;
    while (start < bytes.size()) {
        int end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        const QByteArray line = bytes.mid(start, end - start);
        out += line;
        int slashes = 0;
        while (slashes < line.size() && line.at(line.size() - 1 - slashes) == '\\')
            ++slashes;
        const QByteArray trimmed = line.trimmed();
        if (slashes % 2 == 1 && end < bytes.size() && !trimmed.startsWith(';') && trimmed.contains('='))
            out += '\\';
        int next = end;
        if (next < bytes.size() && bytes.at(next) == '\r')
            ++next;
        if (next < bytes.size() && bytes.at(next) == '\n' && (next == end || bytes.at(end) == '\r'))
            ++next;
        out += bytes.mid(end, next - end);
        start = next;
    }
    return out;
}

// Every reader makes one settings object per read, and the settings keep a
// file's parsed content while its size and time stamp stay the same. A
// rewrite of the same size within one millisecond would go unseen.
void markChanged(const QString& path, const QDateTime& before)
{
    if (!before.isValid() || QFileInfo(path).lastModified() > before)
        return;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        f.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
}

// Creates the file through the settings, with the owner-only mode: it holds
// the bank key.
template <typename Change>
bool create(const QString& path, Change change)
{
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec(gb2312());
    change(s);
    s.sync();
    if (QFile::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return s.status() == QSettings::NoError;
}

// Changes the lines of one key and nothing else; a UTF-8 file is written
// back as GB2312 with the same text. Replaced in one step, keeping its mode.
template <typename Edit>
bool edit(const QString& path, Edit change)
{
    // The lock the settings writer itself takes on this file.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return false;
    // A file its owner made read-only stays as it is, though the folder
    // would let a new one take its name.
    QFile f(path);
    if (!QFileInfo(path).isWritable() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    if (isUtf8(bytes)) {
        QTextCodec::ConverterState state;
        bytes = gb2312()->fromUnicode(
            QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state));
    }
    ConfigLines lines(closeDanglingBackslashes(bytes));
    change(lines);
    const QDateTime before = QFileInfo(path).lastModified();
    if (!AtomicFile::write(path, lines.text()))
        return false;
    markChanged(path, before);
    return true;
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
    const QString path = fileName();
    if (!QFile::exists(path))
        return create(path, [&](QSettings& s) { s.setValue(key, value); });
    Entry entry;
    if (!encodeEntry(key, value, &entry))
        return false;
    return edit(path, [&](ConfigLines& lines) { lines.set(entry.section, entry.key, entry.line); });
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
    Entry entry;
    if (!encodeEntry(key, QString(), &entry))
        return false;
    return edit(fileName(), [&](ConfigLines& lines) { lines.remove(entry.section, entry.key); });
}
