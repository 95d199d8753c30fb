/*
 * Builds subject packages as zip archives in memory and reads back what a service left on disk,
 * either one value of a keyed bank or a list of paths. A package nests one archive in another: the
 * pictures are zipped first, and those bytes become an entry beside the bank.
 */
#include "PackageFixture.h"

#include "SampleBank.h"
#include "VSQLiteCipherDriver.h"
#include "ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>


namespace PackageFixture {

QByteArray zip(const QList<Entry>& entries)
{
    ZipFixture archive;
    for (const Entry& entry : entries) {
        if (entry.symlink)
            archive.addSymlink(entry.name, entry.data);
        else
            archive.addFile(entry.name, entry.data);
    }
    return archive.bytes();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so package() then holds an empty bank entry.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray package(const QString& bankFile, const QStringList& images)
{
    const QString bank = bankFile.isEmpty() ? SampleBank::builtFile() : bankFile;
    QList<Entry> entries{{QStringLiteral("MedicalDB.db"), fileBytes(bank)}};
    if (!images.isEmpty()) {
        QList<Entry> pictures;
        for (const QString& name : images)
            pictures << Entry{QStringLiteral("images/") + name, QByteArray("png:") + name.toUtf8()};
        entries << Entry{QStringLiteral("images.zip"), zip(pictures)};
    }
    return zip(entries);
}

QVariant value(const QString& file, const QString& statement)
{
    // Numbers the connections, so each call has a name of its own: packagefixture-1, then
    // packagefixture-2.
    static int serial = 0;
    const QString name = QStringLiteral("packagefixture-%1").arg(++serial);
    QVariant result;
    {
        // The inner block ends the life of the query and the handle before removeDatabase, which
        // needs the connection out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(new VSQLiteCipherDriver(nullptr), name);
        db.setDatabaseName(file);
        db.setPassword(QStringLiteral("k"));
        if (QFile::exists(file) && db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QStringList tree(const QString& folder)
{
    QStringList paths;
    const QString root = QFileInfo(folder).absoluteFilePath();
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext())
        paths << base.relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting makes lists comparable.
    paths.sort();
    return paths;
}

} // namespace PackageFixture
