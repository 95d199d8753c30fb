#include "ConfigDialog.h"
#include "ConfigFile.h"
#include "DataRecoveryWidget.h"
#include "DataServicesInstaller.h"
#include "DataSynchronizationDialog.h"
#include "WindowPlacement.h"
#include "DialogLookCheck.h"
#include "FeedBaceDialog.h"
#include "HttpStandIn.h"
#include "JobsBank.h"
#include "LoginDialog.h"
#include "ModalDialogHandler.h"
#include "MyMessageBox.h"
#include "PublicData.h"
#include "RetrievePasswordDialog.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "WindowTranslucency.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using Reply = HttpStandIn::Reply;
// Lets a Reply travel in a QVariant, which addColumn and QFETCH need for the reply column of
// outcomes.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

// One text per kept entry, oldest lsh first, with the fields joined by bars. In SQL, joining a
// NULL makes the whole text NULL, so the columns that may be unset go through ifnull: a 002 entry
// with only a note reads "002|||note|".
QStringList keptRows()
{
    return JobsBank::rows("select type||'|'||ifnull(queId,'')||'|'||ifnull(userAnswer,'')||'|'||userNote||'|'||"
                          "ifnull(userFav,'') from tQueLog where type in ('002','003') order by lsh");
}

// Replaces the whole text rather than typing at the cursor. The editor is found by its object name
// and used unchecked, so renaming it in the form breaks these tests.
void write(FeedBaceDialog* dialog, const QString& text)
{
    dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"))->setPlainText(text);
}

// The caller owns the dialog. Only the synchronisation dialog takes the owner; the others are
// built without a parent whatever is passed.
QDialog* makeDialog(const QString& kind, QWidget* owner = nullptr)
{
    if (kind == QLatin1String("feedback"))
        return new FeedBaceDialog(*TestStore::shared(), nullptr);
    if (kind == QLatin1String("backup"))
        return new ConfigDialog(*TestStore::shared(), nullptr);
    if (kind == QLatin1String("synchronisation"))
        return new DataSynchronizationDialog(*TestStore::shared(), owner);
    if (kind == QLatin1String("repair"))
        return new DataRecoveryWidget(*TestStore::shared(), nullptr);
    if (kind == QLatin1String("login"))
        return new LoginDialog(nullptr, QString());
    // "password" arrives here, as does any kind without a branch above, so a new kind in the data
    // tables needs its own branch first.
    return new RetrievePasswordDialog(nullptr);
}

} // namespace

// QtTest runs the private slots by name: a slot ending in _data supplies the rows for its
// namesake, and init and cleanup stand around each row.
class TstFeedback : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void emptyTextNotSent();
    void messageOverTheDialog();
    void failingStoreKeepsDialogOpen();
    void outcomeAfterCloseIgnored();
    void phoneField_data();
    void phoneField();
    void openedThroughFactoryTakesQuestion();
    void loginWindows();
    void opaqueWithoutCompositor_data();
    void opaqueWithoutCompositor();
    void windowSetup_data();
    void windowSetup();

private:
    // Made in init and deleted in cleanup, so no row sees another's files or requests.
    TempProgramFolder* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
};

// The order matters: the server must exist before its address can be written to the settings, and
// the bank must be created before it is opened.
void TstFeedback::init()
{
    m_folder = new TempProgramFolder;
    m_server = new HttpStandIn;
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), m_server->baseUrlText()));
    const QString bank = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(bank, {"insert into sysConfig values ('sysTypeGoods', 'H', 'g'), ('sysTypeISN', 'I', 't')"},
                              &error),
             qPrintable(error));
    QVERIFY(JobsBank::open(bank));
    // Set again here because phoneField puts its own numbers in this shared object.
    PublicData::getPublicData()->userMobile = QStringLiteral("13800000000");
}

// The store is closed first, while the folder that its bank lies in still exists.
void TstFeedback::cleanup()
{
    TestStore::shared()->closeDB();
    delete m_server;
    delete m_folder;
}

