#include "ConfigFile.h"
#include "PackageFixture.h"
#include "PublicData.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServicesStandIn.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The local stand-in of the maker's services, as tools/run starts it,
// driven through the subject chooser.
class TstServicesStandIn : public QObject
{
    Q_OBJECT

private slots:
    void chooserInstallsTheSecondSubject();
};

void TstServicesStandIn::chooserInstallsTheSecondSubject()
{
    TempProgramFolder folder;
    ServicesStandIn standIn(folder.path(), folder.filePath(QStringLiteral("work")));
    QVERIFY2(standIn.start(), qPrintable(standIn.errorText()));
    QVERIFY(ServicesStandIn::writeServerUrls(folder.path(), standIn.baseUrl()));
    QCOMPARE(ConfigFile::value(QStringLiteral("Server/PackageUrl")), standIn.baseUrl());
    PublicData::getPublicData()->agentId = 282;

    auto* dialog = new SelectSubjectsDialog;
    QSignalSpy switched(dialog, &SelectSubjectsDialog::sendCurrentDBPath);
    dialog->startSelectSubjects(QString(), 0);
    QVERIFY(QTest::qWaitFor([&] { return dialog->subjectCells().size() == 2; }, 10000));
    SelectSubjectCell* second = dialog->subjectCells().at(1);
    QCOMPARE(second->name(), QStringLiteral("2027 临床助理医师 题库"));
    QCOMPARE(second->folder(), QStringLiteral("data/installnew_LCZL"));
    second->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
    QVERIFY(switched.wait(30000));
    QCOMPARE(switched.first().first().toString(), QStringLiteral("data/installnew_LCZL"));

    const QString bank = folder.filePath(QStringLiteral("data/installnew_LCZL/MedicalDB.db"));
    QCOMPARE(PackageFixture::value(bank, QStringLiteral("select value from sysConfig where key = 'sysKeMu'")).toString(),
             QStringLiteral("LCZL"));
    QCOMPARE(PackageFixture::value(bank, QStringLiteral("select count(*) from tQue")).toInt(), 2000);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("data/installnew_LCZL/images/xindiantu1.png"))).isFile());

    delete dialog;
    SqliteClass::getInstance()->closeDB();
}

QTEST_MAIN(TstServicesStandIn)
#include "tst_servicesstandin.moc"
