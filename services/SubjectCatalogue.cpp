/*
 * Turns the catalogue body into a tree of categories, sub-categories and subjects, and derives
 * each subject's install folder from its package link. Names pass through ServerText for display,
 * while the folder comes from the link alone: the link is rewritten, its last path segment is
 * taken, cut at the first dot and put under "data/". An unusable link gives an empty string at
 * each of these steps, and parse leaves such a subject out.
 */
#include "SubjectCatalogue.h"

#include "CatalogueFormat.h"
#include "ServerText.h"

#include <QFileInfo>
#include <QUrl>

bool SubjectCatalogue::parse(const QByteArray& body, QList<Category>& categories, QString* error, int maxRows,
                             int* dropped)
{
    categories.clear();
    int kept = 0;
    if (dropped)
        *dropped = 0;
    QList<CatalogueFormat::Category> read;
    if (!CatalogueFormat::read(body, read, error))
        return false;
    // Every row of the chooser counts against the bound: categories and
    // sub-categories as well as subjects.
    const auto room = [&] {
        // With maxRows 2, the first category and its first sub-category use up both rows, and each
        // subject under them is then refused. A refused category or sub-category adds one to
        // *dropped, and its children are not visited.
        if (maxRows >= 0 && kept >= maxRows) {
            if (dropped)
                ++*dropped;
            return false;
        }
        ++kept;
        return true;
    };
    for (const CatalogueFormat::Category& c : qAsConst(read)) {
        if (!room())
            continue;
        Category category;
        category.name = ServerText::readable(c.name);
        for (const CatalogueFormat::Region& r : c.regions) {
            if (!room())
                continue;
            SubCategory sub;
            sub.name = ServerText::readable(r.name);
            for (const CatalogueFormat::Subject& s : r.subjects) {
                Subject subject;
                subject.categoryName = category.name;
                subject.subCategoryName = sub.name;
                subject.name = ServerText::readable(s.name);
                subject.link = changedLink(s.link);
                subject.folder = subjectFolder(subject.link);
                // The folder is tested first because room() counts: a subject without a usable
                // folder takes no row and is not added to *dropped.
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
    // A link that already has "installnew_" does not contain "install_", so a second pass changes
    // nothing.
    return changed.replace(QStringLiteral("install_"), QStringLiteral("installnew_"));
}

QString SubjectCatalogue::packageFileName(const QString& link)
{
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // Decoding comes before the name is cut and checked, so an escaped separator is treated as a
    // real one: "a%2Fb.zip" gives "b.zip", and "a%5Cb.zip" is refused for its backslash.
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
    // The cut can empty a valid file name: "math.v2.zip" gives "math", but ".zip" gives nothing,
    // so the result is checked again.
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
