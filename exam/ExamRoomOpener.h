#pragma once

#include <QList>
#include <QString>

#include <functional>

class PaperPart;
class QRect;
class QSize;
class SqliteClass;
class QWidget;

// Opens the one exam-room window for the exam pages: marks the window as
// open in the page's store, creates it without parent (it deletes itself when closed and clears
// the mark then), colours it, shows it and starts its paper. The window
// class is plugged in at start by the exam installer.
class ExamRoomOpener
{
public:
    struct Window
    {
        std::function<QWidget*()> create;
        std::function<void(QWidget* window, const QString& colour)> setSkinColor;
        std::function<void(QWidget* window, int kind)> startTalkExam;
        // The window copies the rows during the call.
        std::function<void(QWidget* window, const QList<PaperPart*>& rows)> startMockExam;
        std::function<void(QWidget* window, int cateId, int mode)> startPredictedPaper;
    };
    static void setWindow(const Window& window);

    // The refusal every opener shows while a window is open.
    static QString twoWindowsMessage();
    static bool isOpen(SqliteClass& store);

    // Null when no window class is plugged in.
    static QWidget* openTalkExam(SqliteClass& store, const QString& skinColour, int kind);
    // The rows stay the caller's.
    static QWidget* openMockExam(SqliteClass& store, const QString& skinColour, const QList<PaperPart*>& rows);
    static QWidget* openPredictedPaper(SqliteClass& store, const QString& skinColour, int cateId, int mode);

    // Whether a window of `client` size with a window manager's frame
    // round it does not fit `available` (a 1024×700 exam room on a
    // 1024×700 or 1024×768-with-a-panel screen): it opens maximised then,
    // so that its bottom row stays on screen.
    static bool opensMaximised(const QSize& client, const QRect& available);

private:
    static QWidget* create(SqliteClass& store, const QString& skinColour);
};
