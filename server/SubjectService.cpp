#include "SubjectService.h"

#include "CatalogueFormat.h"
#include "AtomicFile.h"
#include "BankQuestions.h"
#include "PublishedBank.h"
#include "QuestionNumbers.h"
#include "RequestPaths.h"
#include "SubjectPackage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The ISN without its first and last character: the code the repair asks by.
QString isnCore(const QString& isn)
{
    return isn.size() < 3 ? QString() : isn.mid(1, isn.size() - 2);
}

} // namespace

SubjectService::SubjectService(SubjectStore& subjects, const ServerSettings& settings)
    : m_subjects(subjects), m_settings(settings)
{
}

bool SubjectService::validCode(const QString& code)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return shape.match(code).hasMatch();
}

QString SubjectService::packageName(const QString& code)
{
    return RequestPaths::subjectPackage(code);
}

QByteArray SubjectService::bankKey(QString* why) const
{
    const QString config = m_settings.bankConfig;
    if (config.isEmpty()) {
        *why = QStringLiteral("未设置题库密码所在的 Config.ini（server.ini 的 [Packages] BankConfig 或 --bank-config）");
        return QByteArray();
    }
    const QFileInfo info(config);
    const QString file = info.isDir() ? QDir(config).filePath(QStringLiteral("Config.ini")) : config;
    if (!QFileInfo(file).isFile()) {
        *why = QStringLiteral("找不到题库密码所在的 %1").arg(file);
        return QByteArray();
    }
    // Read as the program reads it.
    QSettings ini(file, QSettings::IniFormat);
    ini.setIniCodec("GB2312");
    const QByteArray key = ini.value(QStringLiteral("Data/DBKey")).toString().toUtf8();
    if (key.isEmpty())
        *why = QStringLiteral("%1 中没有 [Data] DBKey").arg(file);
    return key;
}

bool SubjectService::publish(const QString& code, const QString& bank, const QString& images, QString* changes,
                             PublishedSubject& subject, QString& message, bool asNew)
{
    const bool update = changes != nullptr;
    const QByteArray key = bankKey(&message);
    if (key.isEmpty())
        return false;
    PublishedBank::Info info;
    if (!PublishedBank::read(bank, key, info, &message))
        return false;
    const QString folder = m_settings.packageDir();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        message = QStringLiteral("无法建立数据包目录 %1").arg(folder);
        return false;
    }
    // Work beside the packages, so that the finished one is renamed into
    // place in one step; the names of work files start with a dot, which
    // the package route never serves.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".publish-XXXXXX")));
    if (!work.isValid()) {
        message = QStringLiteral("无法在数据包目录 %1 中工作").arg(folder);
        return false;
    }
    const QString copy = work.filePath(QStringLiteral("MedicalDB.db"));
    if (!PublishedBank::copy(bank, copy, key, &message))
        return false;
    // The package's bank carries the subject's code whatever the import
    // gave it: the repair asks by its ISN and fetches the package by it.
    if ((info.code != code || info.isn != PublishedBank::isnOf(code)) && !PublishedBank::setCode(copy, key, code, &message))
        return false;
    const QString target = QDir(folder).filePath(packageName(code));
    // The bank served now, which the new one must carry on.
    QString before;
    if (update) {
        before = work.filePath(QStringLiteral("published.db"));
        if (!SubjectPackage::takeBank(target, before)) {
            message = QStringLiteral("无法读取已发布的数据包 %1 中的题库，无法核对题号；数据包未改变").arg(target);
            return false;
        }
    }
    if (!keepNumbers(copy, key, before, changes, message, asNew)
        || (update && !keepContents(copy, key, before, message)))
        return false;
    PublishedBank::Info published;
    if (!PublishedBank::read(copy, key, published, &message))
        return false;
    const QString built = work.filePath(QStringLiteral("package.zip"));
    // A new bank without pictures keeps those of the package it replaces.
    QString kept = work.filePath(QStringLiteral("images.zip"));
    if (!update || !images.isEmpty() || !SubjectPackage::takeImages(target, kept))
        kept.clear();
    if (!SubjectPackage::build(copy, images, built, &message, kept))
        return false;
    QFile::setPermissions(built, AtomicFile::regularMode());
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) != 0) {
        message = QStringLiteral("无法写入数据包 %1").arg(target);
        return false;
    }
    AtomicFile::syncFolder(folder);
    subject.code = code;
    subject.goods = published.goods;
    subject.isn = published.isn;
    subject.updatedAt = now();
    message = QStringLiteral("%1 道题").arg(published.questions);
    return true;
}

