/*
 * Keeps a table from dialog entry to the function that opens it, plus one clean-up function, both
 * filled from outside. Callers go through open() and runBankCleanUp(), which log and return null
 * or -1 when nothing is plugged in.
 */
#include "ServiceDialogFactory.h"

#include <QDebug>
#include <QHash>

namespace {
QHash<int, ServiceDialogFactory::Opener>& openers()
{
    // A function-local static exists from the first call on, so openers can be registered at any
    // point of start-up.
    static QHash<int, ServiceDialogFactory::Opener> table;
    return table;
}

ServiceDialogFactory::CleanUp& bankCleanUp()
{
    static ServiceDialogFactory::CleanUp cleanUp;
    return cleanUp;
}
}

void ServiceDialogFactory::setOpener(Entry entry, const Opener& opener)
{
    // Inserting again for the same entry replaces the earlier opener. Empty ones are not stored,
    // so isAvailable() needs only to look for the key.
    if (opener)
        openers().insert(entry, opener);
    else
        openers().remove(entry);
}

bool ServiceDialogFactory::isAvailable(Entry entry)
{
    return openers().contains(entry);
}

QWidget* ServiceDialogFactory::open(Entry entry, const Request& request)
{
    const auto it = openers().constFind(entry);
    if (it == openers().constEnd()) {
        qDebug() << "[Error:]" << entryName(entry) << "not available";
        return nullptr;
    }
    // Null is also possible here, when the opener itself could not open its dialog.
    return (*it)(request);
}

QString ServiceDialogFactory::entryName(Entry entry)
{
    switch (entry) {
    case SubjectChooser:
        return QStringLiteral("SelectSubjectsDialog");
    case Synchronization:
        return QStringLiteral("DataSynchronizationDialog");
    case DataRepair:
        return QStringLiteral("DataRecoveryWidget");
    case Backup:
        return QStringLiteral("ConfigDialog");
    case Feedback:
        return QStringLiteral("FeedBaceDialog");
    case ServerSettings:
        return QStringLiteral("ServerSettingsDialog");
    }
    return QString();
}

void ServiceDialogFactory::setBankCleanUp(const CleanUp& cleanUp)
{
    bankCleanUp() = cleanUp;
}

int ServiceDialogFactory::runBankCleanUp()
{
    if (!bankCleanUp()) {
        qDebug() << "[Error:]" << "RemoveExtraDataDialog not available";
        return -1;
    }
    return bankCleanUp()();
}
