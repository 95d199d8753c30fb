#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "QuestionImport.h"

class SqliteClass;

// The questions of the open bank as the import's CSV (docs/import.md), with
// the 题号 and 科目 columns: a school edits the published bank in its
// spreadsheet and imports it again, each question keeping its number and
// subject. The predicted papers go the same way into a CSV of their own. A
// picture the import put at the end of a text goes back to the 图片 column
// when `pictureFolder` holds it.
class QuestionExport
{
public:
    explicit QuestionExport(QuestionImport::Kind kind = QuestionImport::Questions) : m_kind(kind) {}

    // False with `why` when a question cannot be written so that the import
    // takes it back (a type the import does not know).
    bool read(SqliteClass& store, const QString& pictureFolder, QString* why);

    // UTF-8 with a byte order mark, so that a spreadsheet opens it as such.
    QByteArray csv() const;
    // The pictures the 图片 column names, found in `pictureFolder`.
    const QStringList& pictures() const { return m_pictures; }
    int questionCount() const { return m_questions; }
    // The papers written (Papers).
    int paperCount() const { return m_papers; }

private:
    QuestionImport::Kind m_kind;
    int m_papers = 0;
    QList<QStringList> m_rows;
    QStringList m_pictures;
    int m_questions = 0;
};
