/*
 * Turns the questions of an open bank into CSV rows that the import can read back. read() loads
 * the questions in display order with their group and category names, attaches their options
 * through an index by question number, then walks the rows once, putting a head row before the
 * first question of a shared group and splitting a trailing picture off its text. csv() adds the
 * titles that match the kind and hands the rows to CsvWriter, so read() has to come first. A
 * failed read() leaves the row list empty.
 */
#include "QuestionExport.h"

#include "BankSchema.h"
#include "CsvWriter.h"
#include "StoreStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// The names the import takes for the bank's type ids.
QString typeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("A1型题");
    case 2: return QStringLiteral("A2型题");
    case 3: return QStringLiteral("A3型题");
    case 4: return QStringLiteral("A4型题");
    case 6: return QStringLiteral("X型题");
    case 7: return QStringLiteral("B1型题");
    case 10: return QStringLiteral("填空题");
    case 11: return QStringLiteral("判断题");
    case 12: return QStringLiteral("名词解释");
    case 14: return QStringLiteral("简答题");
    case 16: return QStringLiteral("病例分析题");
    // An empty name marks a type the import does not take; read() stops on it.
    default: return QString();
    }
}

// One question as the query returns it. For papers, section holds the level (H_type), chapter the
// paper's name, and subject is empty.
struct Row
{
    int number = 0;
    int group = 0;
    int type = 0;
    QString sharedStem;
    QString text;
    QString answer;
    QString explanation;
    QString section;
    QString chapter;
    QString subject;
    QStringList options;
};

} // namespace

