/*
 * Builds the sample bank on the first request, keeps it in a temporary folder and copies it into
 * the program folders of tests. installInto() gets its source from builtFile(), which remembers
 * the outcome, good or bad.
 */
#include "SampleBank.h"

#include "BankTool.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace SampleBank {

QString builtFile()
{
    // Static, so the built file lasts until the process ends and is then removed.
    static QTemporaryDir cache;
    static QString file;
    static bool tried = false;
    if (tried)
        return file;
    // Set before the work starts: a failed build is not repeated, and later calls get the empty
    // path.
    tried = true;
    TempProgramFolder folder;  // its Config.ini carries the test key
    QString sink;
    QTextStream out(&sink);
    QTextStream err(&sink);
    // Built on a store of its own: a test's open bank stays open.
    SqliteClass builder(QStringLiteral("samplebank-builder"));
    BankTool tool(builder, out, err);
    const QString data = cache.filePath(QStringLiteral("data"));
    if (tool.createSample(BankTool::defaultSourceFolder(), data))
        file = QDir(data).filePath(QStringLiteral("MedicalDB.db"));
    else
        qWarning("sample bank not built: %s", qPrintable(sink));
    builder.closeDB();
    return file;
}

bool installInto(const QString& programFolder)
{
    const QString source = builtFile();
    if (source.isEmpty())
        return false;
    QDir dir(programFolder);
    if (!dir.mkpath(QStringLiteral("data")))
        return false;
    const QString target = dir.filePath(QStringLiteral("data/MedicalDB.db"));
    // QFile::copy() refuses to overwrite, so an earlier bank has to go first.
    QFile::remove(target);
    return QFile::copy(source, target)
        && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace SampleBank
