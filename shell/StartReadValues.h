#pragma once

#include <QString>

// The program-wide values that a start reads from Config.ini and from the
// bank it opens (PublicData holds them). Every start begins from these
// defaults, a bank reopened inside the running program too, so that
// nothing read for the subject open before survives into the next one.
struct StartReadValues
{
    QString proxyButtonText1;
    QString proxyButtonText2;
    QString proxyButtonText3;
    QString machineId;
    bool isDataSynchronization = false;
    QString keMu;
    QString dataSynchronization;
    int logoType = 0;
    int agentId = 0;
};
