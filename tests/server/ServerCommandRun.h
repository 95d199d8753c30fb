#pragma once

#include <QStringList>

// One run of kestrova-server's command line in the test process: its exit
// status and the lines it printed.
struct ServerCommandRun
{
    int code = 0;
    QStringList out;
    QStringList err;

    static ServerCommandRun of(const QStringList& arguments);
};
