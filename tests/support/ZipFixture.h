#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds zip archives for tests, hostile ones included: names are written as
// given (absolute, "..", backslashes) and an entry can carry any Unix mode,
// a symbolic link's among them.
//
//     ZipFixture zip;
//     zip.addFolder("images/");
//     zip.addFile("images/a.png", "png");
//     zip.addSymlink("link", "/etc");
//     QVERIFY(zip.write("package.zip"));
class ZipFixture
{
public:
    void addFile(const QString& name, const QByteArray& data, quint32 mode = 0100644);
    void addFolder(const QString& name);  // `name` ends with "/"
    void addSymlink(const QString& name, const QByteArray& linkTarget);

    bool write(const QString& fileName) const;
    QByteArray bytes() const;  // the archive as it would be written

private:
    struct Entry
    {
        QString name;
        QByteArray data;
        quint32 mode;
    };
    QList<Entry> m_entries;
};
