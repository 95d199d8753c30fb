/*
 * Checks ModalDialogHandler against real blocking dialogs. Each test arms the handler first and
 * then opens the dialog, because exec() does not return until something ends it. The dialog's
 * result code tells how it was ended, and allHandled(), seen() and pendingCount() tell what the
 * handler made of it.
 */
#include <QtTest>

#include "ModalDialogHandler.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A frameless dialog with buttons of its own, like the program's.
class OwnDialog : public QDialog
{
public:
    OwnDialog()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        auto* layout = new QVBoxLayout(this);
        auto* message = new QLabel(QStringLiteral("确定要清除记录吗?"), this);
        // The label has two blanks inside, while the test asks for the text without them.
        auto* ok = new QPushButton(QStringLiteral("确  定"), this);
        // Unlike any label here, so a lookup by this name cannot succeed through the text.
        ok->setObjectName(QStringLiteral("pushButton_save"));
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        layout->addWidget(message);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
};
}

class TestModalDialogHandler : public QObject
{
    Q_OBJECT
private slots:
    // QtTest feeds clicksByText one row at a time from the slot of the same name plus _data, so
    // rename both together.
    void clicksByText_data();
    void clicksByText();
    void closesDialog();
    void reusedDialogCountsAgain();
    void messageBox();
    void missingButtonClosesAndReports();
};

void TestModalDialogHandler::clicksByText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("text, blanks ignored") << "确定" << int(QDialog::Accepted);
    QTest::newRow("object name") << "pushButton_save" << int(QDialog::Accepted);
    QTest::newRow("other button") << "取消" << int(QDialog::Rejected);
}

void TestModalDialogHandler::clicksByText()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    ModalDialogHandler handler;
    handler.clickButton(button);
    OwnDialog dialog;
    QCOMPARE(dialog.exec(), result);
    QVERIFY(handler.allHandled());
    QCOMPARE(handler.seen().size(), 1);
    QVERIFY(handler.seen().first().texts.contains(QStringLiteral("确定要清除记录吗?")));
}

void TestModalDialogHandler::closesDialog()
{
    ModalDialogHandler handler;
    handler.close();
    OwnDialog dialog;
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(handler.allHandled());

    // A modal window shown without exec() is found too.
    ModalDialogHandler second;
    second.close();
    QWidget window;
    // Set before show(), since a change of modality has no effect on a visible window.
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(second.allHandled());
}

void TestModalDialogHandler::reusedDialogCountsAgain()
{
    ModalDialogHandler handler;
    // Two expectations for one dialog object: the first exec() uses up the first, the second
    // exec() the next, giving Accepted and then Rejected.
    handler.clickButton(QStringLiteral("确定")).clickButton(QStringLiteral("取消"));
    OwnDialog dialog;
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(handler.allHandled());
    QCOMPARE(handler.seen().size(), 2);
}

void TestModalDialogHandler::messageBox()
{
    ModalDialogHandler handler;
    handler.clickButton(QStringLiteral("No"));
    const auto answer = QMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("继续吗?"),
                                              QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(handler.seen().first().className, QStringLiteral("QMessageBox"));
    QCOMPARE(handler.seen().first().texts.first(), QStringLiteral("继续吗?"));
}

void TestModalDialogHandler::missingButtonClosesAndReports()
{
    ModalDialogHandler handler;
    handler.clickButton(QStringLiteral("不存在"));
    OwnDialog dialog;
    // Rejected shows that the dialog was closed instead of blocking the test.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!handler.allHandled());
    // The request is used up although its button was not found: nothing is pending, yet
    // allHandled() is false.
    QCOMPARE(handler.pendingCount(), 0);
}

QTEST_MAIN(TestModalDialogHandler)
#include "tst_modaldialoghandler.moc"
