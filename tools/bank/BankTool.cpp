/*
 * Carries out the commands of the question bank tool: building, generating, converting, rekeying
 * and querying bank files. The argument parser resolves paths, optionally enters another program
 * folder, and passes control to one command. Commands that write a bank work on a temporary file
 * beside the target and rename it into place at the end, so a failed step leaves the old bank in
 * use. They share a single store, which must be closed before a file is moved or another is
 * opened. The key is read from the configuration of the current folder, so the working directory
 * is part of the state.
 */
#include "BankTool.h"

#include "BankFileCheck.h"

#include "ConfigFile.h"
#include "LargeBankGenerator.h"
#include "SqlScript.h"
#include "SqliteClass.h"
#include "StoreTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace {

const QString kBankName = QStringLiteral("MedicalDB.db");

QString absolute(const QString& path)
{
    // An empty path stays empty, because run tests options such as output for emptiness after
    // resolving them.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool isImage(const QString& name)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"),
                                           QStringLiteral("bmp")};
    // The suffix is what follows the last dot and is compared in lower case, so both a.JPG and
    // a.jpg count as images.
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

} // namespace

// The store and both streams are kept as references, so they have to outlive the tool.
BankTool::BankTool(SqliteClass& store, QTextStream& out, QTextStream& err)
    : m_store(store), m_out(out), m_err(err)
{
    // The library is static: its resources are registered by hand.
    Q_INIT_RESOURCE(samplebank);
}

QString BankTool::usage()
{
    return QStringLiteral(
        "usage: banktool <command> [arguments] [--config <program folder or Config.ini>]\n"
        "\n"
        "  create-sample <data folder> [--source <folder>]\n"
        "      builds the sample bank (MedicalDB.db, enciphered, and images/) from the\n"
        "      scripts built into the tool, or from those of the --source folder\n"
        "  generate <file> [--questions N] [--plain] [--source <folder>]\n"
        "      a generated bank of N questions (default 50000) of the sample's shape\n"
        "  encipher <plain file> <out file>\n"
        "  decipher <file> <plain out file>\n"
        "  rekey <file> --new-config <program folder or Config.ini>\n"
        "      enciphers the file under the other Config.ini's key\n"
        "  sql <file> <statement> [--plain]\n"
        "      runs one statement and prints its rows\n"
        "  import <questions.csv> -o <file> [--subject <name>] [--code <code>] [--numbers-from <bank>] [--as-new]\n"
        "      builds an enciphered bank from a UTF-8 question CSV (see docs/import.md),\n"
        "      with the exam outline and predicted papers of <questions>.outline.csv and\n"
        "      <questions>.papers.csv beside it; the pictures it names go into images/\n"
        "      beside the bank; the questions of the bank published before\n"
        "      (--numbers-from) keep their numbers, and a new question nearly the same as\n"
        "      a removed one is refused unless --as-new says it is new\n"
        "  export <file> -o <questions.csv>\n"
        "      writes the bank's questions as such a CSV, with every question's number\n"
        "      in a 题号 column and its subject in a 科目 column, its exam outline and\n"
        "      predicted papers beside it, and its pictures: edit it and import it again\n"
        "\n"
        "The key is [Data] DBKey of the current folder's Config.ini unless --config names another.\n");
}

// The leading colon makes this a path into the compiled-in resources, which QDir and QFile read
// like an ordinary folder.
QString BankTool::defaultSourceFolder()
{
    return QStringLiteral(":/bank");
}

