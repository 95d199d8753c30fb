#pragma once

#include <QString>

// Builds a subject package as the program's installer takes it: a zip with
// the bank "MedicalDB.db" at its root and, when there are pictures,
// "images.zip" holding them under "images/".
class SubjectPackage
{
public:
    // `images` may be empty (no pictures); `keptImages`, an "images.zip"
    // to take as it is when `images` is empty. Writes the zip to `target`,
    // a working file; false with a one-line Chinese reason.
    static bool build(const QString& bank, const QString& images, const QString& target, QString* why,
                      const QString& keptImages = QString());
    // Copies the "images.zip" of a published package to `target`; false
    // when it has none.
    static bool takeImages(const QString& package, const QString& target);
    // Copies the bank of a published package to `target`; false when it
    // has none.
    static bool takeBank(const QString& package, const QString& target);

private:
    static bool takeEntry(const QString& package, const QString& name, const QString& target);
};
