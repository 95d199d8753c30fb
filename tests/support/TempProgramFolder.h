#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away program folder made the current folder for one test case,
// with its own Config.ini. The previous current folder is restored when it
// goes out of scope.
class TempProgramFolder
{
public:
    // `config` is written as Config.ini (GB2312 bytes given as UTF-8 text are
    // converted); an empty text writes the test defaults.
    explicit TempProgramFolder(const QString& config = QString());
    ~TempProgramFolder();

    QString path() const;
    QString filePath(const QString& name) const;
    bool isValid() const;

    // Test defaults: keys of our own, never the shipped ones.
    static QString defaultConfig();

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
