#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The maker's subject catalogue: categories, their sub-categories and the
// subjects with their package links, and the folder under "data" that each
// subject is installed in. Everything here comes from the server, so a
// subject whose link or folder name is not usable gets no entry.
class SubjectCatalogue
{
public:
    struct Subject
    {
        QString categoryName;
        QString subCategoryName;
        QString name;
        QString link;    // with "install_" already changed to "installnew_"
        QString folder;  // "data/<folder name>"
    };

    struct SubCategory
    {
        QString name;
        QList<Subject> subjects;
    };

    struct Category
    {
        QString name;
        QList<SubCategory> subCategories;
    };

    // False when the body is not a JSON array (the reason in *error); an
    // empty array parses to no categories. At most `maxRows` rows are kept
    // (categories, sub-categories and subjects, in order; negative: all);
    // *dropped counts the rest.
    static bool parse(const QByteArray& body, QList<Category>& categories, QString* error = nullptr,
                      int maxRows = -1, int* dropped = nullptr);

    // Every "install_" becomes "installnew_" (the packages the server keeps).
    static QString changedLink(const QString& link);
    // The decoded last path segment of an http or https link; empty when
    // the link is of another kind or the name is empty, "." or "..".
    static QString packageFileName(const QString& link);
    // The package file name up to its first "."; empty unless that is a
    // plain name (no separators, not "." or "..", no control characters).
    static QString folderName(const QString& link);
    // "data/" + folderName, or empty when the subject cannot be installed
    // (no usable name, or the reserved name "MedicalDB").
    static QString subjectFolder(const QString& link);
    static bool isPlainName(const QString& name);
};
