#pragma once

#include <QString>

// One item of the "AddData" list file.
struct AddDataItem
{
    bool isUrl = false;
    int id = 0;
    int addType = 0;
    QString urlPath;
    QString addIconPath;
    QString addName;
    QString addLoadPath;
};