bool SubjectService::keepNumbers(const QString& copy, const QByteArray& key, const QString& before, QString* changes,
                                 QString& message, bool asNew)
{
    BankQuestions fresh;
    QString why;
    if (!BankQuestions::read(copy, key, fresh, &why)) {
        message = QStringLiteral("新题库的题目无法读取（%1）").arg(why);
        return false;
    }
    int top = fresh.top;
    if (!before.isEmpty()) {
        // Every record a student has is kept by question number: a bank
        // that gives a published question's number to another question is
        // never published, and the package served stays as it is.
        BankQuestions published;
        if (!BankQuestions::read(before, key, published, &why)) {
            message = QStringLiteral("无法读取已发布的题库，无法核对题号（%1）；数据包未改变").arg(why);
            return false;
        }
        const QuestionNumbers::Changes found = QuestionNumbers::compare(published, fresh);
        if (!found.refusals.isEmpty()) {
            message = QStringLiteral("新题库没有沿用已发布的题号，学生的答题记录会落到别的题上：%1。未发布，学生仍下载原来的数据包。"
                                     "请用 banktool import 的 --numbers-from 指向已发布的题库重新导入（见 docs/import.md）")
                          .arg(found.refusals.join(QStringLiteral("；")));
            return false;
        }
        // An edited question taken as removed and new: its students'
        // records would stay hidden under the removed number.
        QStringList near;
        for (const QuestionNumbers::NearPair& pair : QuestionNumbers::nearlySame(published, fresh, found))
            near << QStringLiteral("删除的第 %1 题与新增的第 %2 题").arg(pair.removed).arg(pair.added);
        if (!near.isEmpty() && !asNew) {
            message = QStringLiteral("%1几乎相同：若是改正了同一道题，学生在原题号上的答题记录、笔记和收藏会随之隐藏。未发布，学生仍下载原来的数据包。"
                                     "请用 banktool export 导出已发布的题库（带题号列），在导出的 CSV 中改正后，用 --numbers-from 指向"
                                     "已发布的题库重新导入，再 subject update（见 docs/school.md）；若确是另一道新题，加 --as-new 发布")
                          .arg(near.join(QStringLiteral("、")));
            return false;
        }
        top = std::max(top, published.top);
        auto listed = [](const QList<int>& numbers) {
            return numbers.isEmpty() ? QString() : QStringLiteral("（第 %1 题）").arg(QuestionNumbers::runs(numbers));
        };
        *changes = QStringLiteral("新增 %1 道%2，修改 %3 道%4，删除 %5 道%6，%7 道未变")
                       .arg(found.added.size())
                       .arg(listed(found.added))
                       .arg(found.changed.size())
                       .arg(listed(found.changed))
                       .arg(found.removed.size())
                       .arg(listed(found.removed))
                       .arg(found.kept);
        if (!near.isEmpty())
            *changes += QStringLiteral("；%1几乎相同，按 --as-new 作为新题发布").arg(near.join(QStringLiteral("、")));
    }
    return PublishedBank::setNumberTop(copy, key, top, &message);
}

