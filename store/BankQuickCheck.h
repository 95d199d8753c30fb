#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

// A quick look over the whole bank (the engine's quick_check) on a thread
// and a read-only connection of its own, so neither the window nor the
// store's lock waits for it. Damage it finds goes to BankDamage like any
// other. Deleting it stops a check that is still running.
class BankQuickCheck : public QThread
{
    Q_OBJECT
public:
    BankQuickCheck(const QString& file, const QByteArray& key, QObject* parent = nullptr);
    ~BankQuickCheck() override;

    void cancel();
    // After the run: true when the engine found the whole bank sound.
    bool foundWhole() const { return m_whole; }
    // Runs in the calling thread: empty when the bank looks whole, else the
    // engine's first finding. `cancel` (may be null) stops it early.
    static QString examine(const QString& file, const QByteArray& key, const std::atomic<bool>* cancel,
                           int* engineCode, bool* whole = nullptr);

protected:
    void run() override;

private:
    QString m_file;
    QByteArray m_key;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_whole{false};
};
