#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BankQuickCheck;
class FramelessDrag;
class QDialog;
class QWidget;

// Tells the user, once, that the bank in use is damaged (BankDamage), names
// the file and the damage and offers the ways out the program has: the data
// repair, a restore from the backup, another subject. After the window's
// first paint it also starts a quick look over the whole bank on a thread of
// its own, so damage in pages the start does not read is found as well.
class BankDamageNotice : public QObject
{
    Q_OBJECT
public:
    enum WayOut { Repair, Restore, OtherSubject };

    // `window` is the main window: the notice shows while it is shown.
    explicit BankDamageNotice(QWidget* window);
    ~BankDamageNotice() override;

    // Once `bank` has been painted over by the window.
    void checkAfterPaint(const QString& bank);
    void setSkinColor(const QString& colour);
    // The notice on the screen, or null.
    QDialog* dialog() const;

    // `backupThere`: the backup beside the bank, which 还原备份 puts back.
    static QString message(const QString& file, const QString& damage, bool backupThere);
    static bool hasBackup(const QString& bankFile);

signals:
    void sendWayOut(int wayOut);

public slots:
    void receiveDamage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNotice(const QString& file, const QString& damage);
    bool dragNotice(QEvent* event);

    QWidget* m_window;
    QString m_bank;
    QString m_skinColor;
    QPointer<QDialog> m_dialog;
    // The same notice as a plain object: its events arrive while it is
    // being destroyed, when it is no longer a QDialog.
    QPointer<QObject> m_dragged;
    BankQuickCheck* m_check = nullptr;
    // Moves the notice by its title area.
    std::unique_ptr<FramelessDrag> m_drag;
};