bool SubjectService::keepContents(const QString& copy, const QByteArray& key, const QString& before, QString& message)
{
    PublishedBank::Contents published, fresh;
    if (!PublishedBank::readContents(before, key, published, &message) || !PublishedBank::readContents(copy, key, fresh, &message))
        return false;
    QStringList lost;
    if (published.outline > 0 && fresh.outline == 0)
        lost << QStringLiteral("考试大纲（%1 条，学生的“考试指南”会消失）").arg(published.outline);
    // A paper or two left out may be the school's choice; none left is
    // what a bank made without the papers' file looks like.
    if (!published.papers.isEmpty() && fresh.papers.isEmpty()) {
        QStringList names;
        int questions = 0;
        for (const auto& paper : qAsConst(published.papers)) {
            names << QStringLiteral("“%1”").arg(paper.first);
            questions += paper.second;
        }
        lost << QStringLiteral("押题卷 %1 套（%2，共 %3 道题，学生的“押题板”会空白）")
                    .arg(published.papers.size())
                    .arg(names.join(QStringLiteral("、")))
                    .arg(questions);
    }
    // A subject whose questions stand on under other subjects: merged into
    // them. One removed with its questions, or renamed (its questions alone
    // under a new name), is the school's choice.
    QHash<QString, QSet<QString>> landedIn;   // published subject -> fresh subjects of its questions
    QHash<QString, QSet<QString>> cameFrom;   // fresh subject -> published subjects of its questions
    for (auto it = published.subjectOf.constBegin(); it != published.subjectOf.constEnd(); ++it) {
        const auto now = fresh.subjectOf.constFind(it.key());
        if (now == fresh.subjectOf.constEnd())
            continue;
        landedIn[it.value()].insert(now.value());
        cameFrom[now.value()].insert(it.value());
    }
    QStringList merged;
    for (const QString& subject : qAsConst(published.subjects)) {
        const QSet<QString> into = landedIn.value(subject);
        if (fresh.subjects.contains(subject) || into.isEmpty())
            continue;
        const QString only = *into.cbegin();
        if (into.size() == 1 && !published.subjects.contains(only) && cameFrom.value(only).size() == 1)
            continue;
        QStringList names;
        for (const QString& name : fresh.subjects) {
            if (into.contains(name))
                names << QStringLiteral("“%1”").arg(name);
        }
        merged << QStringLiteral("“%1”（其题目并入了%2）").arg(subject, names.join(QStringLiteral("、")));
    }
    if (!merged.isEmpty())
        lost << QStringLiteral("科目%1").arg(merged.join(QStringLiteral("、")));
    if (lost.isEmpty())
        return true;
    message = QStringLiteral("新题库会丢掉已发布题库中的%1。未发布，学生仍下载原来的数据包。请用 banktool export 导出已发布的题库"
                             "（科目写在“科目”列，考试大纲和押题卷写在它旁边的 .outline.csv 和 .papers.csv 中），在导出的文件中"
                             "改正后，三个文件放在一起，用 --numbers-from 指向已发布的题库重新导入，再 subject update（见 docs/import.md）")
                  .arg(lost.join(QStringLiteral("；")));
    return false;
}

