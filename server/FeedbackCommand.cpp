/*
 * Lists stored feedback, or reports of faulty questions, as indented JSON or as plain text. The
 * run function parses the words, loads the entries and, for reports, the published subjects that
 * turn a bank's edition and identifier into a code. Both forms of output are built from the same
 * object per entry, so the phone number is masked in either. The result is 0 when listed, 1 when
 * the entries cannot be loaded and 2 when the words are not understood.
 */
#include "FeedbackCommand.h"

#include "ListOptions.h"
#include "RequestFields.h"
#include "ServerContext.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kFeedbackUsage[] = "用法：kestrova-server feedback list|reports list [--since 日期] [--json]";

// The program sends its bank's edition (sysTypeGoods, one letter such as
// "Y") and identifier (sysTypeISN), not the subject code: the code is that
// of the published subject whose bank has both.
QString publishedCode(const QList<PublishedSubject>& subjects, const QString& goods, const QString& isn)
{
    // All subjects are tried with `earlier` false before any with true, so such a match wins even
    // over a subject that stands before it in the list.
    for (const bool earlier : {false, true}) {
        for (const PublishedSubject& s : subjects) {
            if (s.isNamed(goods, isn, earlier))
                return s.code;
        }
    }
    return QString();
}

QJsonObject entryObject(const StoredFeedback& f, bool report, const QList<PublishedSubject>& subjects)
{
    // A detail that is not a JSON object parses to an empty one: its fields then read as empty
    // strings and the entry is still listed.
    const QJsonObject detail = QJsonDocument::fromJson(f.detail.toUtf8()).object();
    const QDateTime received = QDateTime::fromString(f.receivedAt, Qt::ISODateWithMs);
    // A time that does not parse is passed on as stored rather than lost.
    QJsonObject o{{QStringLiteral("time"), received.isValid() ? received.toString(Qt::ISODate) : f.receivedAt},
                  {QStringLiteral("text"), f.content}};
    const QString phone = detail.value(QLatin1String(RequestFields::kUserTel)).toString();
    if (!phone.isEmpty())
        o.insert(QStringLiteral("phone"), FeedbackCommand::maskPhone(phone));
    if (report) {
        // The bank names its subject in the memo of sysTypeISN (the title).
        o.insert(QStringLiteral("subject"), detail.value(QLatin1String(RequestFields::kTitle)).toString());
        o.insert(QStringLiteral("subjectCode"),
                 publishedCode(subjects, detail.value(QLatin1String(RequestFields::kEditionCode)).toString(),
                               detail.value(QLatin1String(RequestFields::kEditionId)).toString()));
        o.insert(QStringLiteral("questionId"), detail.value(QLatin1String(RequestFields::kQuestionId)).toString());
        o.insert(QStringLiteral("question"), detail.value(QLatin1String(RequestFields::kQuestionText)).toString());
        o.insert(QStringLiteral("reportKind"), detail.value(QLatin1String(RequestFields::kReportKind)).toString());
    }
    return o;
}

void printText(const QJsonObject& o, bool report, QTextStream& out)
{
    using FeedbackCommand::printable;
    // UTC is quoted in the format, so it is literal text and the hour is not converted. An
    // unreadable time formats to an empty string, and the raw value is printed below instead.
    QString head = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate)
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
    if (head.isEmpty())
        head = printable(o.value(QStringLiteral("time")).toString(), false);
    if (report) {
        const QString subject = o.value(QStringLiteral("subject")).toString();
        const QString code = o.value(QStringLiteral("subjectCode")).toString();
        head += QStringLiteral("  科目：") + printable(subject.isEmpty() ? QStringLiteral("—") : subject, false);
        if (!code.isEmpty())
            head += QStringLiteral("（") + printable(code, false) + QStringLiteral("）");
        head += QStringLiteral("  题号：") + printable(o.value(QStringLiteral("questionId")).toString(), false);
    }
    if (o.contains(QStringLiteral("phone")))
        head += QStringLiteral("  手机：") + printable(o.value(QStringLiteral("phone")).toString(), false);
    out << head << Qt::endl;
    if (report) {
        const QString question = o.value(QStringLiteral("question")).toString();
        if (!question.isEmpty())
            out << QStringLiteral("  题目：") << printable(question, false) << Qt::endl;
    }
    // Every line of the text indented, so one entry cannot pass for two.
    const QStringList lines = printable(o.value(QStringLiteral("text")).toString(), true).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        out << QStringLiteral("  | ") << line << Qt::endl;
}

} // namespace

namespace FeedbackCommand {

// Seven characters stay visible, so anything shorter than eight is starred whole; from eight up at
// least one is hidden. 12345678901 becomes 123****8901.
QString maskPhone(const QString& phone)
{
    const QString p = phone.trimmed();
    if (p.size() < 8)
        return QString(p.size(), QLatin1Char('*'));
    return p.left(3) + QString(p.size() - 7, QLatin1Char('*')) + p.right(4);
}

QString printable(const QString& text, bool keepLines)
{
    QString out;
    out.reserve(text.size());
    // Joined first, or the carriage return of each pair would count as a control character below
    // and show as a replacement mark. Without keepLines, "a\r\nb" comes out as "a b".
    const QString unified = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar c : unified) {
        if (c == QLatin1Char('\n'))
            out += keepLines ? c : QLatin1Char(' ');
        else if (c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += QChar(0xFFFD);
        else
            out += c;
    }
    return out;
}

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err)
{
    ListOptions options;
    QString error;
    if (!options.parse(words, &error)) {
        err << (error.isEmpty() ? QString::fromUtf8(kFeedbackUsage) : QStringLiteral("错误：") + error) << Qt::endl;
        return 2;
    }
    // Read only after parse has accepted the words, since first() needs a list that is not empty.
    const bool report = words.first() == QLatin1String("reports");
    QList<StoredFeedback> entries;
    if (context.storage->feedbackEntries(report ? QStringLiteral("error") : QStringLiteral("feedback"), options.since, entries)
        != Storage::Done) {
        err << QStringLiteral("错误：数据库暂时不可用") << Qt::endl;
        return 1;
    }
    QList<PublishedSubject> subjects;
    if (report && context.storage->subjects(subjects) != Storage::Done)
        subjects.clear();   // the reports are still worth reading without codes
    // JSON does not go through printable: the text keeps its tabs and line breaks, which the
    // writer escapes. With no entries it is an empty array, without the message that the plain
    // form gives.
    if (options.json) {
        QJsonArray array;
        for (const StoredFeedback& f : qAsConst(entries))
            array.append(entryObject(f, report, subjects));
        out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        out.flush();
        return 0;
    }
    if (entries.isEmpty())
        out << (report ? QStringLiteral("没有纠错报告") : QStringLiteral("没有意见反馈")) << Qt::endl;
    for (const StoredFeedback& f : qAsConst(entries))
        printText(entryObject(f, report, subjects), report, out);
    return 0;
}

} // namespace FeedbackCommand
