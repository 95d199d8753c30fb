/*
 * Tells how many machines run each bank edition, from the install reports in storage. run() parses
 * the options, reads the reports and the published subjects, counts the distinct machines, and has
 * editionsOf() group the reports by goods and ISN. The editions and the unchanged report list then
 * go to printJson() or printText(), so both forms show the same figures. The reports stay in the
 * order storage gave them; the editions are sorted here.
 */
#include "InstallsCommand.h"

#include "FeedbackCommand.h"
#include "ListOptions.h"
#include "ServerContext.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

const char kInstallsUsage[] = "用法：kestrova-server installs list [--since 日期] [--json]";

struct Edition
{
    QString goods;
    QString isn;
    QString name;   // of the published subject with this bank, or empty
    QString code;
    QSet<QString> machines;
};

// The 'UTC' is literal text and nothing is converted, so a stored time must already be in UTC:
// 08:09:10.123Z is shown as 08:09 UTC. Text that does not parse is still shown, by way of
// printable().
QString shownTime(const QString& stored)
{
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")) : FeedbackCommand::printable(stored, false);
}

// Drops the milliseconds; text that does not parse goes out unchanged, as the JSON writer escapes
// it.
QString isoTime(const QString& stored)
{
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    return time.isValid() ? time.toString(Qt::ISODate) : stored;
}

// Most machines first; the same count in edition order.
QList<Edition> editionsOf(const QList<StoredInstall>& installs, const QList<PublishedSubject>& subjects)
{
    // The map keeps its keys sorted by goods, then ISN; values() below hands the editions over in
    // that order.
    QMap<QPair<QString, QString>, Edition> byEdition;
    for (const StoredInstall& i : installs) {
        Edition& e = byEdition[qMakePair(i.goods, i.isn)];
        e.goods = i.goods;
        e.isn = i.isn;
        e.machines.insert(i.machine);
    }
    for (Edition& e : byEdition) {
        // The first subject that matches wins. With none, name and code stay empty: the text line
        // leaves out its brackets, the JSON carries empty strings.
        for (const PublishedSubject& s : subjects) {
            if (s.isNamed(e.goods, e.isn)) {
                e.name = s.name;
                e.code = s.code;
                break;
            }
        }
    }
    QList<Edition> out = byEdition.values();
    // Stability is what keeps edition order among equals: editions A, B, C with 2, 5 and 2
    // machines come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Edition& a, const Edition& b) { return a.machines.size() > b.machines.size(); });
    return out;
}

void printJson(const QList<Edition>& editions, const QList<StoredInstall>& installs, int machines,
               const ListOptions& options, QTextStream& out)
{
    QJsonArray subjects;
    for (const Edition& e : editions) {
        subjects.append(QJsonObject{{QStringLiteral("goods"), e.goods},
                                    {QStringLiteral("isn"), e.isn},
                                    {QStringLiteral("name"), e.name},
                                    {QStringLiteral("code"), e.code},
                                    {QStringLiteral("machines"), e.machines.size()}});
    }
    QJsonArray seen;
    for (const StoredInstall& i : installs) {
        seen.append(QJsonObject{{QStringLiteral("machine"), InstallsCommand::shortMachine(i.machine)},
                                {QStringLiteral("goods"), i.goods},
                                {QStringLiteral("isn"), i.isn},
                                {QStringLiteral("type"), i.installType},
                                {QStringLiteral("dlsId"), i.dlsId},
                                {QStringLiteral("firstSeen"), isoTime(i.firstSeen)},
                                {QStringLiteral("lastSeen"), isoTime(i.lastSeen)}});
    }
    // With no reports this is still a whole object, with zero counts and empty arrays, so a reader
    // needs no special case.
    QJsonObject all{{QStringLiteral("machines"), machines},
                    {QStringLiteral("installs"), installs.size()},
                    {QStringLiteral("subjects"), subjects},
                    {QStringLiteral("seen"), seen}};
    if (!options.since.isEmpty())
        all.insert(QStringLiteral("since"), isoTime(options.since));
    out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
    out.flush();
}

void printText(const QList<Edition>& editions, const QList<StoredInstall>& installs, int machines,
               const ListOptions& options, QTextStream& out)
{
    using FeedbackCommand::printable;
    // Empty without a start date, so it can be put before the headings below either way.
    const QString since = options.since.isEmpty() ? QString() : QStringLiteral("自 %1 起").arg(shownTime(options.since));
    if (installs.isEmpty()) {
        out << (since.isEmpty() ? QStringLiteral("没有安装报告") : since + QStringLiteral("没有安装报告")) << Qt::endl;
        return;
    }
    out << since << QStringLiteral("各科目的机器数：") << Qt::endl;
    for (const Edition& e : editions) {
        // The count is padded to six columns. Goods and ISN go in together and last, so a percent
        // sign in either is not taken for a place marker.
        QString line = QStringLiteral("  %1  %2 / %3").arg(e.machines.size(), 6).arg(e.goods, e.isn);
        if (!e.name.isEmpty())
            line += QStringLiteral("  ") + printable(e.name, false) + QStringLiteral("（") + printable(e.code, false)
                  + QStringLiteral("）");
        out << line << Qt::endl;
    }
    out << QStringLiteral("合计：%1 台机器，%2 个科目安装").arg(machines).arg(installs.size()) << Qt::endl;
    out << since << QStringLiteral("报告过的机器（最近的在前）：") << Qt::endl;
    for (const StoredInstall& i : installs) {
        out << QStringLiteral("  %1  %2 / %3  首次 %4  最近 %5  type=%6 dlsId=%7")
                   .arg(InstallsCommand::shortMachine(i.machine), i.goods, i.isn, shownTime(i.firstSeen),
                        shownTime(i.lastSeen))
                   .arg(i.installType)
                   .arg(i.dlsId)
            << Qt::endl;
    }
}

} // namespace

namespace InstallsCommand {

// An id shorter than eight characters comes back whole.
QString shortMachine(const QString& machine)
{
    return machine.left(8);
}

// Returns 2 for bad arguments, 1 when the reports cannot be read, and 0 otherwise, even when there
// are none.
int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err)
{
    ListOptions options;
    QString error;
    if (!options.parse(words, &error)) {
        // A failed parse without an error text asks for the usage line.
        err << (error.isEmpty() ? QString::fromUtf8(kInstallsUsage) : QStringLiteral("错误：") + error) << Qt::endl;
        return 2;
    }
    QList<StoredInstall> installs;
    if (context.storage->installs(options.since, installs) != Storage::Done) {
        err << QStringLiteral("错误：数据库暂时不可用") << Qt::endl;
        return 1;
    }
    QList<PublishedSubject> subjects;
    if (context.storage->subjects(subjects) != Storage::Done)
        subjects.clear();   // the counts are still worth reading without names
    // Counted apart from the editions, whose sum would count a machine again for each edition it
    // has: one machine with two editions is 1 here and 2 installs.
    QSet<QString> machines;
    for (const StoredInstall& i : qAsConst(installs))
        machines.insert(i.machine);
    const QList<Edition> editions = editionsOf(installs, subjects);
    if (options.json)
        printJson(editions, installs, machines.size(), options, out);
    else
        printText(editions, installs, machines.size(), options, out);
    return 0;
}

} // namespace InstallsCommand
