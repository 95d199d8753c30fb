#include "PopupPlacement.h"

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
        QTest::newRow("room enough") << QRect(500, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(472, 64);
        QTest::newRow("near the window's right edge")
            << QRect(940, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(800, 64);
        QTest::newRow("near the window's left edge")
            << QRect(110, 40, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(100, 64);
        QTest::newRow("near the window's bottom")
            << QRect(500, 580, 28, 24) << QRect(100, 30, 900, 600) << screen << QPoint(472, 530);
        QTest::newRow("window partly off the screen's right")
            << QRect(1400, 40, 28, 24) << QRect(600, 30, 900, 600) << screen << QPoint(1166, 64);
        QTest::newRow("window above the screen's top")
            << QRect(500, -40, 28, 24) << QRect(100, -50, 900, 600) << screen << QPoint(472, 0);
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
        QCOMPARE(PopupPlacement::below(button, QSize(200, 100), window, available), expected);
    }
};

QTEST_APPLESS_MAIN(TestPopupPlacement)
#include "tst_popupplacement.moc"
