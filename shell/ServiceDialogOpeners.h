#pragma once

#include "ServiceDialogFactory.h"

#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// The data-services dialogs the main window opens, through
// ServiceDialogFactory: each answers to the receiver's slots (see
// ServiceDialogFactory::Request) in the skin colour of the moment of its
// opening. The openers keep the dialogs that the window closes or asks
// about again; an entry with nothing plugged in opens nothing.
class ServiceDialogOpeners
{
public:
    // `skinColor` is asked at each opening: a skin change reaches the next
    // dialog. `downloadUrl` is DownLoadUrl/Url.
    ServiceDialogOpeners(QObject* receiver, const std::function<QString()>& skinColor,
                         const QString& downloadUrl);

    // The chooser on the packages of the download address (mode 1), or on
    // the catalogue when there is none. Only for a start without a "data"
    // folder: the direct download installs into "data".
    void openSubjectChooser();
    // The chooser on the catalogue (mode 0): it never fetches a package by
    // itself, except, with `againFolder`, that subject's package again
    // (its bank that cannot be opened kept aside).
    void openSubjectCatalogue(const QString& againFolder = QString());
    QWidget* subjectChooser() const;
    void closeSubjectChooser();

    // `bankFolder`: the bank to restore when none is open (a start that
    // could not open it); empty: the open bank's.
    void openBackup(const QString& bankFolder = QString());
    static bool canRestore();
    void openFeedback();
    // One window: a second call brings the open one forward.
    void openServerSettings();
    void openDataRepair();
    void closeDataRepair();

    void openSynchronization(bool automatic);
    QWidget* synchronization() const;
    void closeSynchronization();

private:
    QWidget* open(ServiceDialogFactory::Entry entry, ServiceDialogFactory::Request request) const;

    void openChooser(const QString& address, int mode, const QString& againFolder = QString());

    QObject* m_receiver;
    std::function<QString()> m_skinColor;
    QString m_downloadUrl;
    QPointer<QWidget> m_subjectChooser;
    QPointer<QWidget> m_serverSettings;
    QPointer<QWidget> m_dataRepair;
    QPointer<QWidget> m_synchronization;
};
