/*
 * Drives the shell's dialogs and small widgets as a user would and checks their looks, texts,
 * signals and lifetime. Most tests build a form by class name through make(), reach its children
 * by object name, send clicks, keys or mouse events, and compare the result. A message handler
 * collects failed slot connections in a global list, which init() empties and cleanup() turns into
 * a failure of the test just run. The forced compositor state and the default locale are shared by
 * the whole process, so tests that change them put them back before their first check. Deletions
 * posted by a closing form are carried out by flushDeletes(), after which a QPointer tells whether
 * the form has gone.
 */
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "AboutApp.h"
#include "DialogLookCheck.h"
#include "DisplayEnvironment.h"
#include "ChoiceDialog.h"
#include "HomePageTableCell.h"
#include "LabelElider.h"
#include "MoveFunctionsForm.h"
#include "MyMessageBox.h"
#include "ProgramExit.h"
#include "PushButton.h"
#include "SetExamTime.h"
#include "SkinDialog.h"
#include "SqliteClass.h"
#include "StayingWindow.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "WaitingForm.h"
#include "WindowTranslucency.h"

namespace {

// Belongs to the running test: filled by the message handler, emptied in init() and read in
// cleanup(), so that a bad connection counts against the test that built the form.
QStringList g_slotWarnings;
// The handler in place before initTestCase() installed ours.
QtMessageHandler g_previousHandler = nullptr;

// Designer forms connect slots by object name; a renamed widget only shows
// up as this warning at run time.
void recordSlotWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("No matching signal")))
        g_slotWarnings.append(message);
    // Passed on whether or not it was recorded, so that the test log still shows every message.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Builds a form by its class name, so that data rows can name it as text. Without a parent the
// caller owns the result. An unknown name gives nullptr; a new form needs a branch here before a
// row can use it.
QWidget* make(const QString& kind, QWidget* parent = nullptr)
{
    if (kind == QLatin1String("MyMessageBox"))
        return new MyMessageBox(parent);
    if (kind == QLatin1String("ChoiceDialog"))
        return new ChoiceDialog(parent);
    if (kind == QLatin1String("WaitingForm"))
        return new WaitingForm(parent);
    if (kind == QLatin1String("SkinDialog"))
        return new SkinDialog(parent);
    if (kind == QLatin1String("SetExamTime"))
        return new SetExamTime(parent);
    if (kind == QLatin1String("AboutApp"))
        return new AboutApp(parent);
    if (kind == QLatin1String("HomePageTableCell"))
        return new HomePageTableCell(parent);
    // The one form here that needs a store besides its parent; it gets the shared test store by
    // reference.
    if (kind == QLatin1String("MoveFunctionsForm"))
        return new MoveFunctionsForm(*TestStore::shared(), parent);
    return nullptr;
}

// Hides that the message box names its setter differently from the other three forms. A widget of
// another class is left alone without a failure, so a new kind in buttonColours_data() needs a
// branch here too.
void setColour(QWidget* w, const QString& colour)
{
    if (auto* box = qobject_cast<MyMessageBox*>(w))
        box->setButtonColor(colour);
    else if (auto* choice = qobject_cast<ChoiceDialog*>(w))
        choice->setSkinColor(colour);
    else if (auto* exam = qobject_cast<SetExamTime*>(w))
        exam->setSkinColor(colour);
    else if (auto* cell = qobject_cast<HomePageTableCell*>(w))
        cell->setSkinColor(colour);
}

// Sends a mouse event straight to the widget, independent of the real pointer. The local position
// stays at 10,10 in every event and just the global one changes, so a form that drags by local
// coordinates would not move at all.
void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, const QPoint& global)
{
    // Follows Qt's rules for the two button values: a release no longer counts its button as held,
    // and a move names no button as its cause but reports the held one. Moving with Qt::NoButton
    // therefore means that nothing is pressed.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(10, 10), QPointF(global), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Carries out pending deleteLater() calls of all objects at once. Qt otherwise leaves them to an
// event loop, and a plain processEvents() in a test does not run them, so a check for a deleted
// form has to come after this call.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Part of the style sheet that the dialogs' buttons bring from their forms. buttonColours() looks
// for it to show that a rejected colour left that look in place.
const QString kDefaultGreen = QStringLiteral("85, 170, 0");

} // namespace

// One test object for all forms. The tests share no form, and each runs with its own program
// folder, so they can be run singly or in another order.
class TestShellDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectNames_data();
    void objectNames();
    void windowSetup_data();
    void windowSetup();
    void translucencyDecision_data();
    void translucencyDecision();
    void dialogsAreExactlyTheirPanel_data();
    void dialogsAreExactlyTheirPanel();
    void shapeFollowsResizeAndSkipsPlainWindows();
    void seeThroughWindowKeepsItsOwnStyledPanel();
    void formTexts();

    void messageBoxOnlyHides();

    void buttonColours_data();
    void buttonColours();
    void messageBoxStyleSheet();

    void pushButtonStyles_data();
    void pushButtonStyles();
    void pushButtonKeepsFormLookUntilImageSet();

    void choiceDialogEnds_data();
    void choiceDialogEnds();
    void exitClosesOtherWindowsFirst();

    void skinTiles_data();
    void skinTiles();
    void skinDialogClosesOnLeave();

    void examTimeDialog();
    void examDateInChineseUnderAnyLocale();

    void aboutLogo_data();
    void aboutLogo();
    void aboutKeepsCustomLogoAndVersion();
    void aboutLinesStayTogether_data();
    void aboutLinesStayTogether();

    void historyText_data();
    void historyText();
    void historyTimeAndRow();

    void waitingFormReused();

    void dragging_data();
    void dragging();

private:
    // Replaced for every test function and every data row.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestShellDialogs::initTestCase()
{
    // Installed once, before any test function builds a form, because a failed connection is
    // reported just once, while the form is being set up.
    g_previousHandler = qInstallMessageHandler(recordSlotWarnings);
}

