/*
 * Drives the learning-record page on a small temporary bank and checks what it lists, shows and
 * deletes; one test takes a single cell without page or bank. The helpers reach the widgets by
 * object name, read the list back through its cell widgets and answer the confirmation that a
 * row's delete button brings up. Each page test writes the bank, opens a store on it and builds
 * the page on that store, so the locals are destroyed in the safe reverse order. Deletions are
 * checked in the list and, at several points, in the stored records, because each cell carries its
 * own row number, which must follow when a row above it goes.
 */
#include "BankFixture.h"
#include "ChoiceDialog.h"
#include "LearnReportCell.h"
#include "LearnReportWidget.h"
#include "ModalDialogHandler.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "ViewerBank.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");

// Mock-exam records 1 to 5, stored out of order, and two dialogue exams.
const QStringList kRecords = {
    QStringLiteral("insert into ConfigTable values ('1', '2016-03-01 08:00:00', '1', '<p>报告一</p>', '10/6/1', '1')"),
    QStringLiteral("insert into ConfigTable values ('2', '2016-03-05 08:00:00', '1', '<p>报告二</p>', '3/3/0', '2')"),
    QStringLiteral("insert into ConfigTable values ('3', '2016-03-03 08:00:00', '1', '<p>报告三</p>', '4/1/1', '3')"),
    QStringLiteral("insert into ConfigTable values ('4', '2016-03-09 08:00:00', '1', '<p>报告四</p>', '2/0/2', '4')"),
    QStringLiteral("insert into ConfigTable values ('11', '2016-04-01 10:00:00', '0', '<p>对话一</p>', '1/1/0', '11')"),
    QStringLiteral("insert into ConfigTable values ('12', '2016-04-02 10:00:00', '0', '<p>对话二</p>', '1/0/1', '12')"),
};

QTableWidget* tableOf(LearnReportWidget& page)
{
    return page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
}

LearnReportCell* cellAt(LearnReportWidget& page, int row)
{
    return qobject_cast<LearnReportCell*>(tableOf(page)->cellWidget(row, 0));
}

QList<int> listedIds(LearnReportWidget& page)
{
    // Gives the ids in the order of the rows, so one comparison covers both content and sorting.
    // Every row must hold a LearnReportCell; a record without a usable number appears as 0.
    QList<int> ids;
    for (int row = 0; row < tableOf(page)->rowCount(); ++row)
        ids << cellAt(page, row)->reportId();
    return ids;
}

QString viewerText(LearnReportWidget& page)
{
    // Plain text drops the paragraph markup of the stored reports, so the tests compare only the
    // words.
    return page.findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText();
}

void clickRow(LearnReportWidget& page, int row)
{
    QTableWidget* table = tableOf(page);
    table->setCurrentCell(row, 0);
    // The signal is invoked by name with the model index of the row. The current cell is set
    // first, as it would be after a real click.
    QMetaObject::invokeMethod(table, "clicked", Q_ARG(QModelIndex, table->model()->index(row, 0)));
}

