/*
 * Opens the service dialogs through ServiceDialogFactory on behalf of one receiver. Each method
 * prepares a request with what its dialog needs, and open() adds the receiver and the current skin
 * colour. The widgets returned for the chooser, synchronisation, data repair and server settings
 * are remembered, so that they can be closed or brought forward later; backup and feedback are
 * opened and not tracked.
 */
#include "ServiceDialogOpeners.h"

#include <QWidget>

ServiceDialogOpeners::ServiceDialogOpeners(QObject* receiver, const std::function<QString()>& skinColor,
                                           const QString& downloadUrl)
    : m_receiver(receiver)
    , m_skinColor(skinColor)
    , m_downloadUrl(downloadUrl)
{
}

QWidget* ServiceDialogOpeners::open(ServiceDialogFactory::Entry entry, ServiceDialogFactory::Request request) const
{
    // The request is a copy, and whatever receiver or colour it came with is overwritten.
    request.receiver = m_receiver;
    // Asked for at each opening, so a dialog gets the colour in use at that moment; without a
    // colour function it is empty.
    request.skinColor = m_skinColor ? m_skinColor() : QString();
    return ServiceDialogFactory::open(entry, request);
}

void ServiceDialogOpeners::openSubjectChooser()
{
    // Mode 1 goes with a download address, mode 0 with none.
    openChooser(m_downloadUrl, m_downloadUrl.isEmpty() ? 0 : 1);
}

void ServiceDialogOpeners::openSubjectCatalogue(const QString& againFolder)
{
    // Leaves the address out even when m_downloadUrl is set, so the chooser gets mode 0.
    openChooser(QString(), 0, againFolder);
}

void ServiceDialogOpeners::openChooser(const QString& address, int mode, const QString& againFolder)
{
    ServiceDialogFactory::Request request;
    request.downloadUrl = address;
    request.mode = mode;
    request.bankFolder = againFolder;
    // Null when the chooser could not be opened; closeSubjectChooser() then does nothing.
    m_subjectChooser = open(ServiceDialogFactory::SubjectChooser, request);
}

QWidget* ServiceDialogOpeners::subjectChooser() const
{
    return m_subjectChooser;
}

void ServiceDialogOpeners::closeSubjectChooser()
{
    if (m_subjectChooser)
        m_subjectChooser->close();
}

void ServiceDialogOpeners::openBackup(const QString& bankFolder)
{
    ServiceDialogFactory::Request request;
    request.bankFolder = bankFolder;
    open(ServiceDialogFactory::Backup, request);
}

bool ServiceDialogOpeners::canRestore()
{
    // Restoring belongs to the Backup dialog, so there is no separate entry to ask about.
    return ServiceDialogFactory::isAvailable(ServiceDialogFactory::Backup);
}

void ServiceDialogOpeners::openFeedback()
{
    open(ServiceDialogFactory::Feedback, ServiceDialogFactory::Request());
}

void ServiceDialogOpeners::openServerSettings()
{
    // A second request brings the existing window forward instead of opening another one over it.
    if (m_serverSettings) {
        m_serverSettings->raise();
        m_serverSettings->activateWindow();
        return;
    }
    m_serverSettings = open(ServiceDialogFactory::ServerSettings, ServiceDialogFactory::Request());
}

void ServiceDialogOpeners::openDataRepair()
{
    m_dataRepair = open(ServiceDialogFactory::DataRepair, ServiceDialogFactory::Request());
}

void ServiceDialogOpeners::closeDataRepair()
{
    if (m_dataRepair)
        m_dataRepair->close();
    // Forgotten at once, so another call does not close the same dialog again.
    m_dataRepair = nullptr;
}

void ServiceDialogOpeners::openSynchronization(bool automatic)
{
    ServiceDialogFactory::Request request;
    request.automatic = automatic;
    m_synchronization = open(ServiceDialogFactory::Synchronization, request);
}

QWidget* ServiceDialogOpeners::synchronization() const
{
    return m_synchronization;
}

void ServiceDialogOpeners::closeSynchronization()
{
    if (m_synchronization)
        m_synchronization->close();
}
