// The import of a question CSV (docs/import.md).
#include "BankTool.h"

#include "BankQuestions.h"

#include "ConfigFile.h"
#include "CsvParser.h"
#include "OutlineTable.h"
#include "QuestionImport.h"
#include "QuestionNumbers.h"
#include "ShippedBankKey.h"
#include "SqliteClass.h"
#include "RecordedStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// The problems of a file in line order, each as "line N: reason" after
// `prefix` (the name of a file beside the question CSV).
void tellProblems(QTextStream& err, QList<CsvParser::Problem> problems, const QString& prefix = QString())
{
    // Callers append the parser's problems after the reader's, so the joined list is not in line
    // order. The stable sort keeps two problems of one line in the order they were joined, the
    // reader's first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CsvParser::Problem& a, const CsvParser::Problem& b) { return a.line < b.line; });
    for (const CsvParser::Problem& problem : qAsConst(problems))
        err << prefix << "line " << problem.line << ": " << problem.reason << '\n';
}

bool readWholeFile(const QString& path, QByteArray* bytes, QString* why)
{
    QFile in(path);
    // The comma expression fills *why and then yields false. *bytes keeps its old content when the
    // file cannot be opened.
    if (!in.open(QIODevice::ReadOnly))
        return (*why = QStringLiteral("cannot read %1: %2").arg(path, in.errorString()), false);
    *bytes = in.readAll();
    return true;
}

} // namespace

