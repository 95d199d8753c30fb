/*
 * Opens the sample bank in the shared test store, builds exam rooms on that store, and drives them
 * with mouse and keyboard events. The usual path is openSampleBank(), then readyRoom(), which
 * starts a paper, waits for it and clears its tips, then the picking and reading helpers, and
 * closeEverything() at the end. Rows made by mockRows() belong to the caller, who frees them with
 * freeRows(). The helpers keep no state of their own: they share the test store and find leftover
 * rooms, notices and dialogs through Qt's list of top-level widgets.
 */
#include "ExamRoomFixture.h"

#include "ConfigFile.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog5.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace ExamRoomFixture {

bool openSampleBank(TempProgramFolder& folder)
{
    // The steps stop at the first failure, and their success codes differ: openDB() must return 2,
    // loadQueTypes() must return 0.
    return SampleBank::installInto(folder.path())
           && TestStore::shared()->openDB(folder.filePath(QStringLiteral("data")),
                                                 ConfigFile::value(QStringLiteral("Data/DBKey")), 0)
                  == 2
           // The welcome page loads the type map at start-up.
           && TestStore::shared()->loadQueTypes() == 0;
}

void closeEverything()
{
    // Rooms first: they free the dialogs they own.
    QList<QPointer<QWidget>> rooms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<NewTalkExamForm*>(w))
            rooms << w;
    }
    // Deleting one widget can free others still in the list. Their QPointer then reads null, and
    // deleting null does nothing.
    for (const QPointer<QWidget>& room : rooms)
        delete room.data();
    // Listed afresh, because the first list of top-level widgets is out of date once the rooms are
    // gone.
    QList<QPointer<QWidget>> rest;
    for (QWidget* w : QApplication::topLevelWidgets())
        rest << w;
    for (const QPointer<QWidget>& w : rest)
        delete w.data();
}

NewTalkExamForm* newRoom()
{
    auto* room = new NewTalkExamForm(*TestStore::shared());
    room->show();
    room->setSkinColor(QStringLiteral("80,153,2,255"));
    return room;
}

NewTalkExamForm* readyRoom(int mode, const QList<PaperPart*>& rows)
{
    NewTalkExamForm* room = newRoom();
    if (mode == 1)
        room->startMockExam(rows);
    else if (mode == 0)
        room->startTalkExam(1);
    else
        room->startPredictedPaper(1, 2);
    // After 30 seconds without a ready paper the caller gets null, but the room itself stays alive
    // until closeEverything() frees it.
    if (!QTest::qWaitFor([room] { return room->isReady(); }, 30000))
        return nullptr;
    // The tips go before the activation, so that none of them holds the active window when the
    // room asks for it.
    qDeleteAll(shown<QuestionTypeTipDialog>());
    return activate(room) ? room : nullptr;
}

NewTalkExamForm* readyMockRoom(const QList<PaperPart*>& rows)
{
    return readyRoom(1, rows);
}

QList<PaperPart*> mockRows(const QList<QPair<int, int>>& typeCounts)
{
    QList<PaperPart*> rows;
    for (const auto& tc : typeCounts) {
        auto* row = new PaperPart;
        row->queTypeId = tc.first;
        row->count = tc.second;
        row->name = QStringLiteral("题型%1").arg(tc.first);
        row->memo = QStringLiteral("说明%1").arg(tc.first);
        rows << row;
    }
    return rows;
}

void freeRows(QList<PaperPart*>& rows)
{
    qDeleteAll(rows);
    // Cleared through the reference, so the caller keeps no dangling pointers and a second call
    // finds nothing to free.
    rows.clear();
}

void pickOption(NewTalkExamForm* room, int row)
{
    auto* view = room->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));
    auto* table = view->currentCell()->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    // The click lands on the label inside the option's own row widget. The pointers are not
    // checked, so the room must be showing a choice question that has this row.
    QTest::mouseClick(table->cellWidget(row, 0)->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
}

QList<QStringList> cardNumbers(NewTalkExamForm* room)
{
    QList<QStringList> parts;
    for (const NewTalkExamCell* card : room->cardParts()) {
        QStringList numbers;
        for (int i = 0; i < card->labelCount(); ++i)
            numbers << card->labelTextAt(i);
        parts << numbers;
    }
    return parts;
}

QString takeNotice()
{
    const QList<QuestionTypeTipDialog5*> notices = shown<QuestionTypeTipDialog5>();
    const QString text = notices.isEmpty() ? QString() : notices.last()->contentText();
    qDeleteAll(notices);
    return text;
}

QString userState()
{
    QSqlQuery q(TestStore::shared()->database());
    QString state;
    // The fixed order makes two snapshots comparable as plain text. The log adds its row count
    // alone.
    q.exec(QStringLiteral("select queId, userStatus, userAnswer, userTime from tQue order by queId"));
    while (q.next())
        state += QStringLiteral("%1|%2|%3|%4;").arg(q.value(0).toString(), q.value(1).toString(),
                                                   q.value(2).toString(), q.value(3).toString());
    q.exec(QStringLiteral("select count(*) from tQueLog"));
    if (q.next())
        state += QStringLiteral("log %1").arg(q.value(0).toInt());
    return state;
}

bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    // A notice deleted while it held the platform's focus leaves the room
    // active to the program and no window focused: setting it active again
    // changes nothing, so the platform is asked as well.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool key(int code, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return false;
    QTest::keyClick(target, Qt::Key(code), modifiers);
    return true;
}

} // namespace ExamRoomFixture
