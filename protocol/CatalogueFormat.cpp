/*
 * Turns the tree of categories, regions and subjects into compact JSON and back. Writer::add files
 * a subject under its category and region through named(), and json() walks the finished tree.
 * read() rebuilds the tree level by level, using textOf() and arrayOf() so that a misshapen entry
 * gives empty values, not a failure. The two repair link functions share only the link key with
 * the catalogue.
 */
#include "CatalogueFormat.h"

#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString kCategoryName = QStringLiteral("name");
const QString kRegions = QStringLiteral("address");
const QString kRegionName = QStringLiteral("DQname");
const QString kSubjects = QStringLiteral("subject");
const QString kSubjectName = QStringLiteral("Subname");
const QString kLink = QStringLiteral("downlink");

// Every value is read as text: a number gives its decimal form.
QString textOf(const QJsonObject& object, const QString& key)
{
    return JsonText::textOf(object.value(key));
}

QJsonArray arrayOf(const QJsonObject& object, const QString& key)
{
    // A missing key or a value of another type counts as an empty list, so the loops in read()
    // skip that level.
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

// Returns the first entry with this name, or appends one, so a repeated name joins its earlier
// entry. The reference points into the list and must not be kept across a later append.
template <typename T>
T& named(QList<T>& list, const QString& name)
{
    for (T& each : list) {
        if (each.name == name)
            return each;
    }
    list.append(T());
    list.last().name = name;
    return list.last();
}

} // namespace

namespace CatalogueFormat {

void Writer::add(const QString& category, const QString& region, const Subject& subject)
{
    // Adding A under Law/North, B under Law/South and C under Law/North gives one category with
    // two regions, North holding A and C. Subjects are not merged, so a repeated one appears
    // twice.
    named(named(m_categories, category).regions, region).subjects.append(subject);
}

QByteArray Writer::json() const
{
    QJsonArray categories;
    for (const Category& category : m_categories) {
        QJsonArray regions;
        for (const Region& region : category.regions) {
            QJsonArray subjects;
            for (const Subject& subject : region.subjects)
                subjects.append(QJsonObject{{kSubjectName, subject.name}, {kLink, subject.link}});
            regions.append(QJsonObject{{kRegionName, region.name}, {kSubjects, subjects}});
        }
        categories.append(QJsonObject{{kCategoryName, category.name}, {kRegions, regions}});
    }
    return QJsonDocument(categories).toJson(QJsonDocument::Compact);
}

bool read(const QByteArray& body, QList<Category>& categories, QString* error)
{
    // Cleared before parsing, so a failed read leaves the list empty and not with its earlier
    // entries.
    categories.clear();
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
    for (const QJsonValue& c : document.array()) {
        const QJsonObject categoryObject = c.toObject();
        Category category;
        category.name = textOf(categoryObject, kCategoryName);
        for (const QJsonValue& a : arrayOf(categoryObject, kRegions)) {
            const QJsonObject regionObject = a.toObject();
            Region region;
            region.name = textOf(regionObject, kRegionName);
            for (const QJsonValue& s : arrayOf(regionObject, kSubjects)) {
                const QJsonObject subjectObject = s.toObject();
                region.subjects.append(Subject{textOf(subjectObject, kSubjectName), textOf(subjectObject, kLink)});
            }
            category.regions.append(region);
        }
        categories.append(category);
    }
    return true;
}

QByteArray writeRepairLink(const QString& link)
{
    return QJsonDocument(QJsonObject{{kLink, link}}).toJson(QJsonDocument::Compact);
}

QString readRepairLink(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QString();
    // A number gives an empty text here, unlike in the catalogue, where textOf() would turn it
    // into digits.
    const QJsonValue value = document.object().value(kLink);
    return value.isString() ? value.toString() : QString();
}

} // namespace CatalogueFormat
