#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "BLANKCellForm.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "NoteDialog.h"
#include "PracticeBank.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "SaveFailureNotice.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"
#include "YNCellForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
// The number lets a test look for a part of the note as well as the whole text in an error
// message.
const QString kNote = QStringLiteral("我的私人笔记 42");

// Finds the option row through the table's object name, so renaming the table in the form breaks
// these tests. The result is null if column 0 holds another kind of widget.
QuestionAnswerCellForm* row(QuestionCellForm* cell, int i)
{
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    return qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(i, 0));
}

// Top-level widgets include hidden ones, so a box counts only while it is visible.
QList<MyMessageBox*> shownBoxes()
{
    QList<MyMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<MyMessageBox*>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Gives an empty string when no notice is up, so a missing notice fails the text comparison
// instead of dereferencing null.
QString noticeText()
{
    MyMessageBox* box = SaveFailureNotice::current();
    return box ? box->findChild<QLabel*>(QStringLiteral("label_message"))->text() : QString();
}
}

// With a bank that takes no writes, every answer, favourite and note the
// user makes is told to have failed, and the cell shows what is stored.
class TestSaveFailures : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a bank made read-only by
    // one run is not met by the next.
    void init();
    void cleanup();
    void failedWritesAreToldAndNotShown();
    void otherCellsKeepTheStoredAnswer();
    void answersOnAFullDiskAreTold();
    void reasonInTheUsersWords_data();
    void reasonInTheUsersWords();
    void eachWriteKeepsItsOwnReason_data();
    void eachWriteKeepsItsOwnReason();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestSaveFailures::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(PracticeBank::open(m_folder->path()));
}

void TestSaveFailures::cleanup()
{
    // The notices and note editors are top-level windows of their own and may outlive the cell
    // that opened them, above all when a check fails halfway.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<NoteDialog*>(w) || qobject_cast<MyMessageBox*>(w))
            w->close();
    }
    // Deletions queued with deleteLater() normally wait for the event loop. They are carried out
    // here, while the bank is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The bank is closed before its folder goes, since Windows does not remove a file that is
    // still open.
    PracticeBank::close();
    m_folder.reset();
}

void TestSaveFailures::failedWritesAreToldAndNotShown()
{
    // Declared before the cell, so it is destroyed after it: the cell is handed plain pointers
    // into this group.
    std::unique_ptr<MainQuestion> group(PracticeBank::group(1, {1}));
    QuestionCellForm cell(PracticeBank::store());
    SubQuestion* q = group->subQuestions.first();
    cell.setQuestionData(1, group.get(), q, q->options, 0);
    cell.show();
    // The bank turns read-only under the open connection.
    QCOMPARE(PracticeBank::store().execSql(QStringLiteral("PRAGMA query_only = 1")), 0);

    // An answer: the row is not left picked, and the user is told.
    QSignalSpy states(&cell, &QuestionCellForm::sendState);
    QTest::mouseClick(row(&cell, 1)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
    QCOMPARE(row(&cell, 1)->isChecked(), 0);
    // The third argument is the answer. The last signal has to carry the stored one, which is
    // empty, and not the option just clicked.
    QCOMPARE(states.last().at(2).toString(), QString());
    QCOMPARE(PracticeBank::stored(1).answer, QString());
    QVERIFY(noticeText().startsWith(QStringLiteral("保存失败：题库文件只读")));
    // A second failure does not pile up another box.
    QTest::mouseClick(row(&cell, 0)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
    QCOMPARE(shownBoxes().size(), 1);
    SaveFailureNotice::current()->close();

    // A favourite: the button keeps what the bank has.
    auto* mark = cell.findChild<QPushButton*>(QStringLiteral("pushButton_mark"));
    // The question is not a favourite at the start, so the click tries to make it one and the
    // caption has to stay as it was.
    QTest::mouseClick(mark, Qt::LeftButton);
    QCOMPARE(mark->text(), QStringLiteral("未收藏"));
    QCOMPARE(shownBoxes().size(), 1);
    SaveFailureNotice::current()->close();

    // A note: the editor stays open with the text, the button says there is
    // no note, and the error text names the statement but not the note.
    auto* noteButton = cell.findChild<QPushButton*>(QStringLiteral("pushButton_note"));
    QTest::mouseClick(noteButton, Qt::LeftButton);
    NoteDialog* editor = nullptr;
    // The editor is created by the click and the test gets no pointer to it, so it is looked up
    // among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<NoteDialog*>(w); d && d->isVisible())
            editor = d;
    }
    QVERIFY(editor);
    editor->findChild<QTextEdit*>(QStringLiteral("textEdit"))->setPlainText(kNote);
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("pushButton_save")), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), kNote);
    QCOMPARE(noteButton->text(), QStringLiteral("添加笔记"));
    QVERIFY(noticeText().startsWith(QStringLiteral("保存失败：")));
    QCOMPARE(PracticeBank::stored(1).note, QString());
    QVERIFY2(!noticeText().contains(kNote), qPrintable(noticeText()));
    // The same write's own reason, as the cell logs it.
    QString error;
    // Called directly to read the raw reason, which holds more than the notice shows.
    QCOMPARE(PracticeBank::store().updateQueNote(1, kNote, &error), -1);
    // Looking for 42 as well catches a message that quotes only a piece of the note.
    QVERIFY2(!error.contains(kNote) && !error.contains(QStringLiteral("42")), qPrintable(error));
    // The placeholder shows that the statement is quoted as prepared, without the bound values.
    QVERIFY2(error.contains(QLatin1Char('?')), qPrintable(error));
}

