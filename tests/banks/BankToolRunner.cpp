/*
 * Runs the bank tool on the shared test store, collecting its output in strings, and offers a
 * count query on the same store and a writer for key files.
 */
#include "BankToolRunner.h"

#include "BankTool.h"
#include "StoreStatement.h"
#include "TestStore.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

int BankToolRunner::run(const QStringList& arguments)
{
    QTextStream o(&out), e(&err);
    BankTool tool(*TestStore::shared(), o, e);
    return tool.run(arguments);
}

int BankToolRunner::count(const QString& sql) const
{
    StoreStatement st(*TestStore::shared(), sql);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

bool BankToolRunner::writeKeyConfig(const QString& folder, const QString& key)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile config(QDir(folder).filePath(QStringLiteral("Config.ini")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "[Data]\r\nDBKey=" + key.toUtf8() + "\r\n";
    // Opening for writing emptied any earlier file, so a short write must count as failure: a
    // three-letter key makes 19 bytes.
    return config.write(text) == text.size();
}