// SQLite ties a journal to a database by its name alone, so one left from a broken run could be
// rolled back into the next file of that name. Removing a file that does not exist does nothing.
void BankTool::removeWithJournal(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// The result is false in every case, so a caller can report and leave in one statement with return
// fail(...).
bool BankTool::fail(const QString& message)
{
    m_err << "banktool: " << message << '\n';
    m_err.flush();
    return false;
}

// Returns the process exit code: 0 for success or help, 1 when a command failed, 2 for wrong
// usage. Options may stand anywhere among the arguments; what is left over becomes the command and
// its operands.
int BankTool::run(const QStringList& arguments)
{
    QStringList positional;
    QString config, source, newConfig, output, subject, code, numbersFrom;
    int questions = 50000;
    bool plain = false;
    bool asNew = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Takes the following argument as the value, whatever it looks like, and advances the
        // loop's own index so that the value is not parsed again as an argument.
        auto next = [&](QString* value) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("%1 needs a value").arg(a));
            *value = arguments.at(++i);
            return true;
        };
        if (a == QLatin1String("--config")) {
            if (!next(&config))
                return 2;
        } else if (a == QLatin1String("--source")) {
            if (!next(&source))
                return 2;
        } else if (a == QLatin1String("--new-config")) {
            if (!next(&newConfig))
                return 2;
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (!next(&output))
                return 2;
        } else if (a == QLatin1String("--subject")) {
            if (!next(&subject))
                return 2;
        } else if (a == QLatin1String("--code")) {
            if (!next(&code))
                return 2;
        } else if (a == QLatin1String("--numbers-from")) {
            if (!next(&numbersFrom))
                return 2;
        } else if (a == QLatin1String("--questions")) {
            QString n;
            if (!next(&n))
                return 2;
            bool ok = false;
            questions = n.toInt(&ok);
            // toInt reports text and numbers too large for an int through ok; zero and negative
            // counts are refused here as well.
            if (!ok || questions < 1) {
                fail(QStringLiteral("--questions needs a positive number"));
                return 2;
            }
        } else if (a == QLatin1String("--plain")) {
            plain = true;
        } else if (a == QLatin1String("--as-new")) {
            asNew = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            m_out << usage();
            return 0;
        } else {
            // An unknown option also lands here and usually makes the number of operands wrong,
            // which brings up the usage text.
            positional << a;
        }
    }
    if (positional.isEmpty()) {
        m_err << usage();
        return 2;
    }
    const QString command = positional.takeFirst();
    // Paths are taken from where the tool was started, before --config moves.
    const bool isSql = command == QLatin1String("sql");
    for (int i = 0; i < positional.size(); ++i) {
        // The second operand of sql is the statement itself and must not be turned into a path.
        if (!(isSql && i == 1))
            positional[i] = absolute(positional.at(i));
    }
    source = source.isEmpty() ? defaultSourceFolder() : absolute(source);
    newConfig = absolute(newConfig);
    output = absolute(output);
    if (!numbersFrom.isEmpty())
        numbersFrom = absolute(numbersFrom);
    // useConfig has already printed the reason when it fails. After it succeeds, relative names
    // would resolve against the new folder, which is why this comes after the path handling.
    if (!config.isEmpty() && !useConfig(absolute(config)))
        return 1;

    // The count must match exactly, so surplus operands are refused just like missing ones.
    auto need = [&](int n) {
        if (positional.size() == n)
            return true;
        m_err << usage();
        return false;
    };
    bool ok = false;
    if (command == QLatin1String("create-sample")) {
        if (!need(1))
            return 2;
        ok = createSample(source, positional.at(0));
    } else if (command == QLatin1String("generate")) {
        if (!need(1))
            return 2;
        ok = generate(source, positional.at(0), questions, !plain);
    } else if (command == QLatin1String("encipher")) {
        if (!need(2))
            return 2;
        ok = encipher(positional.at(0), positional.at(1));
    } else if (command == QLatin1String("decipher")) {
        if (!need(2))
            return 2;
        ok = decipher(positional.at(0), positional.at(1));
    } else if (command == QLatin1String("rekey")) {
        if (!need(1) || newConfig.isEmpty()) {
            m_err << usage();
            return 2;
        }
        ok = rekey(positional.at(0), newConfig);
    } else if (command == QLatin1String("import")) {
        if (!need(1) || output.isEmpty()) {
            m_err << usage();
            return 2;
        }
        ok = importCsv(positional.at(0), output, subject, code, numbersFrom, asNew);
    } else if (command == QLatin1String("export")) {
        if (!need(1) || output.isEmpty()) {
            m_err << usage();
            return 2;
        }
        ok = exportCsv(positional.at(0), output);
    } else if (isSql) {
        if (!need(2))
            return 2;
        ok = runStatement(positional.at(0), positional.at(1), plain);
    } else {
        fail(QStringLiteral("unknown command %1").arg(command));
        m_err << usage();
        return 2;
    }
    // A command that returns false has already reported its error, so only the exit code is left
    // to set.
    return ok ? 0 : 1;
}