// Qt Test calls this before every data row as well as before every plain test function.
void TestShellDialogs::init()
{
    g_slotWarnings.clear();
    m_folder = std::make_unique<TempProgramFolder>();
    // A failure here keeps the test function from running without its folder.
    QVERIFY(m_folder->isValid());
}

void TestShellDialogs::cleanup()
{
    // Forms that were handed to deleteLater() go first, while the program folder still exists.
    // Warnings are looked at last, so that those raised during destruction are included.
    flushDeletes();
    m_folder.reset();
    if (!g_slotWarnings.isEmpty())
        QFAIL(qPrintable(g_slotWarnings.join(QLatin1Char('\n'))));
}

void TestShellDialogs::objectNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("names");
    // Buttons that have to be of the PushButton class; a plain QPushButton under the right name is
    // not enough.
    QTest::addColumn<QStringList>("imageButtons");

    const QStringList closeButton{QStringLiteral("pushButton_exit")};
    QTest::newRow("MyMessageBox") << "MyMessageBox"
        << QStringList{"verticalLayout", "widget", "pushButton_save", "label_10", "pushButton_exit",
                       "label_title", "label_message"}
        << closeButton;
    QTest::newRow("ChoiceDialog") << "ChoiceDialog"
        << QStringList{"verticalLayout", "widget", "label_10", "label_title", "pushButton_exit",
                       "label_message", "pushButton_save", "pushButton_save_2"}
        << closeButton;
    QTest::newRow("WaitingForm") << "WaitingForm"
        << QStringList{"verticalLayout", "widget", "verticalLayout_2", "horizontalLayout_2",
                       "horizontalLayout", "label_gif", "label_text"}
        << QStringList();
    QTest::newRow("SkinDialog") << "SkinDialog"
        << QStringList{"verticalLayout", "widget", "label_10", "label_title", "pushButton_exit",
                       "pushButton_1", "pushButton_2", "pushButton_3", "pushButton_4"}
        << closeButton;
    QTest::newRow("SetExamTime") << "SetExamTime"
        << QStringList{"widget", "label_10", "label_title", "pushButton_exit", "dateEdit", "pushButton_save"}
        << closeButton;
    QTest::newRow("AboutApp") << "AboutApp"
        << QStringList{"verticalLayout", "widget", "verticalLayout_2", "horizontalLayout", "label_10",
                       "label_title", "pushButton_exit", "horizontalLayout_2", "label_logo",
                       "label_message", "label_V"}
        << closeButton;
    QTest::newRow("HomePageTableCell") << "HomePageTableCell"
        << QStringList{"horizontalLayout", "verticalLayout", "label_text", "label_time", "pushButton_learn"}
        << QStringList();
}

void TestShellDialogs::objectNames()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, names);
    QFETCH(QStringList, imageButtons);

    std::unique_ptr<QWidget> w(make(kind));
    QVERIFY(w);
    // Both sides are C strings, which QCOMPARE compares by content. A class without its own
    // Q_OBJECT would report the name of its base here.
    QCOMPARE(w->metaObject()->className(), kind.toLatin1().constData());
    for (const QString& name : names)
        QVERIFY2(w->findChild<QObject*>(name), qPrintable(name));
    for (const QString& name : imageButtons)
        QVERIFY2(qobject_cast<PushButton*>(w->findChild<QObject*>(name)), qPrintable(name));
}

void TestShellDialogs::windowSetup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    // True where closing destroys the form. The others stay alive after a close and can be shown
    // again.
    QTest::addColumn<bool>("deleteOnClose");

    QTest::newRow("MyMessageBox") << "MyMessageBox" << QSize(513, 251) << "提示" << false;
    QTest::newRow("ChoiceDialog") << "ChoiceDialog" << QSize(513, 246) << "提示" << true;
    QTest::newRow("SetExamTime") << "SetExamTime" << QSize(513, 246) << "设置时间" << true;
    QTest::newRow("AboutApp") << "AboutApp" << QSize(573, 332) << "关于软件" << false;
    QTest::newRow("SkinDialog") << "SkinDialog" << QSize(294, 225) << "Kestrova" << true;
}

void TestShellDialogs::windowSetup()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(bool, deleteOnClose);

    // With a compositor the rounded panel floats on a see-through margin;
    // without one the window is opaque, so no black margin shows.
    for (int composited : {1, 0}) {
        // The forced state is needed while the form is being built. It goes back to -1 before the
        // first check, because a failing QCOMPARE returns at once and would leave it to later
        // tests.
        WindowTranslucency::setAvailableForTesting(composited);
        std::unique_ptr<QWidget> w(make(kind));
        WindowTranslucency::setAvailableForTesting(-1);
        QCOMPARE(w->size(), size);
        QCOMPARE(w->windowTitle(), title);
        // With the window type bits masked off, the hints have to be exactly these two; an
        // additional hint fails as well as a missing one.
        QCOMPARE(w->windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QVERIFY(w->isWindow()); // no parent: a top-level window
        QCOMPARE(w->testAttribute(Qt::WA_TranslucentBackground), composited == 1);
        QCOMPARE(w->autoFillBackground(), composited == 0);
        QCOMPARE(w->testAttribute(Qt::WA_DeleteOnClose), deleteOnClose);
        // make() returns a QWidget, and this cast is not checked at run time, so the rows of this
        // test may name QDialog classes and nothing else.
        QVERIFY(static_cast<QDialog*>(w.get())->isModal());
        // The unique_ptr gives the form up, and the deletion posted here is carried out by
        // cleanup() at the latest. If a check fails earlier, the unique_ptr deletes the form
        // itself.
        w.release()->deleteLater();
    }
}

