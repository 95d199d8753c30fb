#include "AccessibleNames.h"
#include "ConfigFile.h"
#include "ConfigMenu.h"
#include "DataRecoveryWidget.h"
#include "DataServicesInstaller.h"
#include "ExamPagesFixture.h"
#include "ExamRoomFixture.h"
#include "ExamRoomOpener.h"
#include "HttpStandIn.h"
#include "MainObject.h"
#include "MainWidget.h"
#include "NewTalkExamForm.h"
#include "PageFactory.h"
#include "PaperPart.h"
#include "PublicData.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "ReviewBook.h"
#include "SampleBank.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "StartUpStep.h"
#include "StatusAnnouncer.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "ZipFixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace ExamRoomFixture;

namespace {

const char kStepRepair[] = "repair";
const char kStepDownload[] = "download";

// A subject package: the sample bank.
QByteArray samplePackage()
{
    QFile bank(SampleBank::builtFile());
    if (!bank.open(QIODevice::ReadOnly))
        return QByteArray();
    ZipFixture zip;
    zip.addFile(QStringLiteral("MedicalDB.db"), bank.readAll());
    return zip.bytes();
}

void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

QuestionTypeTipDialog3* leaveQuestion()
{
    for (QuestionTypeTipDialog3* dialog : shown<QuestionTypeTipDialog3>()) {
        if (dialog->windowTitle() == QStringLiteral("退出考试"))
            return dialog;
    }
    return nullptr;
}
} // namespace

// A room with answers stays while the program replaces the bank under it
// (数据修复, a subject downloaded from 在线下载科目) in a folder laid out as
// installed, with the updater beside the program: the room asks first and
// the step waits for it; the step done, the program goes on in a rebuilt
// window (the updater had its turn at the start) and tells what was done
// where the focus is.
class TstRoomAndBankSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void roomAsksAndTheOutcomeIsTold_data();
    void roomAsksAndTheOutcomeIsTold();
};

void TstRoomAndBankSteps::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstRoomAndBankSteps::cleanup()
{
    closeEverything();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StartUpStep::setUpdaterFolder(QString());
    for (int entry = ServiceDialogFactory::SubjectChooser; entry <= ServiceDialogFactory::ServerSettings; ++entry)
        ServiceDialogFactory::setOpener(ServiceDialogFactory::Entry(entry), ServiceDialogFactory::Opener());
    ServiceDialogFactory::setBankCleanUp({});
    PageFactory::reset();
    PublicData::getPublicData()->subjectNews.clear();
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    TestStore::shared()->setDBPath(QString());
}

void TstRoomAndBankSteps::roomAsksAndTheOutcomeIsTold_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("news");

    QTest::newRow("数据修复") << kStepRepair << DataRecoveryWidget::repairedText();
    QTest::newRow("在线下载科目") << kStepDownload << QStringLiteral("科目“外科学”下载完成，已打开");
}

