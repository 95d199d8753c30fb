// The export of a bank as the import's CSV, with its question numbers, and
// its exam outline and predicted papers as the CSVs beside it.
#include "BankTool.h"

#include "ConfigFile.h"
#include "OutlineTable.h"
#include "QuestionExport.h"
#include "SqliteClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString BankTool::sideFile(const QString& csv, const QString& part)
{
    const QFileInfo info(csv);
    return info.absoluteDir().filePath(QStringLiteral("%1.%2.csv").arg(info.completeBaseName(), part));
}

bool BankTool::exportCsv(const QString& file, const QString& csv)
{
    if (!requireKey() || !checkInput(file, true) || !openExisting(file, true))
        return false;
    const QString bankFolder = QFileInfo(file).absolutePath();
    const QString pictureFolder = QDir(bankFolder).filePath(QStringLiteral("images"));
    QuestionExport questions;
    QuestionExport papers(QuestionImport::Papers);
    OutlineTable outline;
    QString why, title, memo;
    const bool read = questions.read(m_store, pictureFolder, &why) && papers.read(m_store, pictureFolder, &why)
                      && outline.readBank(m_store, &why);
    m_store.selectSysConfig(QStringLiteral("sysTypeISN"), title, memo);
    m_store.closeDB();
    if (!read)
        return fail(QStringLiteral("%1: %2").arg(file, why));
    const QDir csvFolder = QFileInfo(csv).absoluteDir();
    if (!QDir().mkpath(csvFolder.path()))
        return fail(QStringLiteral("cannot create %1").arg(csvFolder.path()));
    // The pictures lie beside the CSV, where the import looks for them.
    for (const QString& name : questions.pictures() + papers.pictures()) {
        const QString target = csvFolder.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(QDir(bankFolder).filePath(QStringLiteral("images/") + name), target))
            return fail(QStringLiteral("cannot copy the picture %1 to %2").arg(name, csvFolder.path()));
    }
    // The import reads the files beside the CSV: one left by an earlier
    // export of another bank must not come along.
    auto save = [&](const QString& path, const QByteArray& bytes, bool wanted) {
        if (!wanted) {
            if (QFileInfo::exists(path) && !QFile::remove(path))
                return fail(QStringLiteral("cannot remove %1, which is not of this bank").arg(path));
            return true;
        }
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
            return fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
        return true;
    };
    const QString outlineCsv = sideFile(csv, QStringLiteral("outline"));
    const QString papersCsv = sideFile(csv, QStringLiteral("papers"));
    if (!save(csv, questions.csv(), true) || !save(outlineCsv, outline.csv(), outline.size() > 0)
        || !save(papersCsv, papers.csv(), papers.questionCount() > 0))
        return false;
    m_out << "exported " << questions.questionCount() << " questions with their numbers: " << csv << '\n';
    if (outline.size() > 0)
        m_out << "exported the exam outline (" << outline.size() << " entries): " << outlineCsv << '\n';
    if (papers.questionCount() > 0)
        m_out << "exported " << papers.paperCount() << " predicted papers (" << papers.questionCount()
              << " questions): " << papersCsv << '\n';
    // The title is no column of the file: the import takes it as --subject.
    if (!memo.isEmpty())
        m_out << "the bank's title: " << memo << " (give it to the import as --subject)\n";
    m_out.flush();
    return true;
}
