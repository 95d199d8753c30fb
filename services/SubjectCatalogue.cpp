#include "SubjectCatalogue.h"

#include "ServerText.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

namespace {

// Every value is read as text: a number gives its decimal form.
QString textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QJsonArray arrayOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

bool SubjectCatalogue::parse(const QByteArray& body, QList<Category>& categories, QString* error, int maxRows,
                             int* dropped)
{
    categories.clear();
    int kept = 0;
    if (dropped)
        *dropped = 0;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("not an array");
        return false;
    }
    // Every row of the chooser counts against the bound: categories and
    // sub-categories as well as subjects.
    const auto room = [&] {
        if (maxRows >= 0 && kept >= maxRows) {
            if (dropped)
                ++*dropped;
            return false;
        }
        ++kept;
        return true;
    };
    for (const QJsonValue& c : document.array()) {
        if (!room())
            continue;
        const QJsonObject categoryObject = c.toObject();
        Category category;
        category.name = ServerText::readable(textOf(categoryObject, QStringLiteral("name")));
        for (const QJsonValue& a : arrayOf(categoryObject, QStringLiteral("address"))) {
            if (!room())
                continue;
            const QJsonObject addressObject = a.toObject();
            SubCategory sub;
            sub.name = ServerText::readable(textOf(addressObject, QStringLiteral("DQname")));
            for (const QJsonValue& s : arrayOf(addressObject, QStringLiteral("subject"))) {
                const QJsonObject subjectObject = s.toObject();
                Subject subject;
                subject.categoryName = category.name;
                subject.subCategoryName = sub.name;
                subject.name = ServerText::readable(textOf(subjectObject, QStringLiteral("Subname")));
                subject.link = changedLink(textOf(subjectObject, QStringLiteral("downlink")));
                subject.folder = subjectFolder(subject.link);
                if (!subject.folder.isEmpty() && room())
                    sub.subjects << subject;
            }
            category.subCategories << sub;
        }
        categories << category;
    }
    return true;
}

QString SubjectCatalogue::changedLink(const QString& link)
{
    QString changed = link;
    return changed.replace(QStringLiteral("install_"), QStringLiteral("installnew_"));
}

QString SubjectCatalogue::packageFileName(const QString& link)
{
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.endsWith(QLatin1Char('/')))
        return QString();
    const QString name = path.section(QLatin1Char('/'), -1);
    if (!isPlainName(name))
        return QString();
    return name;
}

QString SubjectCatalogue::folderName(const QString& link)
{
    const QString name = packageFileName(link).section(QLatin1Char('.'), 0, 0);
    return isPlainName(name) ? name : QString();
}

QString SubjectCatalogue::subjectFolder(const QString& link)
{
    const QString name = folderName(link);
    if (name.isEmpty() || name == QLatin1String("MedicalDB"))
        return QString();
    return QStringLiteral("data/") + name;
}

bool SubjectCatalogue::isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