// On a full disk the engine rolls the whole transaction back itself; the
// user is told why, and the program goes on once there is room again.
void TestSaveFailures::answersOnAFullDiskAreTold()
{
    std::unique_ptr<MainQuestion> group(PracticeBank::group(1, {1}));
    QuestionCellForm cell(PracticeBank::store());
    SubQuestion* q = group->subQuestions.first();
    cell.setQuestionData(1, group.get(), q, q->options, 0);
    cell.show();
    SqliteClass* store = &PracticeBank::store();
    // The bank may not grow, and the journal's pages are filled to the last byte.
    QCOMPARE(store->execSql(QStringLiteral("PRAGMA max_page_count = 1")), 0);
    // SQLite does not set the limit below the present size, so a limit of 1 means no further page.
    // Each size is inserted until it fails: large blobs use up the free pages, smaller ones the
    // gaps that remain, down to a single byte.
    for (int size : {4000, 1000, 200, 40, 8, 1}) {
        while (store->execSql(QStringLiteral("insert into tQueLog (queId, type, userAnswer) values (0, '999', "
                                             "zeroblob(%1))")
                                  .arg(size))
               == 0) {
        }
    }

    // The second round shows that the first failure left no broken transaction behind: the reason
    // is again the full disk.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(row(&cell, i)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
        QCOMPARE(row(&cell, i)->isChecked(), 0);
        QCOMPARE(noticeText(), QStringLiteral("保存失败：磁盘空间不足。"));
        QString error;
        QCOMPARE(store->updateQueAnswer(1, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("001"), &error), -1);
        // The engine has already ended the transaction, so a further ROLLBACK would fail with an
        // error of its own. That error must not end up in the reason.
        QVERIFY2(!error.contains(QStringLiteral("ROLLBACK")), qPrintable(error));
        // Closed so that the next round reads a new notice and not this one.
        SaveFailureNotice::current()->close();
    }
    QCOMPARE(PracticeBank::stored(1).answer, QString());

    // Room again: the next answer is kept.
    QCOMPARE(store->execSql(QStringLiteral("delete from tQueLog where type = '999'")), 0);
    // The page limit still holds. Deleting the filler rows, marked by type '999', frees space
    // inside the file, and that is enough for this answer.
    QTest::mouseClick(row(&cell, 1)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
    QCOMPARE(row(&cell, 1)->isChecked(), 1);
    QVERIFY(!PracticeBank::stored(1).answer.isEmpty());
}

void TestSaveFailures::eachWriteKeepsItsOwnReason_data()
{
    // The number picks the store call in eachWriteKeepsItsOwnReason(): 0 and 1 are the answer and
    // the note, any other value the favourite.
    QTest::addColumn<int>("write");
    QTest::newRow("answer") << 0;
    QTest::newRow("note") << 1;
    QTest::newRow("favourite") << 2;
}