// Selects a configuration by making its folder the current one. It accepts the folder or the
// Config.ini inside it, so /opt/app and /opt/app/Config.ini lead to the same place. The change
// lasts until someone changes back, as rekey does.
bool BankTool::useConfig(const QString& path)
{
    const QFileInfo info(path);
    QString folder;
    if (info.isDir())
        folder = info.absoluteFilePath();
    else if (info.fileName() == QLatin1String("Config.ini"))
        folder = info.absolutePath();
    else
        return fail(QStringLiteral("%1 is neither a program folder nor a Config.ini").arg(path));
    // Tested before the move, so a refused path leaves the current folder as it was.
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Config.ini"))))
        return fail(QStringLiteral("no Config.ini in %1").arg(folder));
    if (!QDir::setCurrent(folder))
        return fail(QStringLiteral("cannot enter %1").arg(folder));
    return true;
}

// Elsewhere in this class an empty key stands for an unenciphered file. A missing setting
// therefore has to stop the command before it starts, or a bank meant to be enciphered would be
// written plain.
bool BankTool::requireKey()
{
    if (ConfigFile::value(QStringLiteral("Data/DBKey")).isEmpty())
        return fail(QStringLiteral("%1 has no [Data] DBKey").arg(ConfigFile::fileName()));
    return true;
}

// Puts the outcome of a file check into words that follow "file: ". The same outcome reads
// differently by expectation: Fine is a problem when a plain database was wanted, and with a key
// it means the check passed but opening failed.
QString BankTool::problemText(int problem, bool keyed)
{
    switch (BankFileCheck::Problem(problem)) {
    case BankFileCheck::Fine: return keyed ? QStringLiteral("the key fits, but the file cannot be read")
                                           : QStringLiteral("an enciphered bank, not a plain database");
    case BankFileCheck::Missing: return QStringLiteral("does not exist");
    case BankFileCheck::DanglingLink: return QStringLiteral("a symbolic link to nothing");
    case BankFileCheck::NotAFile: return QStringLiteral("not a regular file (a folder, pipe or device)");
    case BankFileCheck::Unreadable: return QStringLiteral("cannot be read (no permission)");
    case BankFileCheck::Empty: return QStringLiteral("an empty file");
    case BankFileCheck::NotADatabase: return QStringLiteral("not a database");
    case BankFileCheck::PlainSqlite: return QStringLiteral("a plain SQLite database, not enciphered");
    case BankFileCheck::WalFile: return QStringLiteral("a database in WAL mode, which a bank never is");
    case BankFileCheck::Damaged: return QStringLiteral("damaged or cut short");
    case BankFileCheck::WrongKey:
        return keyed ? QStringLiteral("the key does not fit (or it is not a bank)")
                     : QStringLiteral("enciphered or not a database");
    }
    return QString();
}

bool BankTool::checkInput(const QString& file, bool keyed)
{
    // Only a regular file is read: a pipe would block for ever.
    const QByteArray key = keyed ? ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8() : QByteArray();
    const BankFileCheck::Problem problem = BankFileCheck::examine(file, key);
    // The acceptable result depends on the direction. A keyed input must open with the key; a
    // plain input must be recognised as plain SQLite, so encipher refuses a bank that is already
    // enciphered.
    if (keyed ? problem == BankFileCheck::Fine : problem == BankFileCheck::PlainSqlite)
        return true;
    return fail(QStringLiteral("%1: %2").arg(file, problemText(problem, keyed)));
}

// On success the store stays open and the caller has to close it; on failure it is closed or was
// never opened. Messages use shownName when given, so the user reads the name they typed and not
// that of a temporary copy.
bool BankTool::openExisting(const QString& file, bool keyed, const QString& shownName)
{
    const QString name = shownName.isEmpty() ? file : shownName;
    // The path is examined before opening, so a missing file is reported as such and no new
    // database is created in its place.
    const BankFileCheck::Problem path = BankFileCheck::examinePath(file);
    if (path != BankFileCheck::Fine)
        return fail(QStringLiteral("%1: %2").arg(name, problemText(path, keyed)));
    const QString key = keyed ? ConfigFile::value(QStringLiteral("Data/DBKey")) : QString();
    QString why;
    const int result = m_store.openDB(file, key, 1, &why);
    // The callers rely on two results of openDB: 2 here for a file that already held a bank, and 1
    // in the building commands for one newly made.
    if (result != 2) {
        m_store.closeDB();
        // The file is examined again to find a clearer reason than the database's own. If that
        // finds nothing wrong, or just the plain database that was expected, the store's text is
        // shown instead.
        const BankFileCheck::Problem what = BankFileCheck::examine(file, key.toUtf8());
        return fail(QStringLiteral("cannot read %1 %2: %3")
                        .arg(name, keyed ? QStringLiteral("with the key") : QStringLiteral("as a plain file"),
                             what == BankFileCheck::Fine || (!keyed && what == BankFileCheck::PlainSqlite)
                                 ? why
                                 : problemText(what, keyed)));
    }
    return true;
}