// Presses the delete button of `row` and answers the confirmation.
void deleteRow(LearnReportWidget& page, int row, bool confirm)
{
    cellAt(page, row)->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    ChoiceDialog* dialog = nullptr;
    // The button's click() returns with the dialog still open, so the dialog is looked up among
    // the top-level windows. A failed check below leaves only this helper: the test is marked as
    // failed, but the caller goes on.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ChoiceDialog*>(w); d && d->isVisible())
            dialog = d;
    }
    QVERIFY(dialog);
    QVERIFY(ModalDialogHandler::textsOf(dialog).contains(QStringLiteral("您确定要删除该学习记录吗？")));
    dialog->findChild<QPushButton*>(confirm ? QStringLiteral("pushButton_save") : QStringLiteral("pushButton_save_2"))
        ->click();
    // Deletes what was released through deleteLater(), so that the next call does not come across
    // a dialog or cell that is already finished with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestLearnReport : public QObject
{
    Q_OBJECT

private slots:
    void cellShowsTimeAndAsksToDeleteItsRecord()
    {
        LearnReportCell cell(nullptr, kSkin);
        cell.setReport(ExamRecordRow{QStringLiteral("12"), QStringLiteral("1"), QDateTime(QDate(2016, 3, 7), QTime(9, 5, 0))});
        cell.setRow(2);
        // Month and day stand without leading zeros, while the hour is padded to two digits: 9:05
        // on 7 March becomes 09:05:00.
        const QString expected = QStringLiteral("2016年3月7日 09:05:00");
        QCOMPARE(cell.reportText(), expected);
        QCOMPARE(cell.findChild<QLabel*>(QStringLiteral("label_text"))->text(), expected);
        QCOMPARE(cell.reportId(), 12);
        // The cross is read as what it does, to which record.
        QCOMPARE(cell.findChild<QPushButton*>(QStringLiteral("pushButton"))->accessibleName(),
                 QStringLiteral("删除记录：") + expected);

        QSignalSpy asked(&cell, &LearnReportCell::sendCellState);
        cell.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        QCOMPARE(asked.size(), 1);
        // The signal carries 1, then the record's id, then the row given to setRow(), so a cell
        // with an outdated row would report the wrong place.
        QCOMPARE(asked.first(), (QList<QVariant>{1, 12, 2}));

        // The text x9 is not a number as a whole, so the id becomes 0, which the page does not
        // delete by.
        cell.setReport(ExamRecordRow{QStringLiteral("x9"), QStringLiteral("1"), QDateTime()});
        QCOMPARE(cell.reportId(), 0);
    }

    void recordsAreListedNewestFirstAndShownWithTheirCounts()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path(), {}, kRecords));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        LearnReportWidget page(*store);
        page.setSkinColor(kSkin);
        page.show();
        page.showTalkRecords();
        QCOMPARE(listedIds(page), (QList<int>{12, 11}));

        page.findChild<QPushButton*>(QStringLiteral("pushButton_noni"))->click();
        // Record 9 is not in kRecords; it comes with the bank that ViewerBank::write makes. The
        // order follows the time and not the id: record 4 is of 9 March, records 2, 3 and 1 are of
        // 5, 3 and 1 March.
        QCOMPARE(listedIds(page), (QList<int>{4, 9, 2, 3, 1}));
        QCOMPARE(tableOf(page)->rowHeight(0), 28);

        clickRow(page, 4);
        QCOMPARE(viewerText(page), QStringLiteral("报告一"));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("label_title"))->text().contains(cellAt(page, 4)->reportText()));
        // The stored 10/6/1 holds the total, the correct ones and those not done. The wrong ones
        // are what remains: 10 - 6 - 1 = 3.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_question"))->text(),
                 QStringLiteral("总题：10  正确：6  错误：<font color=\"#FF0000\">3</font> "
                                "未做:<font color=\"#FF0000\">1</font>"));

        // The mock-exam button keeps the report; the dialogue one clears it.
        page.findChild<QPushButton*>(QStringLiteral("pushButton_noni"))->click();
        QCOMPARE(viewerText(page), QStringLiteral("报告一"));
        page.showTalkRecords();
        QVERIFY(viewerText(page).isEmpty());
        // The count line is not cleared together with the report and still shows the figures of
        // the record opened last.
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("label_question"))->text().contains(QStringLiteral("总题：10")));
    }

    // A skin picked while the page lists records recolours the selected kind
    // button at once, whichever kind is listed; the other stays grey.
    void kindButtonsTakeANewSkin()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path(), {}, kRecords));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        const QString pink = QStringLiteral("255,127,167,255");
        LearnReportWidget page(*store);
        page.setSkinColor(kSkin);
        page.show();
        page.showTalkRecords();
        auto* talk = page.findChild<QPushButton*>(QStringLiteral("pushButton_talk"));
        auto* mock = page.findChild<QPushButton*>(QStringLiteral("pushButton_noni"));
        // Set while the list is up and with no click in between, so setSkinColor() itself has to
        // restyle the buttons.
        page.setSkinColor(pink);
        QVERIFY(talk->styleSheet().contains(QStringLiteral("background-color: rgba(%1)").arg(pink)));
        QVERIFY(!talk->styleSheet().contains(kSkin));
        QVERIFY(!mock->styleSheet().contains(QLatin1String("background-color")));

        mock->click();
        page.setSkinColor(kSkin);
        QVERIFY(mock->styleSheet().contains(QStringLiteral("background-color: rgba(%1)").arg(kSkin)));
        QVERIFY(!talk->styleSheet().contains(QLatin1String("background-color")));
    }

    void deletingRemovesTheRowAndRenumbersTheRest()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path(), {}, kRecords));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        LearnReportWidget page(*store);
        page.setSkinColor(kSkin);
        page.findChild<QPushButton*>(QStringLiteral("pushButton_noni"))->click();
        QCOMPARE(listedIds(page), (QList<int>{4, 9, 2, 3, 1}));
        clickRow(page, 0);
        QCOMPARE(viewerText(page), QStringLiteral("报告四"));

        deleteRow(page, 2, false);   // cancelled
        QCOMPARE(listedIds(page), (QList<int>{4, 9, 2, 3, 1}));
        // The six records of kRecords and record 9.
        QCOMPARE(ViewerBank::examRecords(*store).size(), 7);

        deleteRow(page, 2, true);    // another row than the one shown
        QCOMPARE(listedIds(page), (QList<int>{4, 9, 3, 1}));
        QCOMPARE(viewerText(page), QStringLiteral("报告四"));
        // A line starts with id, kind and counts, so 2|1| can only be record 2: record 12 also
        // ends in 2, but it is a dialogue and reads 12|0|.
        QVERIFY(!ViewerBank::examRecords(*store).join(QLatin1Char(' ')).contains(QStringLiteral("2|1|")));

        // The former rows 3 and 4 now stand in rows 2 and 3 and delete their own records.
        deleteRow(page, 3, true);
        QCOMPARE(listedIds(page), (QList<int>{4, 9, 3}));
        deleteRow(page, 2, true);
        QCOMPARE(listedIds(page), (QList<int>{4, 9}));
        QCOMPARE(ViewerBank::examRecords(*store), (QStringList{QStringLiteral("4|1|2/0/2"), QStringLiteral("9|1|5/3/1"),
                                                         QStringLiteral("11|0|1/1/0"), QStringLiteral("12|0|1/0/1")}));

        deleteRow(page, 0, true);    // the row shown
        QVERIFY(viewerText(page).isEmpty());
        QCOMPARE(listedIds(page), (QList<int>{9}));
    }

    void failedOrRefusedDeleteKeepsTheRow()
    {
        TempProgramFolder folder;
        // Neither x nor abc is a number, so this record is listed with id 0, and its date in 2017
        // puts it above record 9.
        QVERIFY(ViewerBank::write(folder.path(), {},
                                  {QStringLiteral("insert into ConfigTable values ('x', '2017-01-01 00:00:00', '1', "
                                                  "'', '1/0/0', 'abc')")}));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        LearnReportWidget page(*store);
        page.findChild<QPushButton*>(QStringLiteral("pushButton_noni"))->click();
        QCOMPARE(listedIds(page), (QList<int>{0, 9}));

        // A record without a positive number is not deleted by number 0.
        deleteRow(page, 0, true);
        QCOMPARE(listedIds(page), (QList<int>{0, 9}));

        // The trigger makes each delete on the table fail inside SQLite. Record 9 has a valid
        // number, so this covers an error from the store, not the refusal of number 0 above.
        QVERIFY(ViewerBank::exec(*store, QStringLiteral("create trigger keep before delete on ConfigTable "
                                                "begin select raise(abort, 'kept'); end")));
        deleteRow(page, 1, true);
        QCOMPARE(listedIds(page), (QList<int>{0, 9}));
        QVERIFY(ViewerBank::examRecords(*store).contains(QStringLiteral("9|1|5/3/1")));
    }
};

QTEST_MAIN(TestLearnReport)
#include "tst_learnreport.moc"
