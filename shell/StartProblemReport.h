#pragma once

#include <QObject>
#include <QString>

class ServiceDialogOpeners;

// What a start that cannot open the bank shows: the subject chooser (when
// it can be shown) and the notice naming the cause (StartProblemNotice),
// which for a bank the backup may mend also offers "还原备份". The notice
// stays while the restore runs; closed, it still ends the program when
// nothing else is shown.
class StartProblemReport : public QObject
{
    Q_OBJECT
public:
    // `openers` belong to the window that owns this, `parent`.
    StartProblemReport(ServiceDialogOpeners& openers, QObject* parent);

    // No data folder: only the chooser opens; the notice says `problem`
    // when no chooser can be shown.
    void chooseSubject(const QString& problem);
    // The chooser shows the catalogue: it never fetches the last package by
    // itself. `restoreFolder`: the folder whose bank the notice offers to
    // restore. `bankThere`: a bank file is in place, unreadable.
    // `againFolder`: the subject folder of that bank; the notice offers
    // "重新下载", which has the chooser download that subject again.
    void report(const QString& cause, const QString& restoreFolder = QString(), bool bankThere = false,
                const QString& againFolder = QString());
    // The restore has replaced the bank the start stopped at: the notice
    // and the chooser close, for the start to run again.
    void closeForRestart();

private:
    void downloadAgain(const QString& folder);

    ServiceDialogOpeners& m_openers;
};