void TstRoomAndBankSteps::roomAsksAndTheOutcomeIsTold()
{
    QFETCH(QString, step);
    QFETCH(QString, news);

    // As installed: the updater beside the program, which has just run.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    const QString handedOver = folder.filePath(QStringLiteral("handed-over.txt"));
    {
        QFile updater(folder.filePath(QStringLiteral("UpdateTarnel")));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/handed-over.txt\"\n");
        updater.close();
        QVERIFY(updater.setPermissions(updater.permissions() | QFile::ExeOwner));
    }
    StartUpStep::setUpdaterFolder(folder.path());
    QVERIFY(SampleBank::installInto(folder.path()));

    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), server.baseUrlText()));
    const QByteArray package = samplePackage();
    QVERIFY(!package.isEmpty());
    server.route("GET", "/mobi/verDb.php",
                 HttpStandIn::Reply::json(
                     QStringLiteral("{\"downlink\":\"%1/installnew_LCYS.zip\"}").arg(server.baseUrlText()).toUtf8()));
    server.route("GET", "/installnew_LCYS.zip", HttpStandIn::Reply::ok(package));
    server.route("GET", "/courseMenu/cataData.php",
                 HttpStandIn::Reply::json(QStringLiteral("[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":["
                                                         "{\"Subname\":\"外科学\",\"downlink\":\"%1/install_waike.zip\"}]}]}]")
                                              .arg(server.baseUrlText())
                                              .toUtf8()));
    server.route("GET", "/installnew_waike.zip", HttpStandIn::Reply::ok(package));
    const QString packagePath = step == kStepRepair ? QStringLiteral("/installnew_LCYS.zip")
                                                    : QStringLiteral("/installnew_waike.zip");

    ExamPagesFixture::installStudyPages();
    DataServicesInstaller::install(*TestStore::shared());
    // The clean-up after a subject change is not what this test is about.
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    QPointer<MainWidget> window = owner.mainWidget();
    QVERIFY(window->isVisible());

    // 开始考试, one question answered.
    QList<PaperPart*> rows = mockRows({{1, 3}});
    QPointer<QWidget> opened = ExamRoomOpener::openMockExam(*TestStore::shared(), window->skinColor(), rows);
    freeRows(rows);
    auto* room = qobject_cast<NewTalkExamForm*>(opened.data());
    QVERIFY(room);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 30000);
    qDeleteAll(shown<QuestionTypeTipDialog>());
    QVERIFY(activate(room));
    pickOption(room, 0);
    QCOMPARE(room->answeredCount(), 1);

    // The step, as the main window starts it.
    QPointer<QWidget> dialog;
    const auto startStep = [&] {
        if (step == kStepRepair) {
            if (!dialog) {
                window->receiveMoveFunctionOutOutline(5);
                dialog = shown<DataRecoveryWidget>().value(0);
            }
            if (dialog)
                press(dialog, "pushButton_startdatarecovery");
            return;
        }
        if (!dialog) {
            window->receiveConfigAction(ConfigMenu::Subjects);
            dialog = shown<SelectSubjectsDialog>().value(0);
        }
        auto* chooser = qobject_cast<SelectSubjectsDialog*>(dialog.data());
        if (!chooser || !QTest::qWaitFor([chooser] { return chooser->subjectCells().size() == 1; }, 30000))
            return;
        press(chooser->subjectCells().first(), "pushButton_save");
    };

    // The room asks 退出考试; on 取消 it stays with its answer and the step
    // has not gone ahead.
    startStep();
    QVERIFY(dialog);
    QTRY_VERIFY(leaveQuestion());
    // Nothing of the step stays over the question.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowStaysOnTopHint));
    press(leaveQuestion(), "btn_cancel");
    QVERIFY(room->isVisible());
    QCOMPARE(room->answeredCount(), 1);
    QVERIFY(server.requestsTo(packagePath).isEmpty());
    QCOMPARE(owner.mainWidget(), window.data());

    // Asked again and left: the step goes ahead.
    startStep();
    QTRY_VERIFY(leaveQuestion());
    press(leaveQuestion(), "btn_confirm");
    QTRY_VERIFY(!opened);
    QTRY_VERIFY_WITH_TIMEOUT(owner.mainWidget() != window.data(), 30000);
    QCOMPARE(server.requestsTo(packagePath).size(), 1);

    // No second hand-over: the rebuilt window shows, and the outcome is
    // told where its focus lands, on its first page.
    MainWidget* rebuilt = owner.mainWidget();
    QVERIFY(rebuilt->isVisible());
    QVERIFY(!QFile::exists(handedOver));
    QApplication::setActiveWindow(rebuilt);
    QVERIFY(QTest::qWaitForWindowActive(rebuilt));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && rebuilt->page(0)->isAncestorOf(focus));
    QCOMPARE(StatusAnnouncer::toldOn(focus), news);
    QVERIFY(!QFile::exists(handedOver));
}

QTEST_MAIN(TstRoomAndBankSteps)
#include "tst_roomandbanksteps.moc"