// Mode 0 is feedback and 1 a question report. Status 0 closes the dialog and keeps nothing; status
// 1 shows the server's own message and leaves the dialog open. When no usable answer comes
// (dropped, offline, a 500, garbage) the user is still told 提交成功, and the entry goes to tQueLog
// instead.
void TstFeedback::outcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("kept");

    const Reply ok = Reply::ok("{status:0,msg:\"\"}");
    const QStringList none;
    QTest::newRow("feedback accepted") << 0 << ok << false << "提交成功" << true << none;
    QTest::newRow("feedback refused") << 0 << Reply::ok("{status:1,msg:\"内容过短\"}") << false << "内容过短" << false
                                      << none;
    // The question fields stay empty although outcomes calls setQuestionInfo in both modes:
    // feedback does not carry the question along.
    QTest::newRow("feedback dropped") << 0 << Reply::drop() << false << "提交成功" << true
                                      << QStringList{"002|||意见 & 建议|"};
    QTest::newRow("feedback offline") << 0 << ok << true << "提交成功" << true << QStringList{"002|||意见 & 建议|"};
    QTest::newRow("report accepted") << 1 << ok << false << "提交成功" << true << none;
    // A report keeps its question: id 42 in queId, the question's text 题干 in userAnswer, and what
    // the user wrote in userNote.
    QTest::newRow("report 500") << 1 << Reply{500, "<html>x</html>"} << false << "提交成功" << true
                                << QStringList{"003|42|题干|意见 & 建议|1"};
    QTest::newRow("report garbage") << 1 << Reply::garbage() << false << "提交成功" << true
                                    << QStringList{"003|42|题干|意见 & 建议|1"};
}

void TstFeedback::outcomes()
{
    QFETCH(int, mode);
    QFETCH(Reply, reply);
    QFETCH(bool, offline);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    QFETCH(QStringList, kept);

    // An empty address is what makes the row offline; the routes below are then never asked.
    if (offline)
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), QString()));
    // Both paths give the same reply, so a request sent to the wrong one is caught by the path
    // check at the end and not by a puzzling outcome.
    m_server->route("GET", "/other/feedback.php", reply);
    m_server->route("GET", "/other/conError.php", reply);

    // The dialog deletes itself when it closes, so a guarded pointer is needed: it turning null is
    // how the test sees the close.
    QPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    dialog->setFeedbackMode(mode);
    dialog->setQuestionInfo(1, 42, QStringLiteral("题干"));
    dialog->setWindowModality(Qt::NonModal);   // only the message box is answered
    dialog->show();
    write(dialog, QStringLiteral("意见 & 建议"));
    ModalDialogHandler boxes(20000);
    boxes.close();
    dialog->on_pushButton_submit_clicked();
    QTRY_VERIFY_WITH_TIMEOUT(boxes.allHandled(), 20000);
    QVERIFY(boxes.seen().first().texts.contains(message));
    // Polled, since a delete on close only happens once control is back in the event loop.
    QTRY_COMPARE(dialog.isNull(), closed);
    if (!closed) {
        // After a refusal the text must still be there for the user to change and send again. The
        // dialog was not closed, so it is deleted by hand.
        QCOMPARE(dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("意见 & 建议"));
        delete dialog.data();
    }
    QCOMPARE(keptRows(), kept);
    if (!offline) {
        const HttpStandIn::Request request = m_server->lastRequest();
        // The ampersand is the point of this text: put into the query unescaped, it would end the
        // value, and con would arrive without 建议.
        QCOMPARE(request.queryValue("con"), QStringLiteral("意见 & 建议"));
        if (mode == 1) {
            QCOMPARE(request.path, QStringLiteral("/other/conError.php"));
            QCOMPARE(request.queryValue("queId"), QStringLiteral("42"));
            QCOMPARE(request.queryValue("conType"), QStringLiteral("1"));
        } else {
            QCOMPARE(request.path, QStringLiteral("/other/feedback.php"));
            // isNull and not isEmpty: a feedback request must leave queId out, and an empty value
            // would not do.
            QVERIFY(request.queryValue("queId").isNull());
        }
    }
}

void TstFeedback::emptyTextNotSent()
{
    QScopedPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    // The scoped pointer owns the dialog here; left to delete itself on close, it would be deleted
    // twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    ModalDialogHandler boxes;
    boxes.close();
    dialog->on_pushButton_submit_clicked();
    QVERIFY(boxes.allHandled());
    QVERIFY(boxes.seen().first().texts.contains(QStringLiteral("输入的信息为空")));
    // Runs the event loop for a moment, so that a request sent late would still be counted.
    QTest::qWait(20);
    QCOMPARE(m_server->requestCount(), 0);
}

// The 提示 box opens over the dialog it speaks for, whichever window is
// active when it comes (a reply comes in later): over the active main
// window it stood near the screen's corner.
void TstFeedback::messageOverTheDialog()
{
    WindowPlacement::install();
    QWidget main;
    // Placed so that the centres lie well apart: the main window's is near 100,75, while the
    // dialog starts at 260,220. A box centred on the wrong one cannot pass.
    main.setGeometry(0, 0, 200, 150);
    main.show();
    QScopedPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::NonModal);
    dialog->move(260, 220);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QApplication::setActiveWindow(&main);
    ModalDialogHandler boxes;
    boxes.close();
    // The editor is empty, so the box comes up within this call and no reply is needed.
    dialog->on_pushButton_submit_clicked();
    QVERIFY(boxes.allHandled());
    MyMessageBox* box = nullptr;
    // The list includes hidden windows, so the box is found after it was closed, provided it has
    // not been deleted. With several, the last one counts.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<MyMessageBox*>(w))
            box = candidate;
    }
    QVERIFY(box);
    const QPoint offset = box->frameGeometry().center() - dialog->frameGeometry().center();
    // The sum of both distances: 2,2 off passes, 3,2 makes 5 and fails. Some slack is needed
    // because centres are rounded to whole pixels.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("box centred %1,%2 off the dialog's").arg(offset.x()).arg(offset.y())));
}

