#include "StartProblemReport.h"

#include "MyMessageBox.h"
#include "ServiceDialogOpeners.h"
#include "StartCheck.h"
#include "StartProblemNotice.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

StartProblemReport::StartProblemReport(ServiceDialogOpeners& openers, QObject* parent)
    : QObject(parent)
    , m_openers(openers)
{
}

void StartProblemReport::chooseSubject(const QString& problem)
{
    m_openers.openSubjectChooser();
    if (!m_openers.subjectChooser())
        StartProblemNotice::show(StartCheck::message(problem, false));
}

void StartProblemReport::report(const QString& cause, const QString& restoreFolder, bool bankThere,
                                const QString& againFolder)
{
    // The catalogue, never the last package fetched again by itself: a
    // subject missing or unreadable is the student's to choose again.
    m_openers.openSubjectCatalogue();
    const QWidget* chooser = m_openers.subjectChooser();
    const bool chooserShown = chooser && chooser->isVisible();
    const bool again = chooserShown && bankThere && !againFolder.isEmpty();
    MyMessageBox* notice = StartProblemNotice::show(StartCheck::message(cause, chooserShown, again));
    if (again) {
        QPushButton* download = notice->addButton(QStringLiteral("重新下载"));
        connect(download, &QPushButton::clicked, this, [this, againFolder] { downloadAgain(againFolder); });
    }
    if (restoreFolder.isEmpty() || !ServiceDialogOpeners::canRestore())
        return;
    QPushButton* restore = notice->addButton(QStringLiteral("还原备份"));
    connect(restore, &QPushButton::clicked, this, [this, restoreFolder] { m_openers.openBackup(restoreFolder); });
}

void StartProblemReport::downloadAgain(const QString& folder)
{
    // A chooser of its own, which fetches the subject once its catalogue
    // is there; it shows the download, so the notice has said its part.
    QPointer<QWidget> shown = m_openers.subjectChooser();
    m_openers.openSubjectCatalogue(folder);
    if (shown && shown != m_openers.subjectChooser())
        shown->close();
    if (MyMessageBox* notice = StartProblemNotice::current())
        notice->close();
}

void StartProblemReport::closeForRestart()
{
    if (MyMessageBox* notice = StartProblemNotice::current())
        notice->close();
    m_openers.closeSubjectChooser();
}
