#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// Damage the engine finds in the bank in use: pages that are spoilt
// (SQLITE_CORRUPT) or a file that is no database any more (SQLITE_NOTADB).
// Every engine failure of the store's connection passes through report();
// the first one that names the watched bank is recorded, logged once and
// announced, and later ones add nothing until the bank is opened again.
// Failures on other files (a backup or a package being checked) are not
// damage of the bank and are left to their callers.
class BankDamage : public QObject
{
    Q_OBJECT
public:
    static BankDamage* instance();

    // The primary engine codes that mean a damaged or unreadable bank.
    static bool isDamage(int engineCode);
    // Short Chinese words for what the code says about the file.
    static QString describe(int engineCode);

    // The bank file the program works on; every call arms the report anew
    // (the bank was opened again, perhaps after a repair or a restore).
    void watch(const QString& file);
    // From any thread.
    void report(const QString& file, int engineCode, const QString& engineText);
    // The recorded damage that has not been taken yet; each is taken once.
    bool take(QString* file, QString* description);

signals:
    // Emitted in the reporting thread; take() tells what was found.
    void damageFound();

private:
    BankDamage() = default;
    static QString key(const QString& file);

    QMutex m_mutex;
    QString m_watched;
    bool m_reported = false;
    bool m_pending = false;
    QString m_file;
    QString m_description;
};
