#pragma once

#include <QString>

// One subject of the catalogue as it was published: where the chooser shows
// it, its code (the package is "installnew_<code>.zip") and the bank's own
// goods and ISN, by which the repair request names it.
struct PublishedSubject
{
    QString code;
    QString category;
    QString subCategory;
    QString name;
    QString goods;       // sysTypeGoods of the published bank
    QString isn;         // sysTypeISN of the published bank
    QString publishedAt; // server UTC, ISO
    QString updatedAt;   // server UTC, ISO: the last new bank
};