SubjectService::Result SubjectService::add(const Publication& p, QString& message)
{
    if (!validCode(p.code)) {
        message = QStringLiteral("科目代码“%1”无效：只能是 1 到 32 个字母、数字、“-”或“_”").arg(p.code);
        return BadInput;
    }
    if (p.category.trimmed().isEmpty() || p.subCategory.trimmed().isEmpty() || p.name.trimmed().isEmpty()) {
        message = QStringLiteral("类别（--category）、子类别（--sub）与名称（--name）都不能为空");
        return BadInput;
    }
    QList<PublishedSubject> existing;
    if (m_subjects.subjects(existing) != SubjectStore::Done) {
        message = QStringLiteral("数据库暂时不可用");
        return Unavailable;
    }
    for (const PublishedSubject& s : qAsConst(existing)) {
        if (s.code == p.code) {
            message = QStringLiteral("科目代码 %1 已发布；换新题库请用 subject update").arg(p.code);
            return Exists;
        }
    }
    // A student's bank asks for its repair by the code it carries: two
    // subjects whose banks carry one code could not be told apart.
    const QByteArray key = bankKey(&message);
    PublishedBank::Info handed;
    if (key.isEmpty() || !PublishedBank::read(p.bank, key, handed, &message))
        return BadInput;
    for (const PublishedSubject& s : qAsConst(existing)) {
        if (s.isNamed(handed.goods, handed.isn)) {
            const QString carried = isnCore(handed.isn);
            // Imported under the code it is added as: that code is taken,
            // and only another one for both the import and the subject helps.
            const QString fix = carried == p.code
                ? QStringLiteral("%1 不能再作新科目的代码：请换一个未用过的代码，用 banktool import 的 --code 以它重新导入这个题库，"
                                 "再以同一个代码 subject add").arg(p.code)
                : QStringLiteral("请用 banktool import 的 --code %1 重新导入这个题库后再发布").arg(p.code);
            message = QStringLiteral("题库带的科目代码 %1 已是已发布科目 %2 的题库所带的代码，学生的数据修复会分不清两个科目。未发布。%3")
                          .arg(carried, s.code, fix);
            return Exists;
        }
        if (s.isNamed(handed.goods, PublishedBank::isnOf(p.code))) {
            message = QStringLiteral("已发布科目 %1 的题库带着代码 %2，学生手中的这些题库按它请求数据修复，"
                                     "所以 %2 不能作新科目的代码。未发布。请换一个科目代码")
                          .arg(s.code, p.code);
            return Exists;
        }
    }
    PublishedSubject subject;
    QString counted;
    if (!publish(p.code, p.bank, p.images, nullptr, subject, counted)) {
        message = counted;
        return BadInput;
    }
    // A bank like the one handed (the sample bank of every program, say)
    // finds this subject by the name it had.
    if (!subject.isNamed(handed.goods, handed.isn))
        subject.earlierNames.append({handed.goods, handed.isn});
    subject.category = p.category.trimmed();
    subject.subCategory = p.subCategory.trimmed();
    subject.name = p.name.trimmed();
    subject.publishedAt = subject.updatedAt;
    const SubjectStore::Outcome stored = m_subjects.addSubject(subject);
    if (stored != SubjectStore::Done) {
        // Published by another command at the same moment: its package
        // stands, ours was the same code's and is replaced by the next one.
        message = stored == SubjectStore::Exists ? QStringLiteral("科目代码 %1 已发布").arg(p.code)
                                            : QStringLiteral("数据库暂时不可用");
        if (stored != SubjectStore::Exists)
            QFile::remove(QDir(m_settings.packageDir()).filePath(packageName(p.code)));
        return stored == SubjectStore::Exists ? Exists : Unavailable;
    }
    message = QStringLiteral("已发布科目 %1（%2，%3）").arg(p.code, subject.name, counted);
    return Ok;
}

SubjectService::Result SubjectService::update(const QString& code, const QString& bank, const QString& images,
                                              QString& message, bool asNew)
{
    if (!validCode(code)) {
        message = QStringLiteral("科目代码“%1”无效：只能是 1 到 32 个字母、数字、“-”或“_”").arg(code);
        return BadInput;
    }
    QList<PublishedSubject> existing;
    if (m_subjects.subjects(existing) != SubjectStore::Done) {
        message = QStringLiteral("数据库暂时不可用");
        return Unavailable;
    }
    const auto found = std::find_if(existing.cbegin(), existing.cend(),
                                    [&code](const PublishedSubject& s) { return s.code == code; });
    if (found == existing.cend()) {
        message = QStringLiteral("没有已发布的科目 %1；新科目请用 subject add").arg(code);
        return NotFound;
    }
    PublishedSubject subject = *found;
    QString counted, changes;
    if (!publish(code, bank, images, &changes, subject, counted, asNew)) {
        message = counted;
        return BadInput;
    }
    // The students' banks of the package replaced still ask by its name.
    if (!subject.isNamed(found->goods, found->isn))
        subject.earlierNames.append({found->goods, found->isn});
    const SubjectStore::Outcome stored = m_subjects.updateSubject(subject);
    if (stored != SubjectStore::Done) {
        message = stored == SubjectStore::NotFound ? QStringLiteral("科目 %1 已被删除").arg(code)
                                              : QStringLiteral("数据库暂时不可用");
        return stored == SubjectStore::NotFound ? NotFound : Unavailable;
    }
    message = QStringLiteral("已更新科目 %1（%2，%3）：%4").arg(code, subject.name, counted, changes);
    return Ok;
}