bool QuestionExport::read(SqliteClass& store, const QString& pictureFolder, QString* why)
{
    m_rows.clear();
    m_pictures.clear();
    m_questions = 0;
    m_papers = 0;
    const bool papers = m_kind == QuestionImport::Papers;
    // The picture at the end of a text, as the import put it there.
    static const QRegularExpression trailing(QStringLiteral("\\[([^\\[\\]/\\\\]+)\\]$"));
    // Cuts a trailing [name] off the text and returns the name, provided it is a picture name and
    // the file is in the folder: "Look here.[x1.png]" becomes "Look here." and x1.png. Otherwise
    // the text keeps its brackets and the 图片 column stays empty.
    auto splitPicture = [&](QString& text) {
        const QRegularExpressionMatch m = trailing.match(text);
        const QString name = m.captured(1);
        if (!m.hasMatch() || !QuestionImport::isPictureName(name) || !QFileInfo(QDir(pictureFolder).filePath(name)).isFile())
            return QString();
        text.chop(m.capturedLength(0));
        // Two texts may name one picture; it is listed once.
        if (!m_pictures.contains(name))
            m_pictures << name;
        return name;
    };

    QList<Row> rows;
    // Question number to its index in rows, by which the options of the second query find their
    // question.
    QHash<int, int> rowOf;
    {
        // Each subject's chapters together, in the order the program
        // shows them; a paper's groups in the order of their ids, as the
        // paper shows them, and only the papers the list shows.
        StoreStatement st(store, papers ? QStringLiteral(
            "select q.queId, l.cateListId, l.queTypeId, l.publicQueText, q.queText, q.answer, q.prompt, "
            "ifnull(p.H_type, ''), p.cateName, '' from ytQue q join ytCateList l on l.cateListId = q.cateListId "
            "join ytCate p on p.cateId = l.cateId "
            "where ifnull(q.IsDel, '0') != ? and p.faId = 0 "
            "order by p.ord, p.cateId, l.cateListId, q.ord, q.queId") : QStringLiteral(
            "select q.queId, l.cateListId, l.queTypeId, l.publicQueText, q.queText, q.answer, q.prompt, s.cateName, "
            "c.cateName, ifnull(t.cateName, '') from tQue q join tCateList l on l.cateListId = q.cateListId "
            "left join tCate s on s.cateId = l.cateId left join tCate c on c.cateId = s.faId "
            "left join tCate t on t.cateId = c.faId "
            "where ifnull(q.IsDel, '0') != ? "
            "order by t.ord, t.cateId, c.ord, c.cateId, s.ord, s.cateId, l.ord, l.cateListId, q.ord, q.queId"),
                          {BankSchema::kDeleted});
        if (!st.exec())
            return (*why = st.errorText(), false);
        while (st.next()) {
            Row r;
            r.number = st.toInt(0);
            r.group = st.toInt(1);
            r.type = st.toInt(2);
            r.sharedStem = st.text(3);
            r.text = st.text(4);
            r.answer = st.text(5);
            r.explanation = st.text(6);
            r.section = st.text(7);
            r.chapter = st.text(8);
            r.subject = st.text(9);
            // One unknown type refuses the whole export, so no question is dropped unnoticed.
            if (typeName(r.type).isEmpty())
                return (*why = QStringLiteral("question %1 is of type %2, which the import does not take").arg(r.number).arg(r.type),
                        false);
            rowOf.insert(r.number, rows.size());
            rows << r;
        }
    }
    {
        // Sorted by option name within a question, so that the place in the list gives the column:
        // A first, then B.
        StoreStatement st(store, papers ? QStringLiteral("select queId, optText from ytQueOpt order by queId, optName, optId")
                                        : QStringLiteral("select queId, optText from tQueOpt order by queId, optName, optId"));
        if (!st.exec())
            return (*why = st.errorText(), false);
        while (st.next()) {
            const auto at = rowOf.constFind(st.toInt(0));
            // Options of questions left out above, such as deleted ones, have no row here and are
            // passed over.
            if (at != rowOf.constEnd())
                rows[at.value()].options << st.text(1);
        }
    }

    QHash<int, int> groupKeys;   // group id -> its number within its type
    QHash<int, int> keysGiven;   // type -> groups numbered so far
    QStringList papersSeen;
    for (const Row& r : qAsConst(rows)) {
        if (papers && !papersSeen.contains(r.chapter))
            papersSeen << r.chapter;
        QStringList fields{r.chapter, r.section, typeName(r.type)};
        QString key;
        if (QuestionImport::isGroupType(r.type)) {
            if (!groupKeys.contains(r.group)) {
                // The group's head: its shared stem, or the B1 options.
                groupKeys.insert(r.group, ++keysGiven[r.type]);
                // Keys are made anew and counted per type over the whole file: two A3 groups and a
                // B1 group get A3-1, A3-2 and B1-1. The type in front keeps the keys of different
                // types apart, as the import looks a group up by its key alone.
                key = QStringLiteral("%1-%2").arg(typeName(r.type).left(2)).arg(groupKeys.value(r.group));
                QString stem = r.sharedStem;
                const QString picture = splitPicture(stem);
                QStringList head = fields;
                head << stem;
                for (int o = 0; o < 8; ++o)
                    head << (r.type == BankSchema::TypeB1 ? r.options.value(o) : QString());
                // Answer and number stay empty: the import refuses a head that has either.
                head << QString() << QString() << key << picture << QString();
                if (!papers)
                    head << r.subject;
                m_rows << head;
            }
            key = QStringLiteral("%1-%2").arg(typeName(r.type).left(2)).arg(groupKeys.value(r.group));
        }
        QString text = r.text;
        const QString picture = splitPicture(text);
        fields << text;
        // A B1 question takes its group's options.
        const bool ownOptions = r.type != BankSchema::TypeB1;
        // value() gives an empty text past the last option, so the row keeps its eight option
        // columns.
        for (int o = 0; o < 8; ++o)
            fields << (ownOptions ? r.options.value(o) : QString());
        fields << r.answer << r.explanation << key << picture << QString::number(r.number);
        if (!papers)
            fields << r.subject;
        m_rows << fields;
        ++m_questions;
    }
    m_papers = papersSeen.size();
    return true;
}

QByteArray QuestionExport::csv() const
{
    // The titles must match the order in which read() fills a row: 17 columns for papers, 18 with
    // 科目 for questions.
    const QString titles = m_kind == QuestionImport::Papers
        ? QStringLiteral("试卷,级别,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片,题号")
        : QStringLiteral("章,节,题型,题干,A,B,C,D,E,F,G,H,答案,解析,组号,图片,题号,科目");
    return CsvWriter::document(QList<QStringList>{titles.split(QLatin1Char(','))} + m_rows);
}