// Offline as in outcomes, but with the table gone the entry cannot be kept either. This is the
// case where the user must be told of the failure and keep the text.
void TstFeedback::failingStoreKeepsDialogOpen()
{
    QCOMPARE(TestStore::shared()->execSql("drop table tQueLog"), 0);
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), QString()));
    QPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    dialog->setWindowModality(Qt::NonModal);   // only the message box is answered
    dialog->show();
    write(dialog, QStringLiteral("keep me"));
    ModalDialogHandler boxes(20000);
    boxes.close();
    dialog->on_pushButton_submit_clicked();
    QTRY_VERIFY_WITH_TIMEOUT(boxes.allHandled(), 20000);
    // Joined first, so 提交失败 may be part of a longer message; contains on the list itself would
    // want a whole entry to match.
    QVERIFY2(boxes.seen().first().texts.join(' ').contains(QStringLiteral("提交失败")),
             qPrintable(boxes.seen().first().texts.join(' ')));
    // Gives a wrongly requested close the time to delete the dialog before the pointer is checked.
    QTest::qWait(20);
    QVERIFY(!dialog.isNull());
    QCOMPARE(dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("keep me"));
    delete dialog.data();
}

// Closes the dialog while its request is pending, then delivers both outcomes: no box may appear
// and nothing may be kept. The dialog must outlive its close for the slots to be called, hence no
// delete on close.
void TstFeedback::outcomeAfterCloseIgnored()
{
    m_server->route("GET", "/other/feedback.php", Reply::stall());
    QScopedPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::NonModal);   // only the message box is answered
    dialog->show();
    write(dialog.data(), QStringLiteral("late"));
    dialog->on_pushButton_submit_clicked();
    // The request has to have reached the server before the close, or the test would be of a
    // dialog that never sent.
    QTRY_COMPARE(m_server->requestCount(), 1);
    dialog->close();
    ModalDialogHandler boxes(200);
    boxes.close();
    // Called by hand, because the stalled route brings no outcome of its own.
    dialog->receiveOFFLine();
    dialog->receiveUserFinish(0, QString(), QString());
    QTest::qWait(300);
    QCOMPARE(boxes.seen().size(), 0);
    QCOMPARE(keptRows(), QStringList());
}

void TstFeedback::phoneField_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("placeholder") << QString::fromLatin1(FeedBaceDialog::kNoPhoneNumber) << "";
    QTest::newRow("number") << "13900000000" << "13900000000";
    QTest::newRow("empty") << "" << "";
}

// Typing 1a3 adds only 13: the letter is refused. For the stored number this makes 13 digits out
// of 11, so the field must not cut off at the length of a mobile number.
void TstFeedback::phoneField()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    PublicData::getPublicData()->userMobile = stored;
    QScopedPointer<FeedBaceDialog> dialog(new FeedBaceDialog(*TestStore::shared(), nullptr));
    auto* phone = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_userphonenumber"));
    QCOMPARE(phone->text(), shown);
    QTest::keyClicks(phone, QStringLiteral("1a3"));
    QCOMPARE(phone->text(), shown + QStringLiteral("13"));
}

void TstFeedback::openedThroughFactoryTakesQuestion()
{
    DataServicesInstaller::install(*TestStore::shared());
    ServiceDialogFactory::Request request;
    request.mode = 1;
    request.skinColor = QStringLiteral("255,127,167,255");
    QPointer<QWidget> dialog(ServiceDialogFactory::open(ServiceDialogFactory::Feedback, request));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("题目纠错"));
    // Typing starts in the phone field, not on the close button.
    QApplication::setActiveWindow(dialog);
    // focusWidget is null while no window of the program is active, so the activation is waited
    // for.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_userphonenumber")));
    // The factory hands back a plain QWidget, so the slot is called by name. A changed name or
    // parameter list shows only at run time, as false.
    QVERIFY(QMetaObject::invokeMethod(dialog, "setQuestionInfo", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 7),
                                      Q_ARG(QString, QStringLiteral("q"))));
    // The button's colour is derived from the skin colour passed above: the second number goes
    // from 127 to 147, the others stay.
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))
                ->styleSheet()
                .contains(QStringLiteral("255,147,167,255")));
    for (auto entry : {ServiceDialogFactory::Synchronization, ServiceDialogFactory::Backup})
        QVERIFY(ServiceDialogFactory::isAvailable(entry));
    delete dialog.data();
}