bool BankTool::runScripts(const QString& sourceFolder, const QStringList& names)
{
    SqliteClass* store = &m_store;
    // One transaction spans the whole list of scripts, so nothing is committed unless each
    // statement of each script has run. It also spares SQLite a separate commit per statement.
    StoreTransaction tx(m_store);
    if (!tx.isActive())
        return fail(tx.errorText());
    for (const QString& name : names) {
        QStringList statements;
        QString error;
        if (!SqlScript::readFile(QDir(sourceFolder).filePath(name), &statements, &error))
            return fail(error);
        // Statements run in file order and the first failure ends the run; the message names the
        // script it came from. execSql reports success as 0.
        for (const QString& statement : qAsConst(statements)) {
            QString why;
            if (store->execSql(statement, &why) != 0)
                return fail(QStringLiteral("%1: %2").arg(name, why));
        }
    }
    if (!tx.commit())
        return fail(tx.errorText());
    return true;
}

// Puts a finished file in the target's place. The temporary must be on the same file system, which
// holds here because it is named after the target and lies in the same folder.
bool BankTool::replaceFile(const QString& temporary, const QString& target)
{
    // A journal left beside the old file would be played into the new one.
    QFile::remove(target + QStringLiteral("-journal"));
    // std::rename replaces an existing target in one step on POSIX systems, whereas QFile::rename
    // refuses when the target exists.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QStringLiteral("cannot move %1 to %2").arg(temporary, target));
    return true;
}

// Takes just the files with a known image suffix from the source's images folder. The target
// folder is created even when there is nothing to copy.
bool BankTool::copyImages(const QString& sourceFolder, const QString& dataFolder)
{
    const QDir from(QDir(sourceFolder).filePath(QStringLiteral("images")));
    const QString to = QDir(dataFolder).filePath(QStringLiteral("images"));
    if (!QDir().mkpath(to))
        return fail(QStringLiteral("cannot create %1").arg(to));
    QStringList images = from.entryList(QDir::Files, QDir::Name);
    // remove_if moves the names to keep to the front and returns the new end; erase then cuts off
    // the rest. The sorted order is kept.
    images.erase(std::remove_if(images.begin(), images.end(), [](const QString& name) { return !isImage(name); }),
                 images.end());
    return copyPictures(from.path(), images, dataFolder);
}

bool BankTool::copyPictures(const QString& from, const QStringList& names, const QString& dataFolder)
{
    const QDir to(QDir(dataFolder).filePath(QStringLiteral("images")));
    if (!names.isEmpty() && !QDir().mkpath(to.path()))
        return fail(QStringLiteral("cannot create %1").arg(to.path()));
    for (const QString& name : names) {
        const QString target = to.filePath(name);
        // The copy is made under a .part name and renamed when complete, so an interrupted copy
        // never leaves half a picture under the real name.
        const QString temporary = target + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a .part file left from an earlier run would make it
        // fail.
        QFile::remove(temporary);
        if (!QFile::copy(QDir(from).filePath(name), temporary))
            return fail(QStringLiteral("cannot copy %1").arg(QDir(from).filePath(name)));
        // A copy keeps its source's mode and the built-in pictures are
        // read-only, but an image package unpacks over these files.
        QFile::setPermissions(temporary, QFile::permissions(temporary) | QFileDevice::WriteOwner);
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
            return fail(QStringLiteral("cannot move %1 into place").arg(name));
    }
    return true;
}

// Reopens the finished file with the key, as a later user would, and lets SQLite check its
// structure. The store must be closed beforehand and is closed again on return, leaving the file
// free to be moved.
bool BankTool::checkBuilt(const QString& temporary)
{
    if (!openExisting(temporary, true))
        return false;
    SqliteClass* store = &m_store;
    QSqlQuery check(store->database());
    const bool sound = check.exec(QStringLiteral("pragma integrity_check")) && check.next()
                       && check.value(0).toString() == QLatin1String("ok");
    // An unfinished query would still hold the database when it is closed.
    check.finish();
    store->closeDB();
    if (!sound) {
        removeWithJournal(temporary);
        return fail(QStringLiteral("the built bank fails its integrity check"));
    }
    return true;
}

