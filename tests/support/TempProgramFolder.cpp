/*
 * Creates a temporary directory with a Config.ini and keeps it as the process's current directory
 * for the life of the object. If the directory cannot be made, the constructor leaves the current
 * one alone. Nested objects must go in reverse order of creation, since each restores the
 * directory it found.
 */
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>

TempProgramFolder::TempProgramFolder(const QString& config)
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        return;
    QFile f(m_dir.filePath(QStringLiteral("Config.ini")));
    if (f.open(QIODevice::WriteOnly)) {
        const QString text = config.isEmpty() ? defaultConfig() : config;
        f.write(QTextCodec::codecForName("GB2312")->fromUnicode(text));
        f.close();
    }
    QDir::setCurrent(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Done before m_dir is destroyed, because some platforms refuse to remove a directory that is
    // current.
    QDir::setCurrent(m_previous);
}

QString TempProgramFolder::path() const { return m_dir.path(); }

QString TempProgramFolder::filePath(const QString& name) const { return m_dir.filePath(name); }

bool TempProgramFolder::isValid() const { return m_dir.isValid(); }

QString TempProgramFolder::defaultConfig()
{
    return QStringLiteral(
        "[AppModel]\r\nmodel=1\r\n"
        "[Data]\r\nDBPath=\r\nDBKey=TestKeyTestKeyTestKeyTestKe\r\nScrambleKey=TestScrambleKey1\r\n"
        "[Server]\r\nApiUrl=\r\nPackageUrl=\r\nRecordUrl=\r\nSiteUrl=\r\nPartnerUrl=\r\n"
        "AppKey=TestAppKeyTest16\r\nStatsKey=TestStatsKey\r\n");
}
