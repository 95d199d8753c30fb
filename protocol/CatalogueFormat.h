#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The subject catalogue as the package host serves it, and the data
// repair's package reply: the keys are spelled here only.
//
// The catalogue is a JSON array of categories, {"name", "address": [...]},
// each address (a sub-category) {"DQname", "subject": [...]}, each subject
// {"Subname", "downlink"}. The repair reply is {"downlink"}.
namespace CatalogueFormat {

struct Subject
{
    QString name;
    QString link;
};

struct Region
{
    QString name;
    QList<Subject> subjects;
};

struct Category
{
    QString name;
    QList<Region> regions;
};

// Builds a catalogue subject by subject: categories and regions in the
// order they are first named.
class Writer
{
public:
    void add(const QString& category, const QString& region, const Subject& subject);
    QByteArray json() const;

private:
    QList<Category> m_categories;
};

// False when the body is not a JSON array (the reason in *error). Values
// are read as text (a number gives its decimal form); an entry that is
// not an object reads as one with empty values.
bool read(const QByteArray& body, QList<Category>& categories, QString* error = nullptr);

QByteArray writeRepairLink(const QString& link);
// The reply's "downlink" when it is a text, else empty.
QString readRepairLink(const QByteArray& body);

} // namespace CatalogueFormat
