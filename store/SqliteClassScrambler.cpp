// The string scrambler of SqliteClass: GBK bytes XORed with a 16-byte key,
// as Base64. It hides a text from plain sight; it is not encryption.
#include "SqliteClass.h"

#include "ConfigFile.h"

#include <QTextCodec>

namespace {

QByteArray scrambleKey()
{
    return ConfigFile::value(QStringLiteral("Data/ScrambleKey")).toLatin1();
}

void xorWithKey(QByteArray& bytes, const QByteArray& key)
{
    if (key.isEmpty())
        return;
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes.at(i) ^ key.at(i % key.size()));
}

} // namespace

QString SqliteClass::encodeString(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QByteArray key = scrambleKey();
    if (key.isEmpty()) {
        qWarning("Config.ini has no [Data] ScrambleKey; nothing is scrambled");
        return QString();
    }
    QByteArray bytes = QTextCodec::codecForName("GBK")->fromUnicode(text);
    xorWithKey(bytes, key);
    return QString::fromLatin1(bytes.toBase64());
}

QString SqliteClass::decodeString(const QString& scrambled)
{
    if (scrambled.isEmpty())
        return scrambled;
    const QByteArray key = scrambleKey();
    if (key.isEmpty()) {
        qWarning("Config.ini has no [Data] ScrambleKey; nothing is unscrambled");
        return QString();
    }
    QByteArray bytes = QByteArray::fromBase64(scrambled.toLatin1());
    xorWithKey(bytes, key);
    return QTextCodec::codecForName("GBK")->toUnicode(bytes);
}