// The decision is a function of two plain values, so these rows need no such display. The
// compositor flag decides on xcb; both wayland names are translucent although the flag is false,
// and vnc stays opaque although it is true.
void TestShellDialogs::translucencyDecision_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("X with a compositor") << "xcb" << true << true;
    QTest::newRow("plain X") << "xcb" << false << false;
    QTest::newRow("wayland") << "wayland" << false << true;
    QTest::newRow("wayland-egl") << "wayland-egl" << false << true;
    QTest::newRow("vnc") << "vnc" << true << false;
    QTest::newRow("offscreen") << "offscreen" << false << false;
}

void TestShellDialogs::translucencyDecision()
{
    QFETCH(QString, platform);
    QFETCH(bool, compositor);
    QFETCH(bool, translucent);
    QCOMPARE(WindowTranslucency::translucentFor(platform, compositor), translucent);
}

void TestShellDialogs::dialogsAreExactlyTheirPanel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("MyMessageBox") << "MyMessageBox";
    QTest::newRow("ChoiceDialog") << "ChoiceDialog";
    QTest::newRow("SetExamTime") << "SetExamTime";
    QTest::newRow("AboutApp") << "AboutApp";
    QTest::newRow("SkinDialog") << "SkinDialog";
    QTest::newRow("MoveFunctionsForm") << "MoveFunctionsForm";
}

// A compositor shadows a window's whole rectangle, whether or not it was
// started before the window: a see-through margin round the panel showed
// that shadow as a grey slab, and cut corners as dark ones.
void TestShellDialogs::dialogsAreExactlyTheirPanel()
{
    QFETCH(QString, kind);
    for (int composited : {0, 1}) {
        WindowTranslucency::setAvailableForTesting(composited);
        std::unique_ptr<QWidget> w(make(kind));
        WindowTranslucency::setAvailableForTesting(-1);
        // The unique_ptr owns the form, so a close during the check must not delete it a second
        // time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The fault comes back as text, which goes into the failure message together with the
        // form's name; empty text means that the form passed.
        const QString fault = DialogLookCheck::panelFault(w.get());
        QVERIFY2(fault.isEmpty(), qPrintable(kind + QLatin1String(": ") + fault));
    }
}

void TestShellDialogs::shapeFollowsResizeAndSkipsPlainWindows()
{
    // Without a compositor the window cannot be see-through, so the margin round the panel has to
    // be cut off with a mask.
    WindowTranslucency::setAvailableForTesting(0);
    QWidget rounded;
    auto* panel = new QWidget(&rounded);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setStyleSheet(QStringLiteral("#panel{background: white; border-radius: 8px;}"));
    auto* layout = new QVBoxLayout(&rounded);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(panel);
    WindowTranslucency::apply(&rounded);
    WindowTranslucency::apply(&rounded);  // a second call adds nothing
    QWidget plain;  // opaque to its edges
    WindowTranslucency::apply(&plain);
    WindowTranslucency::setAvailableForTesting(-1);

    rounded.resize(200, 100);
    rounded.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rounded));
    // The layout leaves 10 pixels on each side, so the panel in a 200 by 100 window is 180 by 80
    // and starts at 10,10. The mask has to enclose just that.
    QCOMPARE(rounded.mask().boundingRect(), QRect(10, 10, 180, 80));
    // The bounding rectangle alone would also fit a square mask. The panel's outermost corner
    // pixel lies outside its 8 pixel rounding and must be cut, while the middle must stay.
    QVERIFY(!rounded.mask().contains(QPoint(10, 10)));
    QVERIFY(rounded.mask().contains(QPoint(100, 50)));
    // The mask has to follow without another apply(): 300 by 150 less the margins gives 280 by
    // 130. The check is repeated until it holds or times out, as the change may arrive through
    // events.
    rounded.resize(300, 150);
    QTRY_COMPARE(rounded.mask().boundingRect(), QRect(10, 10, 280, 130));
    // Nothing of its own drawn: the window stays square rather than vanishing.
    QVERIFY(plain.mask().isEmpty());
}

void TestShellDialogs::seeThroughWindowKeepsItsOwnStyledPanel()
{
    // A window whose panel is its own style-sheet background, as the exam's
    // paper description.
    for (int composited : {1, 0}) {
        QDialog tip;
        tip.setObjectName(QStringLiteral("tip"));
        // The selector names the window itself, so its background is the panel and there is no
        // child that could draw it instead.
        tip.setStyleSheet(QStringLiteral("#tip{background-color: rgb(10, 20, 30);}"));
        tip.resize(120, 80);
        WindowTranslucency::setAvailableForTesting(composited);
        WindowTranslucency::apply(&tip);
        WindowTranslucency::setAvailableForTesting(-1);
        tip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tip));
        QCOMPARE(tip.testAttribute(Qt::WA_TranslucentBackground), composited == 1);
        // The middle of the 120 by 80 window. grab() renders the widget into a pixmap, so the
        // result does not hang on a real compositor, and the comparison includes alpha: a
        // see-through middle fails even with the right colour values.
        QCOMPARE(tip.grab().toImage().pixelColor(60, 40), QColor(10, 20, 30));
    }
}

void TestShellDialogs::formTexts()
{
    MyMessageBox box;
    auto* message = box.findChild<QLabel*>("label_message");
    QCOMPARE(message->text(), QStringLiteral("提醒"));
    QVERIFY(message->wordWrap());
    // The form's title is rich text, so a piece of its markup is looked for. The closing < ties
    // the match to the end of the word, and a longer title would not pass.
    QVERIFY(box.findChild<QLabel*>("label_title")->text().contains(QStringLiteral("font-weight:600;\">提示<")));
    QCOMPARE(box.findChild<QPushButton*>("pushButton_save")->text(), QStringLiteral("确  定"));

    auto* choice = new ChoiceDialog;
    QCOMPARE(choice->findChild<QLabel*>("label_message")->text(), QStringLiteral("您确定要退出吗？"));
    QVERIFY(choice->findChild<QLabel*>("label_message")->wordWrap());
    QCOMPARE(choice->findChild<QPushButton*>("pushButton_save_2")->text(), QStringLiteral("取消"));
    choice->setTitle(QStringLiteral("提示"));
    // setTitle() replaces the whole label text including the form's markup, which is why an exact
    // comparison works here.
    QCOMPARE(choice->findChild<QLabel*>("label_title")->text(), QStringLiteral("提示"));
    delete choice;

    WaitingForm waiting;
    QCOMPARE(waiting.findChild<QLabel*>("label_text")->text(), QStringLiteral("正在加载请稍候..."));
    QCOMPARE(waiting.windowTitle(), QStringLiteral("Form"));

    HomePageTableCell cell;
    auto* learn = cell.findChild<QPushButton*>("pushButton_learn");
    QCOMPARE(learn->text(), QStringLiteral("继续学习"));
    QCOMPARE(learn->size(), QSize(90, 34));
    QCOMPARE(cell.size(), QSize(676, 64));
    QCOMPARE(cell.findChild<QLayout*>("horizontalLayout")->contentsMargins().right(), 20);
}

