#include "StartProblemReport.h"

#include "MyMessageBox.h"
#include "ServiceDialogOpeners.h"
#include "StartCheck.h"
#include "StartProblemNotice.h"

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

void StartProblemReport::report(const QString& cause, const QString& restoreFolder, bool bankThere)
{
    if (bankThere)
        m_openers.openSubjectCatalogue();
    else
        m_openers.openSubjectChooser();
    const QWidget* chooser = m_openers.subjectChooser();
    MyMessageBox* notice = StartProblemNotice::show(StartCheck::message(cause, chooser && chooser->isVisible()));
    if (restoreFolder.isEmpty() || !ServiceDialogOpeners::canRestore())
        return;
    QPushButton* restore = notice->addButton(QStringLiteral("还原备份"));
    connect(restore, &QPushButton::clicked, this, [this, restoreFolder] { m_openers.openBackup(restoreFolder); });
}

void StartProblemReport::closeForRestart()
{
    if (MyMessageBox* notice = StartProblemNotice::current())
        notice->close();
    m_openers.closeSubjectChooser();
}
