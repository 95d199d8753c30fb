#pragma once

#include <QString>

class MyMessageBox;

// Tells the user that an answer, note or favourite was not stored. While
// one notice is on the screen, a further failure only updates its text, so
// a read-only bank does not pile up one box per click.
class SaveFailureNotice
{
public:
    // "保存失败：" and the reason in the user's words, from the store's
    // error text ("<statement>:<driver text>").
    static QString message(const QString& storeError);
    // The reason alone, a sentence ending in "。" ("磁盘空间不足。"), for a
    // notice that tells another write.
    static QString reason(const QString& storeError);
    // Shows the notice (or updates the one on the screen).
    static void show(const QString& storeError);
    // The same notice with a text of the caller's own (what else was not
    // stored).
    static void showMessage(const QString& message);
    // The notice on the screen, or null.
    static MyMessageBox* current();
};