// One box on the stack is closed in three ways, one after the other. It has to survive each close,
// since its owner shows the same object again.
void TestShellDialogs::messageBoxOnlyHides()
{
    MyMessageBox box;
    box.setTitle(QStringLiteral("警告"));
    QCOMPARE(box.findChild<QLabel*>("label_title")->text(), QStringLiteral("警告"));
    for (const char* how : {"pushButton_save", "pushButton_exit", "escape"}) {
        box.setMessage(QString::fromLatin1(how));
        box.show();
        QVERIFY(box.isVisible());
        // Escape is a key; the other two entries are object names of buttons.
        if (qstrcmp(how, "escape") == 0)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            QTest::mouseClick(box.findChild<QPushButton*>(how), Qt::LeftButton);
        QVERIFY2(!box.isVisible(), how);
        // A deletion posted by the close would be carried out here and show up now, not at some
        // later point.
        flushDeletes();
    }
    // Text from outside is never rendered as HTML.
    QCOMPARE(box.findChild<QLabel*>("label_message")->textFormat(), Qt::PlainText);
}

void TestShellDialogs::buttonColours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("background"); // empty: the form's look stays
    // The hover colour adds 20 to red and green and caps each at 255; blue and alpha stay as they
    // are.
    QTest::addColumn<QString>("hover");

    const QStringList kinds{"MyMessageBox", "ChoiceDialog", "SetExamTime", "HomePageTableCell"};
    for (const QString& kind : kinds) {
        const QByteArray k = kind.toLatin1();
        // 80 + 20 = 100 and 153 + 20 = 173, while 2 and 255 are carried over.
        QTest::newRow(k + " default") << kind << "80,153,2,255" << "80,153,2,255" << "100,173,2,255";
        QTest::newRow(k + " capped") << kind << "250,245,10,255" << "250,245,10,255" << "255,255,10,255";
        // The first value that the cap touches: 236 + 20 = 256 becomes 255, whereas 235 would
        // reach 255 by itself.
        QTest::newRow(k + " 236 caps") << kind << "236,236,0,128" << "236,236,0,128" << "255,255,0,128";
        // From here on the colour is unusable: it is not four numbers separated by commas. The
        // form's own look has to remain, without a half-built rule.
        QTest::newRow(k + " empty") << kind << "" << "" << "";
        QTest::newRow(k + " three parts") << kind << "10,20,30" << "" << "";
        QTest::newRow(k + " five parts") << kind << "1,2,3,4,5" << "" << "";
        QTest::newRow(k + " letters") << kind << "a,b,c,d" << "" << "";
        // Splitting this at its commas also gives four parts, so counting them is not enough. The
        // last part is not a number, and letting it through would put a rule of its own into the
        // style sheet.
        QTest::newRow(k + " spliced rule") << kind << "1,2,3,4);}QPushButton{border-image: url(x)" << "" << "";
    }
}

void TestShellDialogs::buttonColours()
{
    QFETCH(QString, kind);
    QFETCH(QString, colour);
    QFETCH(QString, background);
    QFETCH(QString, hover);

    std::unique_ptr<QWidget> w(make(kind));
    QList<QPushButton*> buttons;
    if (kind == QLatin1String("HomePageTableCell"))
        buttons << w->findChild<QPushButton*>("pushButton_learn");
    else
        buttons << w->findChild<QPushButton*>("pushButton_save");
    // The choice dialog has two coloured buttons, and both have to take the colour.
    if (kind == QLatin1String("ChoiceDialog"))
        buttons << w->findChild<QPushButton*>("pushButton_save_2");

    // Taken before the colour is set, so that a rejected colour can be shown to change nothing at
    // all.
    QStringList before;
    for (QPushButton* b : buttons)
        before << b->styleSheet();
    setColour(w.get(), colour);

    for (int i = 0; i < buttons.size(); ++i) {
        const QString sheet = buttons.at(i)->styleSheet();
        if (background.isEmpty()) {
            QCOMPARE(sheet, before.at(i));
            // Makes sure that there was a look to keep: two empty style sheets would be equal as
            // well. The table cell's button has a green of its own.
            QVERIFY(sheet.contains(kind == QLatin1String("HomePageTableCell") ? QStringLiteral("95, 183, 3")
                                                                              : kDefaultGreen));
        } else {
            // Everything before the hover rule. Searching the whole sheet could find the colour in
            // the wrong rule.
            const QString normalRule = sheet.section(QStringLiteral("QPushButton:hover"), 0, 0);
            QVERIFY2(normalRule.contains(QStringLiteral("background-color: rgba(%1);").arg(background)),
                     qPrintable(sheet));
            // Tested at the very end of the sheet, so nothing may follow the hover rule.
            QVERIFY2(sheet.endsWith(QStringLiteral("QPushButton:hover{background-color: rgba(%1);}").arg(hover)),
                     qPrintable(sheet));
        }
    }
    if (w->testAttribute(Qt::WA_DeleteOnClose))
        w.release()->deleteLater();
}