// Builds the bank in a temporary file, checks it, moves it into place and copies the pictures
// last. If copying the pictures fails, the new bank is already in place although the command
// reports failure.
bool BankTool::createSample(const QString& sourceFolder, const QString& dataFolder)
{
    if (!requireKey())
        return false;
    const QDir source(sourceFolder);
    if (!source.exists(QStringLiteral("schema.sql")))
        return fail(QStringLiteral("no schema.sql in %1").arg(sourceFolder));
    QStringList scripts = source.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // By name, a script such as config.sql would sort ahead of schema.sql, but the tables must
    // exist before rows go in. The schema is therefore taken out and put first; the others keep
    // their name order.
    scripts.removeAll(QStringLiteral("schema.sql"));
    scripts.prepend(QStringLiteral("schema.sql"));

    if (!QDir().mkpath(dataFolder))
        return fail(QStringLiteral("cannot create %1").arg(dataFolder));
    const QString target = QDir(dataFolder).filePath(kBankName);
    const QString temporary = target + QStringLiteral(".building");
    removeWithJournal(temporary);

    SqliteClass* store = &m_store;
    QString why;
    const int opened = store->openDB(temporary, ConfigFile::value(QStringLiteral("Data/DBKey")), 1, &why);
    // The temporary was just deleted, so anything but 1, a newly created bank, means that it could
    // not be started afresh.
    if (opened != 1)
        return fail(why);
    const bool built = runScripts(sourceFolder, scripts);
    // Closed on both paths, since the file is next either deleted or reopened for the check.
    store->closeDB();
    if (!built) {
        removeWithJournal(temporary);
        return false;
    }
    if (!checkBuilt(temporary))
        return false;
    if (!replaceFile(temporary, target) || !copyImages(sourceFolder, dataFolder))
        return false;
    m_out << "sample bank: " << target << '\n';
    return true;
}

// Uses the schema and the configuration scripts but not the sample's other rows; the questions
// come from the generator. With keyed false the key stays empty and the file is written plain.
bool BankTool::generate(const QString& sourceFolder, const QString& file, int questions, bool keyed)
{
    if (keyed && !requireKey())
        return false;
    const QDir source(sourceFolder);
    QStringList scripts = source.entryList({QStringLiteral("*config*.sql")}, QDir::Files, QDir::Name);
    // The pattern can match nothing without an error, so an empty list is tested along with the
    // schema.
    if (!source.exists(QStringLiteral("schema.sql")) || scripts.isEmpty())
        return fail(QStringLiteral("%1 lacks schema.sql or the type and configuration rows").arg(sourceFolder));
    scripts.prepend(QStringLiteral("schema.sql"));

    const QString temporary = file + QStringLiteral(".building");
    removeWithJournal(temporary);
    SqliteClass* store = &m_store;
    const QString key = keyed ? ConfigFile::value(QStringLiteral("Data/DBKey")) : QString();
    QString why;
    if (store->openDB(temporary, key, 1, &why) != 1)
        return fail(why);
    bool ok = runScripts(sourceFolder, scripts);
    // Created even if the scripts failed, because its count is needed for the message at the end.
    // The test of ok below keeps it from filling a half-built bank.
    LargeBankGenerator generator(m_store, questions);
    if (ok && !generator.fill())
        ok = fail(generator.errorText());
    store->closeDB();
    if (!ok) {
        removeWithJournal(temporary);
        return false;
    }
    if (!replaceFile(temporary, file))
        return false;
    m_out << "generated " << generator.questionsWritten() << " questions: " << file << '\n';
    return true;
}

bool BankTool::encipher(const QString& in, const QString& out)
{
    return recipher(in, out, true);
}

bool BankTool::decipher(const QString& in, const QString& out)
{
    return recipher(in, out, false);
}

// Copies the input to a temporary beside the target and opens that copy, so the input itself is
// never changed. Here keyed describes the input as it is now. On success the store is left open
// and temporary holds the name; the caller closes the one and moves or deletes the other.
bool BankTool::openWorkingCopy(const QString& in, const QString& target, bool keyed, QString& temporary)
{
    if (!checkInput(in, keyed))
        return false;
    temporary = target + QStringLiteral(".building");
    removeWithJournal(temporary);
    QFile source(in);
    if (!source.copy(temporary))
        return fail(QStringLiteral("cannot copy %1: %2").arg(in, source.errorString()));
    if (!openExisting(temporary, keyed, in)) {
        removeWithJournal(temporary);
        return false;
    }
    return true;
}

