/*
 * Drives the main window from page to page by number, 10 for the reports and 12 for the exam
 * guide, and checks that just the chosen one is visible. One report is stored before page 10 is
 * first opened, so its table has a row to click. Coming back must find the same page object, its
 * table filled again and its viewer cleared.
 */
#include "ExamOutlineWidget.h"
#include "LearnReportWidget.h"
#include "MainWidget.h"
#include "PageFactory.h"
#include "ReviewInstaller.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLayout>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The learning-report and exam-guide pages in the real main window, on the
// sample bank.
class TestReportPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ReviewInstaller::install(*TestStore::shared()); }
    void cleanupTestCase() { PageFactory::reset(); }

    void switchingShowsAndRefreshesBothPages()
    {
        // Declared before the window, so it is destroyed after it.
        TempProgramFolder folder(TempProgramFolder::defaultConfig()
                                 + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
        QVERIFY(SampleBank::installInto(folder.path()));
        std::unique_ptr<MainWidget> window(new MainWidget(*TestStore::shared()));
        window->createConfigMenu();
        QCOMPARE(window->startUp(), 0);

        QCOMPARE(TestStore::shared()->InsertExamTable(0, QStringLiteral("<p>报告</p>"), QStringLiteral("3/2/0")), 0);

        window->receiveButtonSlot(10);
        auto* reports = qobject_cast<LearnReportWidget*>(window->page(10));
        QVERIFY(reports && reports->isVisible());
        auto* table = reports->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        QCOMPARE(table->rowCount(), 1);
        table->setCurrentCell(0, 0);
        // setCurrentCell() does not emit clicked, so the signal is raised by hand to make the page
        // load the report text.
        QMetaObject::invokeMethod(table, "clicked", Q_ARG(QModelIndex, table->model()->index(0, 0)));
        QCOMPARE(reports->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("报告"));

        window->receiveButtonSlot(12);
        auto* outline = qobject_cast<ExamOutlineWidget*>(window->page(12));
        QVERIFY(outline && outline->isVisible());
        QVERIFY(!reports->isVisible());
        auto* tree = outline->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        QVERIFY(tree->topLevelItemCount() > 0);
        // Column 1 holds a code, and every top-level entry's code must begin with 00.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            QVERIFY(tree->topLevelItem(i)->text(1).startsWith(QStringLiteral("00")));

        // Back on the reports: dialogue exams again, with an empty viewer.
        window->receiveButtonSlot(10);
        // Pages are kept between visits, so the pointers taken earlier stay valid for the checks
        // that follow.
        QCOMPARE(window->page(10), reports);
        QVERIFY(reports->isVisible() && !outline->isVisible());
        QCOMPARE(table->rowCount(), 1);
        QVERIFY(reports->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText().isEmpty());
        TestStore::shared()->closeDB();
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
