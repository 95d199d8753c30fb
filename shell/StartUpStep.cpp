#include "StartUpStep.h"

#include "ConfigFile.h"
#include "ProgramFolder.h"
#include "ProgramLauncher.h"
#include "PublicData.h"
#include "SingleInstanceGuard.h"
#include "StartCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {
StartUpStep::UpdaterLauncher& updaterLauncher()
{
    static StartUpStep::UpdaterLauncher launcher;
    return launcher;
}

QString& updaterFolder()
{
    static QString folder;
    return folder;
}

// Set when the check before the window has made this start's hand-over
// decision and kept the program: the window's first step does not make it
// again (the mark it read is gone by then).
bool g_decidedBeforeWindow = false;

// Set for the updater, which passes it on to the program it starts: that
// start knows it follows a hand-over.
const char kHandedOver[] = "KESTROVA_HANDED_OVER";

// Edition whose logo type is 0 or 2 report the maker's own agent id.
const int kMakerAgentId = 282;
}

void StartUpStep::setUpdaterLauncher(const UpdaterLauncher& launcher)
{
    updaterLauncher() = launcher;
}

void StartUpStep::setUpdaterFolder(const QString& folder)
{
    updaterFolder() = folder;
}

int StartUpStep::applyLogoType()
{
    const int logoType = ConfigFile::value(QStringLiteral("Logo/Type")).toInt();
    PublicData* publicData = PublicData::getPublicData();
    publicData->agentId = (logoType == 0 || logoType == 2) ? kMakerAgentId : logoType;
    publicData->logoType = logoType;
    return logoType;
}

bool StartUpStep::startUpdater(bool inPlace)
{
    const QDir folder(updaterFolder().isEmpty() ? ProgramFolder::executableFolder() : updaterFolder());
    const QString program = folder.absoluteFilePath(ProgramFolder::updaterFileName());
    // Exactly one empty argument, as the updater expects from its peer.
    const QStringList arguments{QString()};
    // Only the updater and what it starts inherit the mark.
    qputenv(kHandedOver, "1");
    const QFileInfo info(program);
    bool started = false;
    if (inPlace && !updaterLauncher())
        qDebug() << "UpdateTarnel.exe takes this process's place";
    if (updaterLauncher())
        started = updaterLauncher()(program, arguments);
    else if (inPlace)
        started = ProgramLauncher::replaceProcess(info.fileName(), info.absolutePath());
    else
        started = ProgramLauncher::startDetached(info.fileName(), info.absolutePath());
    qunsetenv(kHandedOver);
    return started;
}

StartUpStep::Outcome StartUpStep::run(Occasion occasion)
{
    Outcome outcome;
    // Every start reads from what a new process holds: a bank reopened in
    // the running program must not keep the subject open before (its code
    // and synchronisation times would send this bank's answers under it).
    PublicData::getPublicData()->forgetStartValues();
    // Without its settings the program can neither hand over nor open a bank.
    const QString config = StartCheck::configProblem();
    if (!config.isEmpty()) {
        qDebug() << "[Error:]" << config;
        outcome.next = ReportProblem;
        outcome.problem = config;
        return outcome;
    }
    // Known before anything can open (the subject chooser sends the agent id).
    outcome.logoType = applyLogoType();

    const bool decided = g_decidedBeforeWindow || occasion == BankReopened;
    g_decidedBeforeWindow = false;
    if (!decided && handOverIfDue()) {
        outcome.next = EndProgram;
        return outcome;
    }

    if (!QDir(QStringLiteral("./data")).exists()) {
        outcome.next = ChooseSubject;
        outcome.problem = QStringLiteral("找不到题库文件夹“%1”。").arg(StartCheck::resolvedFolder(QString()));
        return outcome;
    }
    outcome.next = OpenBank;
    return outcome;
}

bool StartUpStep::handOverBeforeWindow()
{
    if (!StartCheck::configProblem().isEmpty())
        return false;
    // A program already running in this folder (or one writing its lock
    // now) is brought to the front by the window's start; nothing is handed
    // over beside it. A lock left by a program that is gone is no reason to
    // connect to the display first: the start the updater makes takes it
    // over. Only looked at: taking the lock would write and sync it, which
    // costs more than the rest of this step.
    const QFileInfo lock(QDir::current().filePath(SingleInstanceGuard::lockFileName()));
    if ((lock.exists() || lock.isSymLink()) && !SingleInstanceGuard::leftBehind(QDir::currentPath()))
        return false;
    // The updater takes this process's place: nothing here needs ending.
    if (handOverIfDue(true))
        return true;
    g_decidedBeforeWindow = true;
    return false;
}

bool StartUpStep::handOverIfDue(bool inPlace)
{
    const QString model = ConfigFile::value(QStringLiteral("AppModel/model"));
    // Read once: a later start of this process's own children hands over again.
    const bool handedOver = qEnvironmentVariableIsSet(kHandedOver);
    qunsetenv(kHandedOver);
    if (model.toInt() != 1 && handedOver) {
        // The updater hands back by this mark alone when it installed
        // nothing (it spares the file a flush); whatever the file holds, the
        // two programs hand over once per start.
        qDebug() << "started by UpdateTarnel (AppModel/model reads" << model << "): no second hand-over";
    } else if (model.toInt() != 1) {
        // The updater hands back by writing AppModel/model = 1. Where the
        // settings cannot be written that never sticks, and the two
        // programs would start each other for ever.
        if (!ConfigFile::setValue(QStringLiteral("AppModel/model"), model.isEmpty() ? QStringLiteral("0") : model)) {
            qDebug() << "[Error:]" << "AppModel/model cannot be written, UpdateTarnel not started";
        } else if (startUpdater(inPlace)) {
            qDebug() << "启动UpdateTarnel.exe成功";
            return true;
        } else {
            qDebug() << "启动UpdateTarnel.exe失败.";
        }
    }
    return false;
}

void StartUpStep::finish()
{
    ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0"));
}