// Compares the complete style sheets, including fonts and the order of properties, which the
// data-driven test above leaves open. The cell's sheet comes from a static function and needs no
// cell.
void TestShellDialogs::messageBoxStyleSheet()
{
    MyMessageBox box;
    box.setButtonColor(QStringLiteral("80,153,2,255"));
    QCOMPARE(box.findChild<QPushButton*>("pushButton_save")->styleSheet(),
             QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 14pt \"微软雅黑\";"
                            "color: rgb(255, 255, 255);background-color: rgba(80,153,2,255);}"
                            "QPushButton:hover{background-color: rgba(100,173,2,255);}"));
    QCOMPARE(HomePageTableCell::buttonStyleSheet(QStringLiteral("80,153,2,255")),
             QStringLiteral("QPushButton{border-image: none;border-radius:5px;background-color: rgba(80,153,2,255);"
                            "color: rgb(255, 255, 255);font: bold 12pt \"微软雅黑\";}"
                            "QPushButton:hover{background-color: rgba(100,173,2,255);}"));
}

void TestShellDialogs::pushButtonStyles_data()
{
    // Set one after the other on the same button; the style sheet is compared after the last one.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("sheet");

    // State 0 brings its own hover rule. States 1 and 2 show the hover picture all the time and so
    // need a single rule.
    const QString normal = QStringLiteral(
        "QPushButton{background-color: transparent;border-image: url(:/x/a_normal.png)}"
        "QPushButton:hover{background-color: transparent;border-image: url(:/x/a_hover.png)}");
    const QString selected = QStringLiteral("QPushButton{border-image: url(:/x/a_hover.png)}");
    QTest::newRow("normal") << QList<int>{0} << normal;
    QTest::newRow("one like selected") << QList<int>{1} << selected;
    QTest::newRow("selected") << QList<int>{2} << selected;
    QTest::newRow("back to normal") << QList<int>{2, 0} << normal;
    // Setting the same state twice must not toggle it or lose the picture.
    QTest::newRow("same again") << QList<int>{2, 2} << selected;
    // A state other than 0, 1 and 2 removes the style sheet, also when a picture was shown before.
    QTest::newRow("other clears") << QList<int>{2, 7} << QString();
    QTest::newRow("negative clears") << QList<int>{0, -1} << QString();
}

void TestShellDialogs::pushButtonStyles()
{
    QFETCH(QList<int>, states);
    QFETCH(QString, sheet);

    PushButton button;
    button.setImagePath(QStringLiteral(":/x/a"));
    for (int s : states)
        button.setState(s);
    QCOMPARE(button.styleSheet(), sheet);
    // The number is kept as it was given, even for a state such as 7 that has no picture.
    QCOMPARE(button.state(), states.last());
}

void TestShellDialogs::pushButtonKeepsFormLookUntilImageSet()
{
    PushButton button;
    QCOMPARE(button.id(), 0);
    QCOMPARE(button.state(), 0);
    // As long as no picture is set, an id and a text leave the form's own style sheet untouched.
    button.setStyleSheet(QStringLiteral("color: red;"));
    button.setText(QStringLiteral("首页"));
    button.setId(5);
    QCOMPARE(button.id(), 5);
    QCOMPARE(button.styleSheet(), QStringLiteral("color: red;"));
    QCOMPARE(button.text(), QStringLiteral("首页"));

    // The new prefix shows at once in the current state, and only the image remains.
    button.setState(2);
    // State 2 was set before the picture, so the path :/y/b turns into :/y/b_hover.png without
    // another setState(). The red text colour and the caption are both gone afterwards.
    button.setImagePath(QStringLiteral(":/y/b"));
    QCOMPARE(button.styleSheet(), QStringLiteral("QPushButton{border-image: url(:/y/b_hover.png)}"));
    QCOMPARE(button.text(), QString());
}

void TestShellDialogs::choiceDialogEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("oks");
    QTest::newRow("ok") << "pushButton_save" << 1;
    QTest::newRow("cancel") << "pushButton_save_2" << 0;
    QTest::newRow("close") << "pushButton_exit" << 0;
    QTest::newRow("escape") << "escape" << 0;
}

void TestShellDialogs::choiceDialogEnds()
{
    QFETCH(QString, how);
    QFETCH(int, oks);

    // A QPointer, as the dialog deletes itself after closing and the test has to see when that
    // happens.
    QPointer<ChoiceDialog> dialog = new ChoiceDialog;
    dialog->setSkinColor(QStringLiteral("80,153,2,255"));
    dialog->setMessage(QStringLiteral("确定要退出程序吗？"));
    int received = 0;
    bool openDuringSlot = false;
    connect(dialog.data(), &ChoiceDialog::sendOk, this, [&] {
        ++received;
        // Whoever receives sendOk may still use the dialog, so the signal has to be sent before it
        // closes.
        openDuringSlot = dialog && dialog->isVisible();
    });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    if (how == QLatin1String("escape"))
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->findChild<QPushButton*>(how), Qt::LeftButton);

    QCOMPARE(received, oks);
    // Without a sendOk the slot did not run and the flag kept its initial false.
    QCOMPARE(openDuringSlot, oks == 1);
    // The close just hides the dialog and posts its deletion. The object still exists here and is
    // gone after flushDeletes().
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    flushDeletes();
    QVERIFY(!dialog);
}

