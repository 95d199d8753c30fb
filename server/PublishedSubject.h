#pragma once

#include <QList>
#include <QString>

// One subject of the catalogue as it was published: where the chooser shows
// it, its code (the package is "installnew_<code>.zip") and the bank's own
// goods and ISN, by which the repair request names it.
struct PublishedSubject
{
    // A goods and ISN pair under which a bank of the subject went out.
    struct BankName
    {
        QString goods;
        QString isn;
    };

    QString code;
    QString category;
    QString subCategory;
    QString name;
    QString goods;       // sysTypeGoods of the published bank
    QString isn;         // sysTypeISN of the published bank
    QString publishedAt; // server UTC, ISO
    QString updatedAt;   // server UTC, ISO: the last new bank
    // Every other name its banks carried: the students' banks still ask by
    // them for their repair.
    QList<BankName> earlierNames;

    // Whether a bank with this goods and ISN is one of this subject's: its
    // present name, or (with `earlier`) one its banks went out under.
    bool isNamed(const QString& bankGoods, const QString& bankIsn, bool earlier = true) const
    {
        if (bankIsn.isEmpty())
            return false;
        if (bankGoods == goods && bankIsn == isn)
            return true;
        for (const BankName& n : earlierNames) {
            if (earlier && n.goods == bankGoods && n.isn == bankIsn)
                return true;
        }
        return false;
    }
};