void TstFeedback::loginWindows()
{
    LoginDialog login(nullptr, QStringLiteral("1,2,3,255"));
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_2"))->echoMode(), QLineEdit::Password);
    // On the heap and guarded, unlike the login dialog: this one deletes itself when its exit
    // button closes it.
    QPointer<RetrievePasswordDialog> retrieve(new RetrievePasswordDialog(nullptr));
    retrieve->show();

    auto* button = retrieve->findChild<QPushButton*>(QStringLiteral("pushButton_RegisterPhoneNumber"));
    retrieve->on_pushButton_RegisterPhoneNumber_clicked();
    // Ticks are called directly instead of waiting out the countdown. It starts at 90, so the
    // first tick shows 89.
    retrieve->receiveRegisterTimer();
    QCOMPARE(button->text(), QStringLiteral("验证(89)"));
    // 89 ticks use up the rest; the 90th makes sure that one too many does not bring a number
    // back.
    for (int i = 0; i < 90; ++i)
        retrieve->receiveRegisterTimer();
    QCOMPARE(button->text(), QStringLiteral("验证"));
    // Run out: the next press counts from 90 again.
    retrieve->on_pushButton_RegisterPhoneNumber_clicked();
    retrieve->receiveRegisterTimer();
    QCOMPARE(button->text(), QStringLiteral("验证(89)"));
    retrieve->on_pushButton_exit_clicked();
    QTRY_VERIFY(retrieve.isNull());
}

void TstFeedback::opaqueWithoutCompositor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("feedback") << "feedback";
    QTest::newRow("backup") << "backup";
    QTest::newRow("synchronisation") << "synchronisation";
}

// Without a compositing manager a see-through margin comes out black: the
// services' rounded dialogs are then drawn opaque, like the shell's.
void TstFeedback::opaqueWithoutCompositor()
{
    QFETCH(QString, kind);
    for (int composited : {1, 0}) {
        WindowTranslucency::setAvailableForTesting(composited);
        QScopedPointer<QWidget> w(makeDialog(kind));
        // Reset before the checks, because a failing QCOMPARE returns at once and would leave the
        // forced value to later tests. The dialog must therefore read it while being built.
        WindowTranslucency::setAvailableForTesting(-1);
        QCOMPARE(w->testAttribute(Qt::WA_TranslucentBackground), composited == 1);
        QCOMPARE(w->autoFillBackground(), composited == 0);
    }
}

// The rounded column says whether see-through corners are expected when there is a compositor;
// onTop says whether the window stays above other programs too.
void TstFeedback::windowSetup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("deleteOnClose");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("feedback") << "feedback" << true << true << true;
    QTest::newRow("backup") << "backup" << true << true << true;
    // Above its window (its parent) only: it runs a while, and the student
    // may turn to other programs meanwhile.
    QTest::newRow("synchronisation") << "synchronisation" << true << true << false;
    QTest::newRow("repair") << "repair" << true << true << true;
    // Square windows painted to their edges keep their own background.
    QTest::newRow("login") << "login" << false << false << true;
    QTest::newRow("password") << "password" << false << true << true;
}

// The services' dialogs: frameless, above the main window, application-modal.
void TstFeedback::windowSetup()
{
    QFETCH(QString, kind);
    QFETCH(bool, rounded);
    QFETCH(bool, deleteOnClose);
    QFETCH(bool, onTop);
    // The synchronisation dialog is handed its window: still a window of
    // its own over it, not a widget inside it.
    QWidget owner;
    for (int composited : {1, 0}) {
        WindowTranslucency::setAvailableForTesting(composited);
        // Deleted at the end of each pass, before its owner, which thereby forgets it and does not
        // delete it again.
        QScopedPointer<QDialog> w(makeDialog(kind, &owner));
        WindowTranslucency::setAvailableForTesting(-1);
        // An empty text means no fault; otherwise it says what differs, and becomes the failure
        // message. Translucency is expected only of a rounded window with a compositor, so login
        // and password expect none in either pass.
        const QString fault = DialogLookCheck::setupFault(
            w.data(),
            Qt::FramelessWindowHint | Qt::CustomizeWindowHint | (onTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()),
            deleteOnClose, rounded && composited == 1);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Opaque white under the cut; a square window keeps its own background.
        QCOMPARE(w->autoFillBackground(), rounded && composited == 0);
        // Exactly its panel: no margin or corner for a compositor's shadow.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Delete on close is cleared only now, after setupFault has compared it with the row; from
        // here the scoped pointer alone owns the dialog.
        const QString panel = DialogLookCheck::panelFault(w.data());
        QVERIFY2(panel.isEmpty(), qPrintable(kind + QLatin1String(": ") + panel));
    }
}

QTEST_MAIN(TstFeedback)
#include "tst_feedback.moc"
