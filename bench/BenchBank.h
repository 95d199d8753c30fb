#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A generated enciphered bank in a program folder of its own, which is the
// current folder while it lives: Config.ini holds the bench key
// (BenchSupport::key) and then `moreConfig`, data/MedicalDB.db holds
// `questions` questions, and the store has it open.
class BenchBank
{
public:
    // False, with the reason in `error`, when the folder cannot be laid out
    // or the bank cannot be generated or opened.
    bool prepare(int questions, const QByteArray& moreConfig, bool loadTypes, QString* error);

    // The folder that holds MedicalDB.db.
    QString dataFolder() const;

private:
    QTemporaryDir m_dir;
};
