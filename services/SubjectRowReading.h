#pragma once

#include <QString>

// What a screen reader hears for a row of the subject chooser: the subject,
// its state and the keys that act on it ("外科学，未下载。Enter 下载").
// The buttons of a row are cell widgets, which a reader never reaches in
// the list: the row names them itself.
class SubjectRowReading
{
public:
    enum class State {
        NotInstalled,
        Installed,
        // Installed and the subject in use: it cannot be deleted.
        InUse,
        // Installed with a bank that cannot be opened.
        Broken,
        Downloading,
    };

    static QString name(const QString& subject, State state);
    // Told on the row once a download has been asked for, has failed or a
    // subject has been deleted.
    static QString downloading(const QString& subject);
    static QString deleted(const QString& subject);
    // Told in the program's window once the subject it switched to is open.
    static QString opened(const QString& subject, bool downloaded);
};
