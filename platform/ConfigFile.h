#pragma once

#include <QString>
#include <QVariant>

// The one way into Config.ini, for both programs. Every read and write goes
// through the GB2312 codec: mixing codecs makes Qt rewrite Chinese values
// that it did not understand, and the next reader then sees garbage.
// The file is "Config.ini" in the current folder (the program folder).
class ConfigFile
{
public:
    static QString fileName();

    // "Section/Key"; a missing file or key gives `defaultValue`. A file that
    // is valid UTF-8 but not GB2312 is read as UTF-8 (and converted to GB2312
    // by the next write). Values are cut at 4096 characters.
    static QString value(const QString& key, const QString& defaultValue = QString());
    // Writes the key's own line and no other: every line the program does not
    // set keeps its bytes (a UTF-8 file becomes GB2312 with the same text).
    // The file is replaced in one step, flushed, keeping its mode. False when
    // it could not be written. An unchanged value is not written again; the
    // answer then says whether the file could be written.
    static bool setValue(const QString& key, const QString& value);
    static bool contains(const QString& key);
    static bool remove(const QString& key);
};