// Works in three stages: read and check the CSV and the files beside it, settle the question
// numbers, then build the bank in a temporary file that takes the place of `file` at the end. The
// first two stages only read, so a refusal there leaves the disk as it was. From the build on,
// pictures may already have been copied when a later step fails, but `file` itself is not replaced
// before the last step.
bool BankTool::importCsv(const QString& csv, const QString& file, const QString& subject, const QString& code,
                         const QString& numbersFrom, bool asNew)
{
    if (!requireKey())
        return false;
    // An empty code becomes IMPORT and passes the same shape check as a given one.
    const QString edition = code.isEmpty() ? QStringLiteral("IMPORT") : code;
    // The code goes into update and repair requests as it stands.
    static const QRegularExpression codeShape(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    if (!codeShape.match(edition).hasMatch())
        return fail(QStringLiteral("--code takes 1 to 32 letters, digits, '-' or '_'"));
    const QFileInfo info(csv);
    if (!info.isFile())
        return fail(QStringLiteral("%1: %2").arg(csv, info.exists() ? QStringLiteral("not a regular file")
                                                                     : QStringLiteral("does not exist")));
    QByteArray bytes;
    QString unread;
    if (!readWholeFile(csv, &bytes, &unread))
        return fail(unread);

    const QDir pictureFolder = info.absoluteDir();
    // Names are resolved against the CSV's folder, and a folder of that name does not count as a
    // picture. The papers file is checked with the same test.
    const auto pictureExists = [&](const QString& name) { return QFileInfo(pictureFolder.filePath(name)).isFile(); };
    CsvParser parser;
    QuestionImport questions;
    const bool parsed = parser.parse(bytes);
    // The rows before a broken line are checked too: every bad row is
    // named in one run.
    bool good = questions.read(parser.records(), pictureExists, parsed) && parsed;
    if (!good)
        tellProblems(m_err, questions.problems() + parser.problems());

    // The exam outline and the predicted papers, from the files an export
    // writes beside the CSV.
    const QString outlineCsv = sideFile(csv, QStringLiteral("outline"));
    const QString papersCsv = sideFile(csv, QStringLiteral("papers"));
    // Both files are optional. These flags decide later whether a part is read, numbered, written
    // and reported, so a missing file is no error.
    const bool withOutline = QFileInfo(outlineCsv).isFile();
    const bool withPapers = QFileInfo(papersCsv).isFile();
    OutlineTable outline;
    QuestionImport papers(QuestionImport::Papers);
    if (withOutline) {
        CsvParser side;
        if (!readWholeFile(outlineCsv, &bytes, &unread))
            return fail(unread);
        const bool sideParsed = side.parse(bytes);
        if (!outline.readCsv(side.records()) || !sideParsed) {
            tellProblems(m_err, outline.problems() + side.problems(), QFileInfo(outlineCsv).fileName() + QLatin1Char(' '));
            // Noted instead of returning, so that the papers file is still checked and one run
            // names the problems of all three files. Only a file that cannot be read ends the run
            // at once.
            good = false;
        }
    }
    if (withPapers) {
        CsvParser side;
        if (!readWholeFile(papersCsv, &bytes, &unread))
            return fail(unread);
        const bool sideParsed = side.parse(bytes);
        if (!papers.read(side.records(), pictureExists, sideParsed) || !sideParsed) {
            tellProblems(m_err, papers.problems() + side.problems(), QFileInfo(papersCsv).fileName() + QLatin1Char(' '));
            good = false;
        }
    }
    if (!good) {
        m_err << "banktool: " << csv << ": nothing written\n";
        m_err.flush();
        return false;
    }

    // The numbers: kept from the published bank, or given by the file, and
    // new ones above every number given before.
    BankQuestions published, publishedPapers;
    // Without a published bank both lists stay empty, and carry() below still runs to settle the
    // numbers.
    if (!numbersFrom.isEmpty()) {
        QString why;
        if (!checkInput(numbersFrom, true))
            return false;
        const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
        // The published papers are read only when there are new ones to number against them.
        if (!BankQuestions::read(numbersFrom, key, published, &why)
            || (withPapers && !BankQuestions::read(numbersFrom, key, publishedPapers, &why, BankQuestions::Papers)))
            return fail(QStringLiteral("cannot read the questions of %1: %2").arg(numbersFrom, why));
    }
    BankQuestions fresh, freshPapers;
    fresh.questions = questions.numbering();
    freshPapers.questions = papers.numbering();
    QStringList numberProblems, paperProblems;
    // Both carry() calls run before either result is tested, so number problems of the questions
    // and of the papers come out together.
    const bool numbered = QuestionNumbers::carry(published, fresh, &numberProblems);
    // The papers' questions keep their numbers too: the repair keeps a
    // student's answers to them by number.
    const bool papersNumbered = !withPapers || QuestionNumbers::carry(publishedPapers, freshPapers, &paperProblems);
    if (!numbered || !papersNumbered) {
        for (const QString& problem : qAsConst(numberProblems))
            m_err << problem << '\n';
        for (const QString& problem : qAsConst(paperProblems))
            m_err << QFileInfo(papersCsv).fileName() << ' ' << problem << '\n';
        m_err << "banktool: " << csv << ": nothing written\n";
        m_err.flush();
        return false;
    }
    // write() and writePapers() get the numbers as bare lists, in the order of the fresh
    // questions. Keep that order, or numbers would land on other questions.
    QList<int> numbers, paperNumbers;
    for (const BankQuestions::Question& q : qAsConst(fresh.questions))
        numbers << q.number;
    for (const BankQuestions::Question& q : qAsConst(freshPapers.questions))
        paperNumbers << q.number;

    // An edited question taken as removed and new: its students' answers,
    // notes and favourites would stay hidden under the removed number.
    QuestionNumbers::Changes changes;
    QList<QuestionNumbers::NearPair> nearPairs;
    // Without a published bank nothing can count as removed, so there are no near pairs and no
    // refusal. The papers' questions are not compared.
    if (!numbersFrom.isEmpty()) {
        changes = QuestionNumbers::compare(published, fresh);
        nearPairs = QuestionNumbers::nearlySame(published, fresh, changes);
    }
    if (!nearPairs.isEmpty() && !asNew) {
        for (const QuestionNumbers::NearPair& near : qAsConst(nearPairs)) {
            m_err << QStringLiteral("错误：第 %1 行的新题（第 %2 题）与删除的第 %3 题几乎相同：若是改正了同一道题，学生在第 %3 题上的"
                                    "答题记录、笔记和收藏会随之隐藏。请在题号列中给第 %1 行填上 %3 后重新导入（banktool export "
                                    "导出的已发布题库带题号列）；若确是另一道新题，加 --as-new 导入\n")
                         .arg(near.line)
                         .arg(near.added)
                         .arg(near.removed);
        }
        m_err << "banktool: " << csv << ": nothing written\n";
        m_err.flush();
        return false;
    }

    // completeBaseName() drops only the last suffix: anatomy.v2.csv gives the title "anatomy.v2".
    // The title goes into the memo of sysTypeISN, which exportCsv() reads back and shows for
    // --subject.
    const QString title = subject.trimmed().isEmpty() ? info.completeBaseName() : subject.trimmed();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return fail(QStringLiteral("cannot create %1").arg(QFileInfo(file).absolutePath()));
    const QString temporary = file + QStringLiteral(".building");
    // A leftover of an interrupted run must go, journal included: the scripts need an empty
    // database, and SQLite could roll an old journal into the new file.
    removeWithJournal(temporary);
    SqliteClass* store = &m_store;
    QString why;
    if (store->openDB(temporary, ConfigFile::value(QStringLiteral("Data/DBKey")), 1, &why) != 1)
        return fail(why);
    // The order matters: the schema makes the tables that the second script fills. The updates
    // below change only rows already there, so the sysTypeISN and sysKeMu rows must exist by then.
    bool ok = runScripts(defaultSourceFolder(), {QStringLiteral("schema.sql"), QStringLiteral("01-config.sql")});
    if (ok) {
        // The chain stops at the first failure, and `why` then holds the reason for fail(). Code
        // IMPORT is stored as KIMPORTK under sysTypeISN and as plain IMPORT under sysKeMu.
        ok = RecordedStatement(m_store, why, QStringLiteral("update sysConfig set value = ?, memo = ? where key = 'sysTypeISN'"),
                            {QStringLiteral("K%1K").arg(edition), title})
                 .exec()
             && RecordedStatement(m_store, why, QStringLiteral("update sysConfig set value = ? where key = 'sysKeMu'"), {edition}).exec()
             && questions.write(m_store, title, numbers, fresh.top, fresh.base, numbersFrom.isEmpty() ? 0 : published.top, &why)
             && (!withPapers || papers.writePapers(m_store, paperNumbers, &why))
             && (!withOutline || outline.write(m_store, &why));
        if (!ok)
            fail(why);
    }
    // Closed on success and failure alike, before the file is checked, removed or moved; an open
    // database file cannot be renamed or deleted on every platform.
    store->closeDB();
    if (!ok) {
        removeWithJournal(temporary);
        return false;
    }
    if (!checkBuilt(temporary))
        return false;
    QStringList pictures = questions.pictures();
    // A picture named by both a question and a paper is copied once.
    for (const QString& name : papers.pictures()) {
        if (!pictures.contains(name))
            pictures << name;
    }
    // Pictures go first: if one cannot be copied, || skips replaceFile() and a bank already at
    // `file` stays in place. The new bank thus does not appear before its pictures.
    if (!copyPictures(pictureFolder.path(), pictures, QFileInfo(file).absolutePath())
        || !replaceFile(temporary, file)) {
        removeWithJournal(temporary);
        return false;
    }
    m_out << "imported " << questions.questionCount() << " questions: " << file << '\n';
    if (withOutline)
        m_out << "exam outline: " << outline.size() << " entries from " << outlineCsv << '\n';
    if (withPapers)
        m_out << "predicted papers: " << papers.chapters().size() << " papers, " << papers.questionCount()
              << " questions from " << papersCsv << '\n';
    if (!numbersFrom.isEmpty()) {
        // An empty list adds nothing, so no removals print as "0 removed" without brackets.
        auto listed = [](const QList<int>& numbers) {
            return numbers.isEmpty() ? QString()
                                     : QStringLiteral(" (%1)").arg(QuestionNumbers::runs(numbers, QStringLiteral(", "),
                                                                                          QStringLiteral(", ...")));
        };
        m_out << "numbers kept from " << numbersFrom << ": " << changes.kept << " unchanged, " << changes.changed.size()
              << " changed" << listed(changes.changed) << ", " << changes.added.size() << " new" << listed(changes.added)
              << ", " << changes.removed.size() << " removed" << listed(changes.removed) << '\n';
        // Pairs get this far only with `asNew`, since the check above has returned otherwise. They
        // are listed again so the user sees which questions were taken as new.
        for (const QuestionNumbers::NearPair& near : qAsConst(nearPairs)) {
            m_out << QStringLiteral("第 %1 行的新题（第 %2 题）与删除的第 %3 题几乎相同，按 --as-new 作为新题导入\n")
                         .arg(near.line)
                         .arg(near.added)
                         .arg(near.removed);
        }
    }
    // Only a warning: the bank is already in place and the import still returns true.
    if (ShippedBankKey::isShipped(ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8())) {
        m_err << "banktool: warning: the bank key ([Data] DBKey) is the one every copy of the program ships with, "
                 "so any copy opens this bank; docs/school.md says how a school uses a key of its own\n";
        m_err.flush();
    }
    return true;
}
