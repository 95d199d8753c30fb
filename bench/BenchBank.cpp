/*
 * Lays out a program folder, has the bank tool generate the question bank into it, then opens that
 * bank through the store's shared instance; each step runs only if the one before it worked.
 */
#include "BenchBank.h"

#include "BankTool.h"
#include "BenchSupport.h"
#include "SqliteClass.h"

#include <QDir>
#include <QTextStream>

bool BenchBank::prepare(int questions, const QByteArray& moreConfig, bool loadTypes, QString* error)
{
    const QString key = BenchSupport::key();
    if (!BenchSupport::enterProgramFolder(m_dir, key, moreConfig)) {
        *error = QStringLiteral("no program folder");
        return false;
    }

    // The tool's output ends up in `error` when generation fails.
    QString sink;
    QTextStream toSink(&sink);
    BankTool tool(*SqliteClass::getInstance(), toSink, toSink);
    QDir().mkpath(dataFolder());
    if (!tool.generate(BankTool::defaultSourceFolder(), QDir(dataFolder()).filePath(QStringLiteral("MedicalDB.db")),
                       questions, true)) {
        *error = QStringLiteral("bank not generated: ") + sink;
        return false;
    }
    SqliteClass* store = SqliteClass::getInstance();
    // Opening counts as done only at 2 and loading the types only at 0; the types are tried once
    // the bank is open.
    if (store->openDB(dataFolder(), key, 0) != 2 || (loadTypes && store->loadQueTypes() != 0)) {
        *error = QStringLiteral("bank not opened");
        return false;
    }
    return true;
}

QString BenchBank::dataFolder() const
{
    return m_dir.filePath(QStringLiteral("data"));
}
