/*
 * Keeps login marks in a small JSON file, an object whose "marks" array holds entries by server
 * and phone. Lookup and storing both start from readMarks, which turns a missing or unreadable
 * file into an empty list, so a lookup then yields an empty mark. Storing rebuilds the list around
 * the new entry and replaces the file, so no mark is held in memory between calls.
 */
#include "DeviceMark.h"

#include "AtomicFile.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// More accounts and servers than one installation serves; the oldest go.
const int kKept = 16;

QJsonArray readMarks()
{
    QFile file(DeviceMark::fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB is read; a text cut there no longer parses and gives an empty list.
    return QJsonDocument::fromJson(file.read(64 * 1024)).object().value(QStringLiteral("marks")).toArray();
}

bool sameLogin(const QJsonValue& entry, const QString& server, const QString& phone)
{
    const QJsonObject o = entry.toObject();
    return o.value(QStringLiteral("server")).toString() == server && o.value(QStringLiteral("mobi")).toString() == phone;
}

} // namespace

QString DeviceMark::fileName()
{
    return QStringLiteral("account.device");
}

bool DeviceMark::isWellFormed(const QByteArray& mark)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{16,128}$"));
    return shape.match(QString::fromLatin1(mark)).hasMatch();
}

QByteArray DeviceMark::forLogin(const QString& server, const QString& phone)
{
    for (const QJsonValue& entry : readMarks()) {
        if (sameLogin(entry, server, phone)) {
            const QByteArray mark = entry.toObject().value(QStringLiteral("device")).toString().toLatin1();
            // The stored mark is checked again, because the file can change outside the program.
            return isWellFormed(mark) ? mark : QByteArray();
        }
    }
    return QByteArray();
}

bool DeviceMark::keep(const QString& server, const QString& phone, const QByteArray& mark)
{
    if (server.isEmpty() || phone.isEmpty() || !isWellFormed(mark))
        return true;
    QJsonArray marks;
    // The new entry goes first so that the limit cuts from the old end: with 16 other logins
    // stored, 15 follow it and the last is dropped.
    marks.append(QJsonObject{{QStringLiteral("server"), server},
                             {QStringLiteral("mobi"), phone},
                             {QStringLiteral("device"), QString::fromLatin1(mark)}});
    for (const QJsonValue& entry : readMarks()) {
        if (marks.size() < kKept && entry.isObject() && !sameLogin(entry, server, phone))
            marks.append(entry);
    }
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("marks"), marks}}).toJson(QJsonDocument::Compact);
    // A replaced file keeps its mode: one that others may read goes first.
    if (QFile::permissions(fileName())
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        QFile::remove(fileName());
    if (AtomicFile::write(fileName(), text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    qDebug() << "[Error:] cannot keep the computer's login mark in" << fileName();
    return false;
}
