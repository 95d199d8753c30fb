/*
 * Prepares the state a records' synchronisation reads and starts the dialog on it. The base class
 * makes the folder and Config.ini first; the server addresses, the bank and the user have to be
 * set before startDialog(), which begins the work at once. The store and PublicData are shared by
 * the whole process: the destructor resets the store, but values put in PublicData stay until the
 * next setUser().
 */
#include "SyncProgram.h"

#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "JobsBank.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "SqliteClass.h"
#include "TestStore.h"

#include <QLabel>

SyncProgram::~SyncProgram()
{
    // This body runs before the base class removes the folder, so the bank is closed while its
    // directory still exists.
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->setDBPath(QString());
    TestStore::shared()->closeDB();
}

bool SyncProgram::useServer(const QString& baseUrl)
{
    // Stops at the first failure, so false can mean that RecordUrl was changed and ApiUrl was not.
    return ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), baseUrl)
           && ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), baseUrl);
}

bool SyncProgram::openBank(const QString& name, const QStringList& rows, QString* error)
{
    // The shared store may still hold the bank of an earlier call.
    TestStore::shared()->closeDB();
    const QString bank = filePath(name);
    if (!JobsBank::create(bank, rows, error))
        return false;
    if (!JobsBank::open(bank)) {
        *error = QStringLiteral("cannot open ") + bank;
        return false;
    }
    return true;
}

void SyncProgram::setUser(const QString& machine, const QString& mobile, int logoType, const QString& idCard,
                          const QString& syncTimes)
{
    PublicData* data = PublicData::getPublicData();
    data->keMu = QStringLiteral("301");
    data->machineId = machine;
    data->userMobile = mobile;
    data->userIdCard = idCard;
    data->logoType = logoType;
    data->dataSynchronization = syncTimes;
}

DataSynchronizationDialog* SyncProgram::startDialog(bool automatic)
{
    auto* dialog = new DataSynchronizationDialog(*TestStore::shared(), nullptr);
    // Lets a test read the dialog after it has closed. It has no parent either, so the caller must
    // delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (automatic)
        dialog->setAutoSynchronization(true);
    else
        dialog->on_pushButton_startdatasync_clicked();
    return dialog;
}

QString SyncProgram::statusText(DataSynchronizationDialog* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("label_text_2"))->text();
}

QString SyncProgram::storedTimes()
{
    QString value;
    QString memo;
    TestStore::shared()->selectSysConfig(QStringLiteral("sysDataSynchronization"), value, memo);
    return value;
}