// Serves both directions. The input must be in the opposite state to the one wanted, hence
// !toKeyed when opening, and an empty key passed to rekeyDB removes the encipherment.
bool BankTool::recipher(const QString& in, const QString& out, bool toKeyed)
{
    if (!requireKey())
        return false;
    QString temporary;
    if (!openWorkingCopy(in, out, !toKeyed, temporary))
        return false;
    SqliteClass* store = &m_store;
    QString why;
    const bool rekeyed = store->rekeyDB(toKeyed ? ConfigFile::value(QStringLiteral("Data/DBKey")) : QString(), &why);
    store->closeDB();
    // The result is opened again in its new state before it may replace anything. If rekeyDB
    // itself failed, the reopening is skipped.
    if (!rekeyed || !openExisting(temporary, toKeyed, out)) {
        removeWithJournal(temporary);
        // When the rekeying worked, it was openExisting that failed, and it has already printed
        // its message; a second one would only repeat it.
        if (rekeyed)
            return false;
        return fail((toKeyed ? QStringLiteral("enciphering %1 failed: %2") : QStringLiteral("deciphering %1 failed: %2"))
                        .arg(in, why));
    }
    // The successful check left the store open, and it must let go of the file before the move.
    store->closeDB();
    return replaceFile(temporary, out);
}

bool BankTool::rekey(const QString& file, const QString& newConfig)
{
    if (!requireKey())
        return false;
    // The key always comes from the current folder, so this method switches between two folders:
    // home for the old key and newHome for the new one.
    const QString home = QDir::currentPath();
    if (!useConfig(newConfig))
        return false;
    const QString newKey = ConfigFile::value(QStringLiteral("Data/DBKey"));
    const QString newHome = QDir::currentPath();
    // Back to the old configuration, since openWorkingCopy below has to read the file with the old
    // key.
    QDir::setCurrent(home);
    if (newKey.isEmpty())
        return fail(QStringLiteral("%1 has no [Data] DBKey").arg(newConfig));

    // A link is followed: the bank it points to is rekeyed and the link
    // stays a link.
    const QFileInfo info(file);
    // Renaming onto a link would replace the link itself, so the real path is used. A link to
    // nothing keeps its own name and is then refused by the input check.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : file;
    QString temporary;
    if (!openWorkingCopy(target, target, true, temporary))
        return false;
    SqliteClass* store = &m_store;
    QString why;
    const bool rekeyed = store->rekeyDB(newKey, &why);
    store->closeDB();
    // Check the result under the new key before it replaces the file.
    QDir::setCurrent(newHome);
    // openExisting reads the key from the current folder, which is why newHome was entered first.
    // The message shows the name the user gave, not that of the temporary.
    const bool readable = rekeyed && openExisting(temporary, true, file);
    store->closeDB();
    // Restored before the result is judged, so success and failure both leave the tool in the
    // folder it started from.
    QDir::setCurrent(home);
    if (!readable) {
        removeWithJournal(temporary);
        return rekeyed ? false : fail(QStringLiteral("rekeying %1 failed: %2").arg(file, why));
    }
    return replaceFile(temporary, target);
}

// Runs directly on the named file, without a working copy, so a statement that changes data
// changes the bank itself. Rows are printed separated by tabs under a line of column names.
bool BankTool::runStatement(const QString& file, const QString& statement, bool plain)
{
    if (!plain && !requireKey())
        return false;
    if (!openExisting(file, !plain))
        return false;
    SqliteClass* store = &m_store;
    bool ok = true;
    {
        // The surrounding block destroys the query before closeDB, so no open statement holds the
        // database.
        QSqlQuery query(store->database());
        // Rows are read once from first to last, so Qt need not keep earlier ones in memory for a
        // large result.
        query.setForwardOnly(true);
        if (!query.exec(statement)) {
            ok = fail(query.lastError().text());
        } else if (query.isSelect()) {
            // The column names are available before the first row is fetched, so a result without
            // rows still prints its header.
            const QSqlRecord record = query.record();
            QStringList header;
            for (int i = 0; i < record.count(); ++i)
                header << record.fieldName(i);
            m_out << header.join(QLatin1Char('\t')) << '\n';
            while (query.next()) {
                QStringList row;
                // Null is printed as the word NULL, because toString would make it look the same
                // as an empty text.
                for (int i = 0; i < record.count(); ++i)
                    row << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
                m_out << row.join(QLatin1Char('\t')) << '\n';
            }
        } else {
            m_out << "rows affected: " << query.numRowsAffected() << '\n';
        }
    }
    store->closeDB();
    m_out.flush();
    return ok;
}