// The reason a write failed comes back with the call: a job that fails on
// another thread before the notice is shown cannot put its reason in place.
void TestSaveFailures::eachWriteKeepsItsOwnReason()
{
    QFETCH(int, write);
    SqliteClass* store = &PracticeBank::store();
    QCOMPARE(store->execSql(QStringLiteral("PRAGMA query_only = 1")), 0);
    QString error;
    const int result = write == 0 ? store->updateQueAnswer(1, QStringLiteral("A"), QStringLiteral("3"),
                                                           QStringLiteral("001"), &error)
                     : write == 1 ? store->updateQueNote(1, kNote, &error)
                                  : store->updateQueFav(1, 1, &error);
    QCOMPARE(result, -1);
    // A separate copy, to compare with once the other thread has failed on the same store.
    const QString own = error;
    QVERIFY2(!own.contains(QStringLiteral("[Error:]")) && own.contains(QStringLiteral("tQue")), qPrintable(own));
    QVERIFY2(!own.contains(kNote), qPrintable(own));

    QString otherError;
    // The other thread fails on a missing table, a reason that cannot be mistaken for that of the
    // first write.
    QThread* other = QThread::create([store, &otherError] {
        store->execSql(QStringLiteral("select * from noSuchTable"), &otherError);
    });
    other->start();
    // otherError is written by the thread through a reference, so it is read only after wait() has
    // seen the thread end.
    QVERIFY(other->wait(10000));
    // QThread::create() leaves ownership with the caller, and a thread object must not be deleted
    // while it runs.
    delete other;
    QVERIFY(otherError.contains(QStringLiteral("noSuchTable")));
    QCOMPARE(error, own);
    QCOMPARE(SaveFailureNotice::message(error), SaveFailureNotice::message(own));
    QVERIFY(SaveFailureNotice::message(error).startsWith(QStringLiteral("保存失败：题库文件只读")));
}

