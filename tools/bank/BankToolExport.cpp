// The export of a bank as the import's CSV, with its question numbers.
#include "BankTool.h"

#include "QuestionExport.h"
#include "SqliteClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool BankTool::exportCsv(const QString& file, const QString& csv)
{
    if (!requireKey() || !checkInput(file, true) || !openExisting(file, true))
        return false;
    const QString bankFolder = QFileInfo(file).absolutePath();
    QuestionExport questions;
    QString why;
    const bool read = questions.read(m_store, QDir(bankFolder).filePath(QStringLiteral("images")), &why);
    m_store.closeDB();
    if (!read)
        return fail(QStringLiteral("%1: %2").arg(file, why));
    const QDir csvFolder = QFileInfo(csv).absoluteDir();
    if (!QDir().mkpath(csvFolder.path()))
        return fail(QStringLiteral("cannot create %1").arg(csvFolder.path()));
    // The pictures lie beside the CSV, where the import looks for them.
    for (const QString& name : questions.pictures()) {
        const QString target = csvFolder.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(QDir(bankFolder).filePath(QStringLiteral("images/") + name), target))
            return fail(QStringLiteral("cannot copy the picture %1 to %2").arg(name, csvFolder.path()));
    }
    QSaveFile out(csv);
    if (!out.open(QIODevice::WriteOnly) || out.write(questions.csv()) < 0 || !out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(csv, out.errorString()));
    m_out << "exported " << questions.questionCount() << " questions with their numbers: " << csv << '\n';
    m_out.flush();
    return true;
}
