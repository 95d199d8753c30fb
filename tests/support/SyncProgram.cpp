#include "SyncProgram.h"

#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "JobsBank.h"
#include "PublicData.h"
#include "ReviewBook.h"
#include "SqliteClass.h"

#include <QLabel>

SyncProgram::~SyncProgram()
{
    ReviewBook::release();
    SqliteClass::getInstance()->setDBPath(QString());
    SqliteClass::getInstance()->closeDB();
}

bool SyncProgram::useServer(const QString& baseUrl)
{
    return ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), baseUrl)
           && ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), baseUrl);
}

bool SyncProgram::openBank(const QString& name, const QStringList& rows, QString* error)
{
    SqliteClass::getInstance()->closeDB();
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
    auto* dialog = new DataSynchronizationDialog(*SqliteClass::getInstance(), nullptr);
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
    SqliteClass::getInstance()->selectSysConfig(QStringLiteral("sysDataSynchronization"), value, memo);
    return value;
}
