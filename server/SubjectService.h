#pragma once

#include "PublishedSubject.h"
#include "ServerSettings.h"
#include "SubjectStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Publishing subjects: checks a school's bank with the bank key of the
// settings, builds its package into the package folder and keeps the
// catalogue; answers the catalogue and the repair's question from what was
// published. Knows no HTTP.
class SubjectService
{
public:
    enum Result { Ok, BadInput, Exists, NotFound, Unavailable };

    struct Publication
    {
        QString category;
        QString subCategory;
        QString name;
        QString code;
        QString bank;
        QString images;  // a folder of pictures, or empty
    };

    SubjectService(SubjectStore& subjects, const ServerSettings& settings);

    // 1 to 32 letters, digits, '-' or '_': the code becomes a file name
    // and goes into the program's requests as it stands.
    static bool validCode(const QString& code);
    // The package's file name in the package folder, as the program asks.
    static QString packageName(const QString& code);

    // `message` says in one Chinese line what was done or what is wrong.
    Result add(const Publication& publication, QString& message);
    // A new bank for a published code; without `images` the pictures of
    // its package stay. Refused, the package as it was, when the new bank
    // does not keep the published question numbers, drops the exam outline,
    // the predicted papers or a subject, or (unless `asNew`)
    // when a question it removes and one it adds are nearly the same: an
    // edited question under a new number hides its students' records.
    Result update(const QString& code, const QString& bank, const QString& images, QString& message,
                  bool asNew = false);
    Result remove(const QString& code, QString& message);
    SubjectStore::Outcome list(QList<PublishedSubject>& out);

    // The catalogue as the subject chooser reads it, its links under `base`.
    SubjectStore::Outcome catalogue(const QString& base, QByteArray& json);
    // The package link of the subject whose bank has, or had in a package
    // given out before, these goods and ISN without its first and last
    // character (the repair's dir1 and dir2).
    Result repairLink(const QString& goods, const QString& isnCore, const QString& base, QString& link);

    // The subject code the records of a bank carrying `code` are kept
    // under: a published subject's own code is its own; a code that the
    // banks of one published subject, and no other, carried (as banktool
    // import --code gave it) is that subject's; any other code is its own.
    Result recordSubject(const QString& code, QString& subject);

    // [Data] DBKey of the Config.ini that [Packages] BankConfig names;
    // empty with the reason when there is none.
    QByteArray bankKey(QString* why) const;

private:
    // Checks `bank` and builds the package for `code` in the package
    // folder; `info` gets the published bank's goods and ISN. With
    // `changes` it replaces the published package: the question numbers
    // must be kept (`changes` then says what was added, changed and
    // removed), and without `images` the pictures of the package stay.
    bool publish(const QString& code, const QString& bank, const QString& images, QString* changes,
                 PublishedSubject& info, QString& message, bool asNew = false);
    // Checks the numbers of `copy` (the working copy of the new bank)
    // against the published bank `before` (none for a first publication)
    // and records the highest number given in `copy`.
    bool keepNumbers(const QString& copy, const QByteArray& key, const QString& before, QString* changes,
                     QString& message, bool asNew);
    // Refuses, naming what would be lost, a new bank that drops the exam
    // outline or the predicted papers of the published bank `before`, or
    // merges one of its subjects into another.
    bool keepContents(const QString& copy, const QByteArray& key, const QString& before, QString& message);

    SubjectStore& m_subjects;
    const ServerSettings& m_settings;
};