SubjectService::Result SubjectService::remove(const QString& code, QString& message)
{
    if (!validCode(code)) {
        message = QStringLiteral("科目代码“%1”无效：只能是 1 到 32 个字母、数字、“-”或“_”").arg(code);
        return BadInput;
    }
    const SubjectStore::Outcome removed = m_subjects.removeSubject(code);
    if (removed == SubjectStore::NotFound) {
        message = QStringLiteral("没有已发布的科目 %1").arg(code);
        return NotFound;
    }
    if (removed != SubjectStore::Done) {
        message = QStringLiteral("数据库暂时不可用");
        return Unavailable;
    }
    // Out of the catalogue first, then its package.
    QFile::remove(QDir(m_settings.packageDir()).filePath(packageName(code)));
    message = QStringLiteral("已删除科目 %1 及其数据包").arg(code);
    return Ok;
}

SubjectStore::Outcome SubjectService::list(QList<PublishedSubject>& out)
{
    return m_subjects.subjects(out);
}

SubjectStore::Outcome SubjectService::catalogue(const QString& base, QByteArray& json)
{
    QList<PublishedSubject> subjects;
    const SubjectStore::Outcome outcome = m_subjects.subjects(subjects);
    if (outcome != SubjectStore::Done)
        return outcome;
    // Categories and sub-categories in the order first published.
    CatalogueFormat::Writer writer;
    for (const PublishedSubject& s : qAsConst(subjects))
        writer.add(s.category, s.subCategory, {s.name, base + QLatin1Char('/') + packageName(s.code)});
    json = writer.json();
    return SubjectStore::Done;
}

SubjectService::Result SubjectService::recordSubject(const QString& code, QString& subject)
{
    subject = code;
    // No bank of a subject carries a code of another shape.
    if (!validCode(code))
        return Ok;
    QStringList found;
    if (m_subjects.subjectsOfIsn(PublishedBank::isnOf(code), code, found) != SubjectStore::Done)
        return Unavailable;
    // Carried by two subjects' banks (of other goods), the code stays its own.
    if (found.size() == 1)
        subject = found.constFirst();
    return Ok;
}

SubjectService::Result SubjectService::repairLink(const QString& goods, const QString& askedCore, const QString& base,
                                                  QString& link)
{
    QList<PublishedSubject> subjects;
    if (m_subjects.subjects(subjects) != SubjectStore::Done)
        return Unavailable;
    // The present names first: an earlier name is only ever a fallback.
    for (const bool earlier : {false, true}) {
        for (const PublishedSubject& s : qAsConst(subjects)) {
            QList<PublishedSubject::BankName> names{{s.goods, s.isn}};
            if (earlier)
                names = s.earlierNames;
            for (const PublishedSubject::BankName& n : qAsConst(names)) {
                if (n.goods == goods && !isnCore(n.isn).isEmpty() && isnCore(n.isn) == askedCore) {
                    link = base + QLatin1Char('/') + packageName(s.code);
                    return Ok;
                }
            }
        }
    }
    return NotFound;
}
