#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class NewTalkExamForm;
class PaperPart;
class TempProgramFolder;

// The exam-room tests: a program folder with the sample bank open, and
// small helpers to sit a paper the way a candidate does.
namespace ExamRoomFixture {

bool openSampleBank(TempProgramFolder& folder);
// Closes and frees every exam room and every dialog left on the screen.
void closeEverything();

// A new exam room, shown and skinned, as the openers make it.
NewTalkExamForm* newRoom();
// A new room with a paper of `mode` ready (0 a dialogue paper, 1 a mock
// exam of `rows`, 2 a predicted paper), its question-type tips closed and
// the window active, as a candidate meets it; null when it did not get
// there.
NewTalkExamForm* readyRoom(int mode, const QList<PaperPart*>& rows);
NewTalkExamForm* readyMockRoom(const QList<PaperPart*>& rows);

// Set-up rows of a mock exam: (type, count) pairs.
QList<PaperPart*> mockRows(const QList<QPair<int, int>>& typeCounts);
void freeRows(QList<PaperPart*>& rows);

// Visible top-level widgets of one class, oldest first.
template <typename T>
QList<T*> shown()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found << t;
    }
    return found;
}

// Picks option `row` of the choice question shown in the room.
void pickOption(NewTalkExamForm* room, int row);
// The label texts of the room's answer card, part by part.
QList<QStringList> cardNumbers(NewTalkExamForm* room);
// The text of the newest visible notice, empty when none; closes them all.
QString takeNotice();

// The user columns of tQue and the tQueLog rows, to compare before and after.
QString userState();

// Makes `window` the active window, for the program and for the platform;
// false when it did not become so.
bool activate(QWidget* window);

// One key pressed where the focus is (or on the active window), as a user
// at the keyboard would; false when no window would get it.
bool key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace ExamRoomFixture
