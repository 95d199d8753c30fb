// The import of a question CSV (docs/import.md).
#include "BankTool.h"

#include "BankQuestions.h"

#include "ConfigFile.h"
#include "CsvParser.h"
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


bool BankTool::importCsv(const QString& csv, const QString& file, const QString& subject, const QString& code,
                         const QString& numbersFrom)
{
    if (!requireKey())
        return false;
    const QString edition = code.isEmpty() ? QStringLiteral("IMPORT") : code;
    // The code goes into update and repair requests as it stands.
    static const QRegularExpression codeShape(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    if (!codeShape.match(edition).hasMatch())
        return fail(QStringLiteral("--code takes 1 to 32 letters, digits, '-' or '_'"));
    const QFileInfo info(csv);
    if (!info.isFile())
        return fail(QStringLiteral("%1: %2").arg(csv, info.exists() ? QStringLiteral("not a regular file")
                                                                     : QStringLiteral("does not exist")));
    QFile in(csv);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(csv, in.errorString()));
    const QByteArray bytes = in.readAll();
    in.close();

    CsvParser parser;
    QuestionImport questions;
    const QDir pictureFolder = info.absoluteDir();
    const bool parsed = parser.parse(bytes);
    // The rows before a broken line are checked too: every bad row is
    // named in one run.
    const bool good = questions.read(
                          parser.records(),
                          [&](const QString& name) { return QFileInfo(pictureFolder.filePath(name)).isFile(); }, parsed)
                      && parsed;
    if (!good) {
        QList<CsvParser::Problem> problems = questions.problems() + parser.problems();
        std::stable_sort(problems.begin(), problems.end(),
                         [](const CsvParser::Problem& a, const CsvParser::Problem& b) { return a.line < b.line; });
        for (const CsvParser::Problem& problem : qAsConst(problems))
            m_err << "line " << problem.line << ": " << problem.reason << '\n';
        m_err << "banktool: " << csv << ": nothing written\n";
        m_err.flush();
        return false;
    }

    // The numbers: kept from the published bank, or given by the file, and
    // new ones above every number given before.
    BankQuestions published;
    if (!numbersFrom.isEmpty()) {
        QString why;
        if (!checkInput(numbersFrom, true))
            return false;
        if (!BankQuestions::read(numbersFrom, ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8(), published, &why))
            return fail(QStringLiteral("cannot read the questions of %1: %2").arg(numbersFrom, why));
    }
    BankQuestions fresh;
    fresh.questions = questions.numbering();
    QStringList numberProblems;
    if (!QuestionNumbers::carry(published, fresh, &numberProblems)) {
        for (const QString& problem : qAsConst(numberProblems))
            m_err << problem << '\n';
        m_err << "banktool: " << csv << ": nothing written\n";
        m_err.flush();
        return false;
    }
    QList<int> numbers;
    for (const BankQuestions::Question& q : qAsConst(fresh.questions))
        numbers << q.number;

    const QString title = subject.trimmed().isEmpty() ? info.completeBaseName() : subject.trimmed();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return fail(QStringLiteral("cannot create %1").arg(QFileInfo(file).absolutePath()));
    const QString temporary = file + QStringLiteral(".building");
    removeWithJournal(temporary);
    SqliteClass* store = &m_store;
    QString why;
    if (store->openDB(temporary, ConfigFile::value(QStringLiteral("Data/DBKey")), 1, &why) != 1)
        return fail(why);
    bool ok = runScripts(defaultSourceFolder(), {QStringLiteral("schema.sql"), QStringLiteral("01-config.sql")});
    if (ok) {
        ok = RecordedStatement(m_store, why, QStringLiteral("update sysConfig set value = ?, memo = ? where key = 'sysTypeISN'"),
                            {QStringLiteral("K%1K").arg(edition), title})
                 .exec()
             && RecordedStatement(m_store, why, QStringLiteral("update sysConfig set value = ? where key = 'sysKeMu'"), {edition}).exec()
             && questions.write(m_store, title, numbers, fresh.top, fresh.base, &why);
        if (!ok)
            fail(why);
    }
    store->closeDB();
    if (!ok) {
        removeWithJournal(temporary);
        return false;
    }
    if (!checkBuilt(temporary))
        return false;
    if (!copyPictures(pictureFolder.path(), questions.pictures(), QFileInfo(file).absolutePath())
        || !replaceFile(temporary, file)) {
        removeWithJournal(temporary);
        return false;
    }
    m_out << "imported " << questions.questionCount() << " questions: " << file << '\n';
    if (!numbersFrom.isEmpty()) {
        const QuestionNumbers::Changes changes = QuestionNumbers::compare(published, fresh);
        auto listed = [](const QList<int>& numbers) {
            return numbers.isEmpty() ? QString()
                                     : QStringLiteral(" (%1)").arg(QuestionNumbers::runs(numbers, QStringLiteral(", "),
                                                                                          QStringLiteral(", ...")));
        };
        m_out << "numbers kept from " << numbersFrom << ": " << changes.kept << " unchanged, " << changes.changed.size()
              << " changed" << listed(changes.changed) << ", " << changes.added.size() << " new" << listed(changes.added)
              << ", " << changes.removed.size() << " removed" << listed(changes.removed) << '\n';
        // An edited question is taken as removed and new: its records would
        // stay with the removed number.
        for (const QuestionNumbers::NearPair& near : QuestionNumbers::nearlySame(published, fresh, changes)) {
            m_out << QStringLiteral("warning: new question %1 (line %2) is nearly the same as removed question %3: if it "
                                    "is that question corrected, its students' answers, notes and favourites stay hidden "
                                    "under %3; give line %2 the number %3 in a 题号 column (banktool export writes the "
                                    "published bank with one) and import again\n")
                         .arg(near.added)
                         .arg(near.line)
                         .arg(near.removed);
        }
    }
    if (ShippedBankKey::isShipped(ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8())) {
        m_err << "banktool: warning: the bank key ([Data] DBKey) is the one every copy of the program ships with, "
                 "so any copy opens this bank; docs/school.md says how a school uses a key of its own\n";
        m_err.flush();
    }
    return true;
}
