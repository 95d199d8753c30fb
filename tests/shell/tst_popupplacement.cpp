/*
 * Pins down where popups and dialogs are put, first as rectangle arithmetic, then with real
 * windows. The table-driven tests pass fixed rectangles to the WindowPlacement functions, so their
 * results do not depend on the display. The last two tests call WindowPlacement::install, show a
 * main window, wait until it is active and look at where the next window ends up. An empty
 * available rectangle stands for an unknown screen, and the screen then sets no bounds.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QtTest>

class TestPopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    void below_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // A 28x24 button, a 200x100 panel.
        const QRect screen(0, 0, 1366, 740);
        // The panel hangs from the button's bottom, 40 + 24 = 64, and starts 28 to the left of the
        // button, 500 - 28 = 472.
        QTest::newRow("room enough") << QRect(500, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(472, 64);
        // 940 - 28 = 912 would reach past the window's right edge at 1000, so the panel moves back
        // to 1000 - 200 = 800.
        QTest::newRow("near the window's right edge")
            << QRect(940, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(800, 64);
        QTest::newRow("near the window's left edge")
            << QRect(110, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(100, 64);
        // Below the button would be 604, but the window ends at 630, so the top becomes 630 - 100
        // = 530, even though the panel then covers the button's height.
        QTest::newRow("near the window's bottom")
            << QRect(500, 580, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(472, 530);
        // The nearer of the two right edges counts: the window ends at 1500, the screen at 1366,
        // which gives 1366 - 200 = 1166.
        QTest::newRow("window partly off the screen's right")
            << QRect(1400, 40, 28, 24) << QRect(600, 30, 900, 600) << screen << QPoint(1166, 64);
        QTest::newRow("window above the screen's top")
            << QRect(500, -40, 28, 24) << QRect(100, -50, 900, 600) << screen << QPoint(472, 0);
        // The window spans 100 to 220, so keeping the right edge inside would need x = 20. The
        // left edge wins and the panel sticks out on the right.
        QTest::newRow("window narrower than the panel")
            << QRect(150, 40, 28, 24) << QRect(100, 30, 120, 600) << screen << QPoint(100, 64);
        QTest::newRow("no screen known") << QRect(940, 40, 28, 24) << QRect(100, 30, 900, 600) << QRect()
                                         << QPoint(800, 64);
    }

    void below()
    {
        QFETCH(QRect, button);
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(WindowPlacement::below(button, QSize(200, 100), window, available), expected);
    }
    // A dialog is centred over its window and kept inside the screen.
    void dialogOver_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // A 400x300 dialog.
        const QRect screen(0, 0, 1366, 740);
        // 100 + 500 - 200 = 400 across and 50 + 300 - 150 = 200 down.
        QTest::newRow("centred") << QRect(100, 50, 1000, 600) << screen << QPoint(400, 200);
        QTest::newRow("window in the top-left corner, pointer there too")
            << QRect(-300, -200, 500, 400) << screen << QPoint(0, 0);
        // Centring gives (1400, 850); the screen pulls that back to 1366 - 400 = 966 and 740 - 300
        // = 440.
        QTest::newRow("window off the bottom right")
            << QRect(1200, 700, 800, 600) << screen << QPoint(966, 440);
        QTest::newRow("screen smaller than the dialog: its top-left corner shows")
            << QRect(0, 0, 300, 200) << QRect(10, 20, 200, 100) << QPoint(10, 20);
        // Plain halves would give (-250, -150). The expected values follow QRect's integer
        // arithmetic, which rounds towards zero: the centre is -101 / 2 = -50, and moving a 400
        // wide rectangle there puts its left at -50 - 199 = -249.
        QTest::newRow("no screen known") << QRect(-300, -200, 500, 400) << QRect() << QPoint(-249, -149);
    }

    void dialogOver()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(WindowPlacement::over(window, QSize(400, 300), available), expected);
    }

    // The rectangle a window takes: its frame, unless the frame Qt reports
    // does not hold the window (asked while the window manager was still
    // framing it, Qt 5 answered 1x1 and a message box stood by the screen's
    // corner instead of over its dialog).
    void framing_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("frameless") << QRect(430, 217, 506, 334) << QRect(430, 217, 506, 334)
                                   << QRect(430, 217, 506, 334);
        QTest::newRow("with a title bar") << QRect(171, 10, 1024, 724) << QRect(171, 34, 1024, 700)
                                          << QRect(171, 10, 1024, 724);
        QTest::newRow("a 1x1 frame while being framed") << QRect(430, 217, 1, 1) << QRect(430, 217, 506, 334)
                                                        << QRect(430, 217, 506, 334);
        // The size is right but the place is wrong, so comparing sizes would not be enough: the
        // frame has to contain the window to be used.
        QTest::newRow("a frame beside the window") << QRect(0, 0, 506, 334) << QRect(430, 217, 506, 334)
                                                   << QRect(430, 217, 506, 334);
    }

    void framing()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::framing(frame, window), expected);
    }

    // A dialog about something stands beside it, inside the screen, and
    // covers as little of it as the screen allows.
    void dialogBeside_data()
    {
        QTest::addColumn<QRect>("subject");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        // A 400x300 dialog, 12 apart.
        const QRect screen(0, 0, 1366, 740);
        // In the first five rows just one side has room for the dialog and its gap. Here that is
        // the right, 200 + 300 + 12 = 512, with the vertical centres aligned, 200 + 125 - 150 =
        // 175.
        QTest::newRow("options at the left: to their right")
            << QRect(200, 200, 300, 250) << screen << QPoint(512, 175);
        // On the right the dialog would end at 1712, beyond 1366, so it goes to 800 - 12 - 400 =
        // 388.
        QTest::newRow("no room on the right: to the left")
            << QRect(800, 200, 500, 250) << screen << QPoint(388, 175);
        QTest::newRow("answer card at the right: over the paper")
            << QRect(1000, 0, 366, 740) << screen << QPoint(588, 220);
        // Neither side has 412 free, so the dialog is centred across the subject, 50 + 625 - 200 =
        // 475, and starts at 300 + 12 = 312.
        QTest::newRow("wide text: below it") << QRect(50, 100, 1250, 200) << screen << QPoint(475, 312);
        QTest::newRow("wide text low down: above it") << QRect(50, 420, 1250, 200) << screen << QPoint(475, 108);
        // Pushed inside the screen, a dialog on the right would cover 334x300 of the subject, on
        // the left 350x300, below or above 400x250. The last two tie at 100000, and the expected
        // point is the one below.
        QTest::newRow("nowhere clear: the least covered, inside the screen")
            << QRect(50, 50, 1250, 640) << screen << QPoint(475, 440);
    }

    void dialogBeside()
    {
        QFETCH(QRect, subject);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        const QPoint at = WindowPlacement::beside(subject, QSize(400, 300), available);
        QCOMPARE(at, expected);
        // This can hold because the screen in these rows is larger than the dialog.
        QVERIFY(available.contains(QRect(at, QSize(400, 300))));
    }

    // A window whose dialogs are about one part of it has them centred
    // over that part.
    void dialogsOverTheNamedArea()
    {
        WindowPlacement::install();
        QWidget room;
        room.setGeometry(100, 50, 1000, 600);
        // Both parts are children of the room, which deletes them.
        auto* paper = new QWidget(&room);
        paper->setObjectName(QStringLiteral("paper"));
        paper->setGeometry(0, 0, 640, 600);
        auto* card = new QWidget(&room);
        card->setGeometry(640, 0, 360, 600);
        WindowPlacement::setDialogArea(&room, paper);
        room.show();
        QApplication::setActiveWindow(&room);
        // Activation arrives through the event loop, so without this wait the dialog could be
        // shown before the room counts as active.
        QVERIFY(QTest::qWaitForWindowActive(&room));

        // Declared after the room, so it is destroyed first; the other way round the room would
        // delete a child that lives on the stack.
        QWidget dialog(&room, Qt::Dialog);
        dialog.resize(300, 200);
        dialog.show();
        const QRect onScreen(dialog.frameGeometry().topLeft(), dialog.frameGeometry().size());
        const QRect cardOnScreen(card->mapToGlobal(QPoint(0, 0)), card->size());
        // Centred over the whole room the dialog would span about 450 to 750 and touch the card,
        // which starts at 740. Over the paper it ends near 570.
        QVERIFY2(!onScreen.intersects(cardOnScreen), qPrintable(QStringLiteral("%1,%2").arg(onScreen.x()).arg(onScreen.y())));
        QCOMPARE(onScreen.center().x(), QRect(paper->mapToGlobal(QPoint(0, 0)), paper->size()).center().x());
    }

    // Installed, it places a window shown without a position of its own
    // over the active window; one given a position keeps it.
    void dialogsShownOverTheActiveWindow()
    {
        WindowPlacement::install();
        QWidget main;
        main.setGeometry(200, 100, 600, 400);
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QWidget dialog(nullptr, Qt::Dialog);
        dialog.resize(200, 100);
        dialog.show();
        const QRect available = main.screen()->availableGeometry();
        // The expected place comes from over() itself, so this checks which rectangles are used;
        // the arithmetic is covered by dialogOver.
        QCOMPARE(dialog.pos(), WindowPlacement::over(main.frameGeometry(), dialog.frameGeometry().size(), available));

        // The window that asked closes as the next opens (a confirmation,
        // then the result): over the one active before it.
        QWidget confirm(nullptr, Qt::Dialog);
        // Far from the main window on purpose: a result centred over this one would land in the
        // screen's corner and fail the comparison.
        confirm.setGeometry(20, 20, 100, 80);
        confirm.show();
        QApplication::setActiveWindow(&confirm);
        QVERIFY(QTest::qWaitForWindowActive(&confirm));
        confirm.hide();
        QWidget result(nullptr, Qt::Dialog);
        result.resize(300, 120);
        result.show();
        QCOMPARE(result.pos(), WindowPlacement::over(main.frameGeometry(), result.frameGeometry().size(), available));

        QWidget placed(nullptr, Qt::Tool);
        placed.resize(200, 100);
        // The move before show is what gives the window a position of its own.
        placed.move(5, 6);
        placed.show();
        QCOMPARE(placed.pos(), QPoint(5, 6));
    }
};

// The last two tests show widgets, so a full QApplication is needed.
QTEST_MAIN(TestPopupPlacement)
#include "tst_popupplacement.moc"