void TestSaveFailures::otherCellsKeepTheStoredAnswer()
{
    // Earlier answers in the bank: true/false "B" (wrong), B1 first row "B" (right).
    SqliteClass* store = &PracticeBank::store();
    // The third argument is the state, "2" for wrong and "3" for right; the cells report the same
    // numbers from answerState() below.
    QCOMPARE(store->updateQueAnswer(6, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("001")), 0);
    QCOMPARE(store->updateQueAnswer(3, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("001")), 0);
    std::unique_ptr<MainQuestion> yn(PracticeBank::group(11, {6}));
    // Set by hand to match the row just written, so that the cell starts from the same answer as
    // the bank.
    yn->subQuestions.first()->userAnswer = QStringLiteral("B");
    std::unique_ptr<MainQuestion> b1(PracticeBank::group(7, {3, 4}));
    b1->subQuestions.first()->userAnswer = QStringLiteral("B");
    std::unique_ptr<MainQuestion> fillIn(PracticeBank::group(10, {5}));
    std::unique_ptr<MainQuestion> freeText(PracticeBank::group(14, {7}));
    // Has to come after the two updates above, which would otherwise fail as well.
    QCOMPARE(store->execSql(QStringLiteral("PRAGMA query_only = 1")), 0);

    // True/false: the stored choice stays checked.
    YNCellForm trueFalse(PracticeBank::store());
    trueFalse.setQuestion(1, yn.get(), 0);
    QSignalSpy ynStates(&trueFalse, &YNCellForm::sendAnswerState);
    QTest::mouseClick(trueFalse.findChild<QRadioButton*>(QStringLiteral("radioButton")), Qt::LeftButton);
    // Qt checks a radio button on the click itself and unchecks its neighbour, so after the failed
    // write the cell has to put both back.
    QVERIFY(!trueFalse.findChild<QRadioButton*>(QStringLiteral("radioButton"))->isChecked());
    QVERIFY(trueFalse.findChild<QRadioButton*>(QStringLiteral("radioButton_2"))->isChecked());
    QCOMPARE(trueFalse.answerState(), 2);
    // The signal carries the question's index, the state and the answer: still 2 and "B", as
    // stored.
    QCOMPARE(ynStates.last(), (QList<QVariant>{0, 2, QStringLiteral("B")}));
    QCOMPARE(PracticeBank::stored(6).answer, QStringLiteral("B"));
    QVERIFY(noticeText().startsWith(QStringLiteral("保存失败：")));
    SaveFailureNotice::current()->close();

    // Fill-in and free text: the question stays unanswered, the typed text
    // stays in the box for another try.
    BLANKCellForm blank(PracticeBank::store());
    blank.setQuestion(2, fillIn.get(), 0);
    SIMPLE_CASE_EXPLAINECellForm freeCell(PracticeBank::store());
    freeCell.setQuestion(3, freeText.get(), 0);
    // Both cells share the base class PlainAnswerCell, so one loop covers the two of them.
    for (PlainAnswerCell* cell : {static_cast<PlainAnswerCell*>(&blank), static_cast<PlainAnswerCell*>(&freeCell)}) {
        auto* box = cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"));
        box->setPlainText(kNote);
        // Created after setQuestion(), so the single signal expected below comes from the button
        // click.
        QSignalSpy states(cell, &PlainAnswerCell::sendAnswerState);
        QTest::mouseClick(cell->findChild<QPushButton*>(QStringLiteral("pushButton_showanswer")), Qt::LeftButton);
        QCOMPARE(cell->answerState(), 0);
        QCOMPARE(states.size(), 1);
        // State 0 means unanswered: the listener must not be told of an answer that was not kept.
        QCOMPARE(states.last().at(1).toInt(), 0);
        QCOMPARE(box->toPlainText(), kNote);
        QVERIFY(noticeText().startsWith(QStringLiteral("保存失败：")));
        SaveFailureNotice::current()->close();
    }
    // Questions 5 and 7 are the ones behind the two cells, and neither row may hold the typed
    // text.
    QCOMPARE(PracticeBank::stored(5).answer, QString());
    QCOMPARE(PracticeBank::stored(7).answer, QString());

    // B1: neither another letter nor taking the choice back replaces the stored one.
    B1CellForm group(PracticeBank::store());
    group.setQuestion(0, QStringLiteral("9"), 9, b1.get(), 0);
    B1CellOptionForm* first = group.rows().at(0);
    auto* combo = first->findChild<QComboBox*>(QStringLiteral("comboBox_answer"));
    // Index 0 is no choice and the letters follow, so the stored "B" is index 2.
    QCOMPARE(combo->currentIndex(), 2);
    // 3 picks another letter, 0 takes the choice back.
    for (int index : {3, 0}) {
        // Changing the index in code sends the same signal as a choice by the user. The save is
        // tried and the box set back to 2 before this call returns.
        combo->setCurrentIndex(index);
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(first->answerState(), 3);
        QCOMPARE(first->userAnswer(), QStringLiteral("B"));
        QVERIFY(noticeText().startsWith(QStringLiteral("保存失败：")));
        SaveFailureNotice::current()->close();
    }
    QCOMPARE(PracticeBank::stored(3).answer, QStringLiteral("B"));
}

void TestSaveFailures::reasonInTheUsersWords_data()
{
    QTest::addColumn<QString>("storeError");
    QTest::addColumn<QString>("message");
    // A store error is the statement, a colon and the engine's message. Here more text follows the
    // message, so the reason has to be found inside the string and not at its end.
    QTest::newRow("read-only") << "update tQue set userNote = ? where queId = ?:attempt to write a readonly database Unable to fetch row"
                               << "保存失败：题库文件只读，无法写入。";
    QTest::newRow("disk full") << "insert into tQueLog values (?):database or disk is full"
                               << "保存失败：磁盘空间不足。";
    QTest::newRow("locked") << "update tQue set userFav = ?:database is locked"
                            << "保存失败：题库正被其他程序占用，请稍后再试。";
    // A reason without wording of its own is quoted in brackets, with the statement before the
    // colon left out.
    QTest::newRow("other") << "update x:disk I/O error" << "保存失败：写入题库出错（disk I/O error）。";
}

void TestSaveFailures::reasonInTheUsersWords()
{
    QFETCH(QString, storeError);
    QFETCH(QString, message);
    // Works on the string alone, so reasons such as a locked bank can be checked without bringing
    // them about.
    QCOMPARE(SaveFailureNotice::message(storeError), message);
}

// Supplies the QApplication that the widgets and the simulated clicks need.
QTEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
