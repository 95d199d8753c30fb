#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A bank handed to the server for publishing, looked at with the bank key
// of the server's settings: that it is a bank the key fits, and what it
// says of itself. Knows no HTTP and keeps nothing open.
class PublishedBank
{
public:
    struct Info
    {
        QString goods;   // sysTypeGoods
        QString isn;     // sysTypeISN
        QString code;    // sysKeMu
        qint64 questions = 0;
    };

    // What a student sees of a bank besides its questions' texts.
    struct Contents
    {
        int outline = 0;                     // entries of the exam outline (考试指南)
        QList<QPair<QString, int>> papers;   // the predicted papers (押题板) listed, with their questions
        QStringList subjects;                // the top subjects that hold questions, in order
        QHash<int, QString> subjectOf;       // each present question's top subject
    };

    // Whether `file` is an enciphered bank that `key` opens, with its
    // question table; false with a one-line Chinese reason.
    static bool read(const QString& file, const QByteArray& key, Info& info, QString* why);
    // The outline, papers and subjects of a bank that read() accepted.
    static bool readContents(const QString& file, const QByteArray& key, Contents& contents, QString* why);
    // Copies the bank to `target` (a new file) through the engine's backup,
    // so that a bank in use is copied as one consistent state.
    static bool copy(const QString& file, const QString& target, const QByteArray& key, QString* why);
    // Writes `code` as the bank's sysKeMu and, as isnOf(code), its
    // sysTypeISN (the repair asks by the ISN and fetches the package by the
    // code); `file` is a working copy, never the school's own.
    static bool setCode(const QString& file, const QByteArray& key, const QString& code, QString* why);
    // The ISN a published bank carries: "K<code>K".
    static QString isnOf(const QString& code);
    // Writes the highest question number ever given (kept for good, so
    // that a removed question's number is never given again).
    static bool setNumberTop(const QString& file, const QByteArray& key, int top, QString* why);

private:
    static bool setConfig(const QString& file, const QByteArray& key, const QString& name, const QString& value,
                          bool keepMemo = false);
};