// Leaving the program closes its other windows first, each as its own
// close would: one that stays open keeps the program and the main window.
void TestShellDialogs::exitClosesOtherWindowsFirst()
{
    QWidget main;
    auto* exit = new ProgramExit(&main);
    // Refuses to close while its stay flag is set, and counts in asked how often it was told to
    // close.
    StayingWindow exam;
    QWidget other;
    main.show();
    exam.show();
    other.show();
    // Qt promises no order for this list, so it is looked up. With exam in front, its refusal ends
    // the round before other is asked, and other stays visible; with other in front, other has
    // been closed already.
    const bool examFirst = QApplication::topLevelWidgets().indexOf(&exam) < QApplication::topLevelWidgets().indexOf(&other);
    int answers = 0;
    bool closed = true;
    // Has to be called exactly once for each closeOthers(), after a refusal too, since the caller
    // waits for this answer before it ends the program.
    const auto answer = [&](bool all) {
        ++answers;
        closed = all;
    };
    exit->closeOthers(answer);
    QCOMPARE(answers, 1);
    QVERIFY(!closed);
    QCOMPARE(exam.asked, 1);
    QVERIFY(exam.isVisible());
    QVERIFY(main.isVisible());
    // Those before the refusing one in the list were closed already.
    QCOMPARE(other.isVisible(), examFirst);
    // The first round may have closed this window, depending on the order, so it is shown again
    // for the second one.
    other.show();
    exam.stay = false;
    exit->closeOthers(answer);
    QCOMPARE(answers, 2);
    QVERIFY(closed);
    QVERIFY(!exam.isVisible());
    QVERIFY(!other.isVisible());
    // Closing the main window is left to the caller even when all others have gone.
    QVERIFY(main.isVisible());
}

void TestShellDialogs::skinTiles_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("colour");
    // Word and colour belong together as listed and cannot be derived from each other: the word
    // blue goes with 81,153,2.
    QTest::newRow("top left") << "pushButton_1" << "blue" << "81,153,2,255";
    QTest::newRow("top right") << "pushButton_2" << "green" << "0,132,255,255";
    QTest::newRow("bottom left") << "pushButton_3" << "pink" << "255,127,167,255";
    QTest::newRow("bottom right") << "pushButton_4" << "back" << "87,87,87,255";
}

void TestShellDialogs::skinTiles()
{
    QFETCH(QString, tile);
    QFETCH(QString, word);
    QFETCH(QString, colour);

    QWidget mainWindow;
    mainWindow.resize(800, 600);
    QPointer<SkinDialog> chooser = new SkinDialog(&mainWindow);
    // With a parent it is a child widget although its class can also stand as a window;
    // windowSetup() covers the case without a parent.
    QVERIFY(!chooser->isWindow()); // a panel inside the main window
    QSignalSpy spy(chooser.data(), &SkinDialog::sendSkinDialogColor);
    mainWindow.show();
    chooser->show();

    auto* button = chooser->findChild<QPushButton*>(tile);
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click on the same tile has to send the same pair again, and neither click closes
    // the panel.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), (QList<QVariant>{word, colour}));
    QCOMPARE(spy.at(1), spy.at(0));
    QVERIFY(chooser && chooser->isVisible());

    QTest::mouseClick(chooser->findChild<QPushButton*>("pushButton_exit"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!chooser);
    // The spy keeps its list after its sender has been deleted, so it also shows that closing sent
    // no colour.
    QCOMPARE(spy.count(), 2);
}

void TestShellDialogs::skinDialogClosesOnLeave()
{
    QWidget mainWindow;
    QPointer<SkinDialog> chooser = new SkinDialog(&mainWindow);
    QSignalSpy spy(chooser.data(), &SkinDialog::sendSkinDialogColor);
    mainWindow.show();
    chooser->show();
    // Sent by hand, so the test does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chooser.data(), &leave);
    flushDeletes();
    QVERIFY(!chooser);
    QCOMPARE(spy.count(), 0);
}

void TestShellDialogs::examTimeDialog()
{
    QPointer<SetExamTime> dialog = new SetExamTime;
    auto* edit = dialog->findChild<QDateEdit*>("dateEdit");
    QCOMPARE(edit->date(), QDate::currentDate());
    QVERIFY(!edit->calendarPopup());
    QSignalSpy spy(dialog.data(), &SetExamTime::sendDateTime);

    // The close button and Escape send nothing.
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>("pushButton_exit"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!dialog);
    dialog = new SetExamTime;
    // A spy listens to one object, so every new dialog gets its own. Both outlive their dialogs
    // and are added up below.
    QSignalSpy escaped(dialog.data(), &SetExamTime::sendDateTime);
    dialog->show();
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    flushDeletes();
    QVERIFY(!dialog);
    QCOMPARE(spy.count() + escaped.count(), 0);

    // A past date is sent as it is; judging it is the caller's task.
    dialog = new SetExamTime;
    QSignalSpy saved(dialog.data(), &SetExamTime::sendDateTime);
    // The test gives a date far from today's default, so the value that arrives must come from the
    // field.
    dialog->setDate(QDate(2016, 3, 5));
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>("pushButton_save"), Qt::LeftButton);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toDate(), QDate(2016, 3, 5));
    flushDeletes();
    QVERIFY(!dialog);
}

void TestShellDialogs::examDateInChineseUnderAnyLocale()
{
    const QLocale before;
    // Starts from an English default, so that useChineseLocale() has something to change. This has
    // to happen before the dialog is built, because a widget takes the default locale when it is
    // created.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    DisplayEnvironment::useChineseLocale();
    std::unique_ptr<SetExamTime> dialog(new SetExamTime);
    // The dialog keeps the locale it was built with, and no failing check below can leave the
    // changed default behind.
    QLocale::setDefault(before);
    auto* edit = dialog->findChild<QDateEdit*>("dateEdit");
    QCOMPARE(edit->locale().language(), QLocale::Chinese);
    QCOMPARE(edit->text(), QLocale(QLocale::Chinese, QLocale::China).toString(edit->date(), edit->displayFormat()));
    // A Latin letter would be an English month or day name, or a piece of the format that was not
    // replaced.
    QVERIFY(!edit->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    edit->setDate(QDate(2027, 8, 9));
    QCOMPARE(edit->text(), QStringLiteral("2027年8月9日"));
}

void TestShellDialogs::aboutLogo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sheet");

    const QString product = QStringLiteral(
        "border-image: url(:/MenuIcon/images/MenuIcon/kestrova_normal.png);font: bold 12pt \"微软雅黑\";");
    const QString partner = QStringLiteral("border-image: url(:/MenuIcon/images/MenuIcon/corvelnet_normal.png);");
    // Type 1 takes the partner logo whether or not a path is given. With the other types here the
    // path decides.
    QTest::newRow("partner, no path") << 1 << "" << partner;
    QTest::newRow("partner ignores path") << 1 << "Logo/biglogo.png" << partner;
    QTest::newRow("edition file") << 0 << "Logo/biglogo.png" << "border-image: url(Logo/biglogo.png);";
    QTest::newRow("other type, file") << 5 << "Logo/biglogo.png" << "border-image: url(Logo/biglogo.png);";
    // On a fresh box, an empty path falls back to the product logo.
    QTest::newRow("no file: product logo") << 0 << "" << product;
    QTest::newRow("type 2, no file") << 2 << "" << product;
}

