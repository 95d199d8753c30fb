#include "SyncInstallation.h"

#include "ConfigFile.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// One line per subject: "<identity> <last serial sent> <folder tag>".
QString keyOf(const QString& subject)
{
    return QStringLiteral("Sync/Installation_") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

// The program folder (the current folder, as Config.ini's), short: a copy
// of the folder elsewhere reads another tag.
QString folderTag()
{
    QString folder = QDir::current().canonicalPath();
    if (folder.isEmpty())
        folder = QDir::current().absolutePath();
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

struct Kept
{
    QString identity;
    qlonglong sent = 0;
};

// The subject's identity when it was made in this folder.
bool read(const QString& subject, Kept& kept)
{
    static const QRegularExpression form(QStringLiteral("^([0-9a-f]{32}) (\\d{1,18}) ([0-9a-f]{16})$"));
    const QRegularExpressionMatch m = form.match(ConfigFile::value(keyOf(subject)));
    if (!m.hasMatch() || m.captured(3) != folderTag())
        return false;
    kept.identity = m.captured(1);
    kept.sent = m.captured(2).toLongLong();
    return true;
}

void write(const QString& subject, const Kept& kept)
{
    if (!ConfigFile::setValue(keyOf(subject),
                              QStringLiteral("%1 %2 %3").arg(kept.identity).arg(kept.sent).arg(folderTag())))
        qDebug() << "[Error:] Config.ini: the synchronisation identity could not be kept";
}

} // namespace

QString SyncInstallation::machineValue(const QString& machineId, const QString& subject, qlonglong sentSerial)
{
    if (subject.isEmpty())
        return QString();
    Kept kept;
    // A bank that has sent less than this identity did is another journal
    // (or an earlier state of this one): its next serials are taken.
    if (!read(subject, kept) || sentSerial < kept.sent) {
        quint32 random[4];
        QRandomGenerator::system()->fillRange(random);
        kept.identity = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
        kept.sent = qMax<qlonglong>(sentSerial, 0);
        write(subject, kept);
        qDebug() << "a new synchronisation identity for subject" << subject;
    }
    return machineId.isEmpty() ? kept.identity : machineId + QLatin1Char('.') + kept.identity;
}

void SyncInstallation::sent(const QString& subject, qlonglong sentSerial)
{
    Kept kept;
    if (!read(subject, kept) || kept.sent == sentSerial)
        return;
    kept.sent = sentSerial;
    write(subject, kept);
}
