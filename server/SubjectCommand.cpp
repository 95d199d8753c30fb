/*
 * Parses the words of a subject command into positional words and options, then hands one verb to
 * SubjectService. Each verb checks for itself which of the parsed words it accepts. Exit status 0
 * means done, 1 that the service or the store failed, and 2 that the command was written wrongly,
 * with the usage text sent to the error stream.
 */
#include "SubjectCommand.h"

#include "ServerContext.h"
#include "ShippedBankKey.h"
#include "SubjectService.h"

#include <QHash>

namespace SubjectCommand {

const char kSubjectUsage[] =
    "用法：kestrova-server subject add --category 类别 --sub 子类别 --name 名称 --code 代码 --bank MedicalDB.db "
    "[--images 目录] [--bank-config Config.ini] | subject update 代码 --bank MedicalDB.db [--images 目录] "
    "[--bank-config Config.ini] [--as-new] | subject remove 代码 | subject list";

namespace {

int usage(QTextStream& err)
{
    err << QString::fromUtf8(kSubjectUsage) << Qt::endl;
    return 2;
}

int exitCode(SubjectService::Result result)
{
    return result == SubjectService::Ok ? 0 : 1;
}

} // namespace

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err)
{
    // Without a second word this is empty, matches no verb and ends in the usage text.
    const QString verb = words.value(1);
    QStringList positional;
    QHash<QString, QString> options;
    static const QStringList known{QStringLiteral("--category"), QStringLiteral("--sub"), QStringLiteral("--name"),
                                   QStringLiteral("--code"), QStringLiteral("--bank"), QStringLiteral("--images"),
                                   QStringLiteral("--bank-config")};
    bool asNew = false;
    // After `update`, the words `X1 --bank a.db` give one positional word, X1, and the option
    // --bank with the value a.db.
    for (int i = 2; i < words.size(); ++i) {
        const QString& w = words.at(i);
        // The flag takes no value. Given twice or with another verb it falls to the next branch,
        // where it is not a known option, and so ends in usage.
        if (w == QLatin1String("--as-new") && verb == QLatin1String("update") && !asNew) {
            asNew = true;
        } else if (w.startsWith(QLatin1String("--"))) {
            if (!known.contains(w) || i + 1 >= words.size() || options.contains(w))
                return usage(err);
            // The next word is taken as the value whatever it looks like, even if it starts with
            // "--".
            options.insert(w, words.at(++i));
        } else {
            positional << w;
        }
    }
    // A copy, so that --bank-config holds for this command only and the context's settings stay as
    // they were.
    ServerSettings settings = context.settings;
    if (options.contains(QStringLiteral("--bank-config")))
        settings.bankConfig = options.value(QStringLiteral("--bank-config"));
    SubjectService service(*context.storage, settings);
    QString message;
    // `message` is captured by reference: the service call that is this lambda's argument has
    // filled it by the time the body prints it.
    auto report = [&](SubjectService::Result result) {
        (result == SubjectService::Ok ? out : err) << (result == SubjectService::Ok ? QString() : QStringLiteral("错误："))
                                                   << message << Qt::endl;
        return exitCode(result);
    };
    // Published, but with the key every copy of the program ships with.
    auto warnOfShippedKey = [&](int code) {
        QString unused;
        // Only a successful publication is warned about, and the warning leaves the exit status at
        // 0.
        if (code == 0 && ShippedBankKey::isShipped(service.bankKey(&unused)))
            err << QStringLiteral("警告：题库密码（[Data] DBKey）是程序默认 Config.ini 中的那一个，任何一份程序都能打开这个题库；"
                                  "学校使用自己的密码的办法见 docs/school.md")
                << Qt::endl;
        return code;
    };

    if (verb == QLatin1String("list")) {
        if (!positional.isEmpty() || !options.isEmpty())
            return usage(err);
        QList<PublishedSubject> subjects;
        if (service.list(subjects) != SubjectStore::Done) {
            err << QStringLiteral("错误：数据库暂时不可用") << Qt::endl;
            return 1;
        }
        // One subject a line, tab-separated, for people and scripts.
        for (const PublishedSubject& s : qAsConst(subjects))
            out << s.code << '\t' << s.category << '\t' << s.subCategory << '\t' << s.name << '\t' << s.updatedAt
                << '\t' << SubjectService::packageName(s.code) << Qt::endl;
        return 0;
    }
    if (verb == QLatin1String("add")) {
        SubjectService::Publication p;
        p.category = options.value(QStringLiteral("--category"));
        p.subCategory = options.value(QStringLiteral("--sub"));
        p.name = options.value(QStringLiteral("--name"));
        p.code = options.value(QStringLiteral("--code"));
        p.bank = options.value(QStringLiteral("--bank"));
        p.images = options.value(QStringLiteral("--images"));
        // --code must be given, though an empty value passes on to the service, while an empty
        // --bank is refused here like a missing one.
        if (!positional.isEmpty() || !options.contains(QStringLiteral("--code")) || p.bank.isEmpty())
            return usage(err);
        return warnOfShippedKey(report(service.add(p, message)));
    }
    if (verb == QLatin1String("update")) {
        const QString bank = options.value(QStringLiteral("--bank"));
        // The parser knows these options for `add`; here they are refused rather than ignored, so
        // nobody believes an update changed a name or category.
        if (positional.size() != 1 || bank.isEmpty()
            || options.contains(QStringLiteral("--category")) || options.contains(QStringLiteral("--sub"))
            || options.contains(QStringLiteral("--name")) || options.contains(QStringLiteral("--code")))
            return usage(err);
        return warnOfShippedKey(
            report(service.update(positional.first(), bank, options.value(QStringLiteral("--images")), message, asNew)));
    }
    if (verb == QLatin1String("remove")) {
        if (positional.size() != 1 || !options.isEmpty())
            return usage(err);
        return report(service.remove(positional.first(), message));
    }
    return usage(err);
}

} // namespace SubjectCommand