void TestShellDialogs::aboutLogo()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(QString, sheet);

    AboutApp about;
    about.setLogo(type, path);
    QCOMPARE(about.findChild<QLabel*>("label_logo")->styleSheet(), sheet);
}

void TestShellDialogs::aboutKeepsCustomLogoAndVersion()
{
    AboutApp about;
    auto* logo = about.findChild<QLabel*>("label_logo");
    QCOMPARE(logo->size(), QSize(290, 78));
    about.setLogo(0, QStringLiteral("Logo/biglogo.png"));
    // An empty path does not bring the product logo back once a custom one is set; the fallback
    // applies to a box that has none.
    about.setLogo(0, QString());
    QCOMPARE(logo->styleSheet(), QStringLiteral("border-image: url(Logo/biglogo.png);"));

    auto* version = about.findChild<QLabel*>("label_V");
    QCOMPARE(version->text(), QStringLiteral("版本号:V13.055"));
    // The form's text has no space after the colon, while setVersion() writes one. With an empty
    // version just this beginning is left.
    about.setVersion(QString());
    QCOMPARE(version->text(), QStringLiteral("版本号: "));
    about.setVersion(QStringLiteral("14.046"));
    QCOMPARE(version->text(), QStringLiteral("版本号: 14.046"));
    about.setMessage(QStringLiteral("客服电话"));
    QCOMPARE(about.findChild<QLabel*>("label_message")->text(), QStringLiteral("客服电话"));

    // Closing only hides the box so it can be shown again.
    about.show();
    QTest::mouseClick(about.findChild<QPushButton*>("pushButton_exit"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
}

void TestShellDialogs::aboutLinesStayTogether_data()
{
    QTest::addColumn<QString>("contact");
    QTest::newRow("no contact") << QString();
    QTest::newRow("contact") << QStringLiteral("客服热线：400-000-0000");
    QTest::newRow("two contact lines") << QStringLiteral("客服热线：400-000-0000\n网址：www.example.com");
}

void TestShellDialogs::aboutLinesStayTogether()
{
    QFETCH(QString, contact);
    AboutApp about;
    about.setMessage(contact);
    about.setVersion(QStringLiteral("1.002"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* logo = about.findChild<QLabel*>(QStringLiteral("label_logo"));
    auto* message = about.findChild<QLabel*>(QStringLiteral("label_message"));
    auto* version = about.findChild<QLabel*>(QStringLiteral("label_V"));
    // Without a contact the label is hidden, so that it takes no room in the layout; the version
    // then stands directly under the logo.
    QCOMPARE(message->isVisible(), !contact.isEmpty());
    // No empty band between the logo and the lines under it.
    const QLabel* below = contact.isEmpty() ? version : message;
    // geometry() is relative to the parent, so the labels have to share one for this to mean
    // anything. A few pixels of layout spacing are allowed.
    QVERIFY2(below->geometry().top() - logo->geometry().bottom() <= 12,
             qPrintable(QStringLiteral("gap %1").arg(below->geometry().top() - logo->geometry().bottom())));
    // Without a contact both names stand for the version label. The difference is then negative
    // and the check above does the work.
    QVERIFY(version->geometry().top() - below->geometry().bottom() <= 12);
    // The spare height of the box must not go into this label, where it would look like a gap
    // around the text.
    QVERIFY(version->geometry().height() <= version->sizeHint().height() + 2);
}

void TestShellDialogs::historyText_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("shown");
    // A reader hears each picture the row leaves out.
    QTest::addColumn<QString>("heard");

    QTest::newRow("plain") << "下列哪项正确" << "第一章 > 第一节 > 下列哪项正确" << "第一章 > 第一节 > 下列哪项正确";
    // The row drops the picture's name without a trace, while the spoken text puts a numbered
    // placeholder with spaces around it.
    QTest::newRow("middle") << "见图[a1.png]所示" << "第一章 > 第一节 > 见图所示" << "第一章 > 第一节 > 见图 题目图片 1 所示";
    // The spaces on both sides of the picture stay in the row, which gives two in a row, but are
    // not doubled in the spoken text. An extension in capitals counts as well.
    QTest::newRow("spaces kept") << "see [b.JPG] here" << "第一章 > 第一节 > see  here" << "第一章 > 第一节 > see 题目图片 1 here";
    // Numbers go by position, not by file: x.gif is picture 1 and, at its second place, picture 3.
    QTest::newRow("twice and two kinds") << "[x.gif]甲[y.bmp]乙[x.gif]" << "第一章 > 第一节 > 甲乙" << "第一章 > 第一节 > 题目图片 1 甲 题目图片 2 乙 题目图片 3";
    // This row and the next two are not taken for pictures: an extension of four letters, one in
    // mixed case, and a name with parentheses. Their text stays as it is, both shown and heard.
    QTest::newRow("four letters") << "[a.jpeg]" << "第一章 > 第一节 > [a.jpeg]" << "第一章 > 第一节 > [a.jpeg]";
    QTest::newRow("mixed case") << "[a.Png]" << "第一章 > 第一节 > [a.Png]" << "第一章 > 第一节 > [a.Png]";
    QTest::newRow("parenthesis") << "[a(1).png]" << "第一章 > 第一节 > [a(1).png]" << "第一章 > 第一节 > [a(1).png]";
    // The picture begins at the inner bracket, so the text from the outer one up to there is kept.
    QTest::newRow("nested bracket") << "[c [d.png]" << "第一章 > 第一节 > [c " << "第一章 > 第一节 > [c 题目图片 1";
    // Text that looks like a QString::arg() placeholder must not be filled with another part of
    // the row.
    QTest::newRow("percent signs") << "%1 %2" << "第一章 > 第一节 > %1 %2" << "第一章 > 第一节 > %1 %2";
}

void TestShellDialogs::historyText()
{
    QFETCH(QString, question);
    QFETCH(QString, shown);
    QFETCH(QString, heard);

    HomePageTableCell cell;
    cell.setAnswerHistory(0, QStringLiteral("第一章"), QStringLiteral("第一节"), question, QDateTime());
    auto* label = cell.findChild<QLabel*>("label_text");
    // The row is not laid out here: the label keeps the whole text for when it is.
    QCOMPARE(cell.findChild<LabelElider*>()->fullText(), shown);
    // The row was given an invalid time, and the spoken name ends at the comma.
    QCOMPARE(cell.accessibleName(), heard + QStringLiteral("，"));
    // Question text is shown literally, so a < in it is not read as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!label->wordWrap());
}

void TestShellDialogs::historyTimeAndRow()
{
    HomePageTableCell cell;
    QSignalSpy spy(&cell, &HomePageTableCell::sendTableCellData);
    cell.setAnswerHistory(3, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9)));
    QCOMPARE(cell.findChild<QLabel*>("label_time")->text(), QStringLiteral("2016年3月5日 14:07:09"));
    QTest::mouseClick(cell.findChild<QPushButton*>("pushButton_learn"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The signal carries the number given as the first argument of setAnswerHistory(), which tells
    // the receiver which row was clicked.
    QCOMPARE(spy.at(0).at(0).toInt(), 3);

    // The same cell is filled again: an invalid time has to clear the one shown before, not leave
    // it standing.
    cell.setAnswerHistory(4, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QDateTime());
    QCOMPARE(cell.findChild<QLabel*>("label_time")->text(), QString());
}

void TestShellDialogs::waitingFormReused()
{
    QWidget page;
    page.resize(600, 400);
    auto* waiting = new WaitingForm(&page);
    QVERIFY(!waiting->isWindow());
    auto* gif = waiting->findChild<QLabel*>("label_gif");
    QMovie* movie = gif->movie();
    QVERIFY(movie);
    QCOMPARE(movie->fileName(), QStringLiteral(":/Welcome/images/Welcome/waiting.gif"));
    // The picture is a resource, and the movie cannot run without it. The state found here is the
    // measure for the rounds below, so they hold in both cases.
    const QMovie::MovieState running = movie->state();
    if (QFile::exists(movie->fileName()))
        QCOMPARE(running, QMovie::Running);

    page.show();
    // The second round shows that the first close left the form, its movie and the movie's state
    // intact.
    for (int i = 0; i < 2; ++i) {
        waiting->setGeometry(0, 0, page.width(), page.height());
        waiting->show();
        QVERIFY(waiting->isVisible());
        QCOMPARE(gif->movie(), movie);
        QCOMPARE(movie->state(), running);
        waiting->close();
        QVERIFY(!waiting->isVisible());
        flushDeletes();
        // The form is still the page's child after pending deletions have run, so closing did not
        // post one.
        QCOMPARE(page.findChild<WaitingForm*>(), waiting);
    }
}

void TestShellDialogs::dragging_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("moved");

    const QStringList kinds{"MyMessageBox", "ChoiceDialog", "SetExamTime", "AboutApp", "SkinDialog"};
    for (const QString& kind : kinds) {
        const QByteArray k = kind.toLatin1();
        // The pointer goes from 300,300 to 340,325, so the form has to move by 40,25. The right
        // button must not move it.
        QTest::newRow(k + " left") << kind << int(Qt::LeftButton) << QPoint(40, 25);
        QTest::newRow(k + " right") << kind << int(Qt::RightButton) << QPoint(0, 0);
    }
}

void TestShellDialogs::dragging()
{
    QFETCH(QString, kind);
    QFETCH(int, button);
    QFETCH(QPoint, moved);

    QWidget mainWindow;
    mainWindow.resize(800, 600);
    // SkinDialog gets a parent here, so its position is relative to mainWindow; the others are
    // placed on the screen.
    QWidget* w = make(kind, kind == QLatin1String("SkinDialog") ? &mainWindow : nullptr);
    w->move(100, 80);
    const QPoint start = w->pos();
    const auto b = Qt::MouseButton(button);
    sendMouse(w, QEvent::MouseButtonPress, b, QPoint(300, 300));
    // Two steps of 20,10 and 20,15. A form that adds the whole distance from the press to its
    // current position each time would end up too far away.
    sendMouse(w, QEvent::MouseMove, b, QPoint(320, 310));
    sendMouse(w, QEvent::MouseMove, b, QPoint(340, 325));
    sendMouse(w, QEvent::MouseButtonRelease, b, QPoint(340, 325));
    QCOMPARE(w->pos(), start + moved);

    // After the release further moves do nothing.
    sendMouse(w, QEvent::MouseMove, Qt::NoButton, QPoint(400, 400));
    QCOMPARE(w->pos(), start + moved);
    // SkinDialog goes with mainWindow; the others have no parent and are deleted here.
    if (w->parent() != &mainWindow)
        delete w;
}

// QTEST_MAIN creates a QApplication, without which no widget can be built.
QTEST_MAIN(TestShellDialogs)
#include "tst_shelldialogs.moc"
