// The predicted-paper list: every paper for most editions, one level's
// papers for edition "H" with the level asked once and kept, and the two
// ways of opening a paper.
#include "ChoiceDialog.h"
#include "ConfigFile.h"
#include "ExamPagesFixture.h"
#include "MyMessageBox.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "YaTiCell.h"
#include "YaTiWidget.h"
#include "YtRadioExamForm.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace ExamPagesFixture;

namespace {

// Given to the page in shownPage() and expected back as the colour of the exam window that a paper
// opens.
const QString kColour = QStringLiteral("80,153,2,255");

// Titles in row order. A row whose cell widget is not a YaTiCell adds an empty string instead of
// being skipped, so a comparison with the expected titles fails on it.
QStringList listed(YaTiWidget* page)
{
    QStringList names;
    for (int r = 0; r < page->table()->rowCount(); ++r) {
        auto* cell = qobject_cast<YaTiCell*>(page->table()->cellWidget(r, 0));
        names << (cell ? cell->findChild<QLabel*>(QStringLiteral("label_text"))->text() : QString());
    }
    return names;
}

// These must match the sample bank's paper titles character for character. Under edition "H",
// level 1 lists the first and level 2 the second.
const QString kFirst = QStringLiteral("2027年临床执业医师押题卷（一）");
const QString kSecond = QStringLiteral("2027年临床执业医师押题卷（二）");

} // namespace

class TstPredictedPapers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each test function and each data row, so the four
    // listing rows do not share a folder or a page.
    void init();
    void cleanup();

    void listingByEditionAndLevel_data();
    void listingByEditionAndLevel();
    void levelAskedConfirmedAndKept();
    void levelChoiceNeedsACheckedLevel();
    void cancelledConfirmationAsksAgain();
    void bothWaysOpenThePaper();

private:
    YaTiWidget* shownPage();
    void closeStrayWindows();

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<YaTiWidget> m_page;
};

void TstPredictedPapers::init()
{
    m_folder = openSampleBank();
    QVERIFY(m_folder);
    recordExamRooms();
}

// Closes the level choice and confirmation windows. Deletions posted with deleteLater() wait for
// the event loop, so they are delivered here by hand.
void TstPredictedPapers::closeStrayWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<YtRadioExamForm*>(w) || qobject_cast<ChoiceDialog*>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstPredictedPapers::cleanup()
{
    // The page works on the store, so it goes before the bank is closed, and the folder goes last.
    m_page.reset();
    closeStrayWindows();
    // Deleting a null pointer does nothing, so an entry whose window is already gone needs no
    // check.
    for (const Opened& o : opened())
        delete o.window.data();
    closeBank();
    m_folder.reset();
}

YaTiWidget* TstPredictedPapers::shownPage()
{
    // Built on the first call, so a test sets the edition code and any stored level before calling
    // this. Later calls reuse the page and list the papers again.
    if (!m_page) {
        m_page.reset(new YaTiWidget(store(), nullptr));
        m_page->setSkinColor(kColour);
    }
    m_page->show();
    m_page->showPapers();
    return m_page.get();
}

void TstPredictedPapers::listingByEditionAndLevel_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("storedLevel");
    QTest::addColumn<QStringList>("papers");
    QTest::newRow("other edition, level ignored") << "Y" << "2" << QStringList{kFirst, kSecond};
    // The edition code is matched by case: "h" lists both papers and asks for no level, although
    // none is stored.
    QTest::newRow("lower-case h") << "h" << "" << QStringList{kFirst, kSecond};
    QTest::newRow("H, deputy senior kept") << "H" << "2" << QStringList{kSecond};
    QTest::newRow("H, senior kept") << "H" << "1" << QStringList{kFirst};
}

void TstPredictedPapers::listingByEditionAndLevel()
{
    QFETCH(QString, code);
    QFETCH(QString, storedLevel);
    QFETCH(QStringList, papers);
    setEditionCode(code);
    // An empty level leaves the key out of the configuration altogether instead of storing an
    // empty value.
    if (!storedLevel.isEmpty())
        ConfigFile::setValue(QStringLiteral("AppModel/IsChoose"), storedLevel);

    YaTiWidget* page = shownPage();
    QCOMPARE(listed(page), papers);
    QVERIFY(!page->levelChoice());
}

void TstPredictedPapers::levelAskedConfirmedAndKept()
{
    setEditionCode(QStringLiteral("H"));
    YaTiWidget* page = shownPage();
    QVERIFY(listed(page).isEmpty());
    // A QPointer turns null when the form is deleted, so the later check proves the deletion
    // without touching a dangling pointer.
    QPointer<YtRadioExamForm> choice = page->levelChoice();
    QVERIFY(choice && choice->isVisible());

    QTest::mouseClick(choice->findChild<QRadioButton*>(QStringLiteral("radioButton_2")), Qt::LeftButton);
    QTest::mouseClick(choice->findChild<QPushButton*>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!choice);
    ChoiceDialog* confirmation = page->confirmation();
    QVERIFY(confirmation);
    QCOMPARE(messageOf(confirmation), QStringLiteral("您选择的是[副高级职称]请再次确认,一旦确认不可更改."));
    // OK on the level form stores nothing yet; the level is written only when the confirmation is
    // accepted.
    QVERIFY(!ConfigFile::contains(QStringLiteral("AppModel/IsChoose")));

    QTest::mouseClick(confirmation->findChild<QPushButton*>(QStringLiteral("pushButton_save")), Qt::LeftButton);
    // The second radio button is stored as "2", which narrows the list to the second paper.
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/IsChoose")), QStringLiteral("2"));
    QCOMPARE(listed(page), QStringList{kSecond});

    // The next showing asks nothing.
    page->showPapers();
    QCOMPARE(page->levelChoice(), nullptr);
    QCOMPARE(listed(page), QStringList{kSecond});
}

void TstPredictedPapers::levelChoiceNeedsACheckedLevel()
{
    setEditionCode(QStringLiteral("H"));
    YtRadioExamForm* choice = shownPage()->levelChoice();
    QVERIFY(choice);
    auto* hint = choice->findChild<QLabel*>(QStringLiteral("label_pro"));
    // isVisibleTo() asks whether the hint would show within its form, whatever the state of the
    // form itself.
    QVERIFY(!hint->isVisibleTo(choice));
    QTest::mouseClick(choice->findChild<QPushButton*>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
    QVERIFY(choice->isVisible());
    QVERIFY(hint->isVisibleTo(choice));
    QCOMPARE(hint->text(), QStringLiteral("提示：请选择考试的类别"));
    QTest::mouseClick(choice->findChild<QRadioButton*>(QStringLiteral("radioButton_1")), Qt::LeftButton);
    QVERIFY(!hint->isVisibleTo(choice));
}

void TstPredictedPapers::cancelledConfirmationAsksAgain()
{
    setEditionCode(QStringLiteral("H"));
    YaTiWidget* page = shownPage();
    // Hands the page a level directly, without going through the level form that shownPage()
    // brought up.
    page->receiveRadioExam(0, 1, QStringLiteral("正高级职称"));
    QPointer<ChoiceDialog> confirmation = page->confirmation();
    QVERIFY(confirmation);
    QTest::mouseClick(confirmation->findChild<QPushButton*>(QStringLiteral("pushButton_save_2")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!confirmation);
    QVERIFY(!ConfigFile::contains(QStringLiteral("AppModel/IsChoose")));
    QVERIFY(listed(page).isEmpty());

    // The level form from shownPage() was never answered. It is closed first so that the check
    // below does not pass on that old one.
    closeStrayWindows();
    page->showPapers();
    QVERIFY(page->levelChoice());
}

void TstPredictedPapers::bothWaysOpenThePaper()
{
    YaTiWidget* page = shownPage();
    QCOMPARE(listed(page).size(), 2);
    // Rows count from 0, so row 1 is the second paper.
    auto* second = qobject_cast<YaTiCell*>(page->table()->cellWidget(1, 0));
    QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("pushButton_startquestion")), Qt::LeftButton);
    QCOMPARE(opened().size(), 1);
    QCOMPARE(opened().first().entry, QStringLiteral("predicted"));
    // The cell's button opens the paper as kind 2; activating the table row, further down, opens
    // it as kind 1.
    QCOMPARE(opened().first().kind, 2);
    QCOMPARE(opened().first().mode, 2);
    QCOMPARE(opened().first().colour, kColour);

    // While it is open each way has its own refusal.
    QTest::mouseClick(second->findChild<QPushButton*>(QStringLiteral("pushButton_startquestion")), Qt::LeftButton);
    QCOMPARE(messageOf(page->messages().box()), QStringLiteral("不能同时打开两个考试窗口."));
    page->on_tableWidget_activated(page->table()->model()->index(0, 0));
    // The two refusals differ only in their last character, "." for the button and "!" for the
    // row, which shows which path answered.
    QCOMPARE(messageOf(page->messages().box()), QStringLiteral("不能同时打开两个考试窗口!"));
    QCOMPARE(opened().size(), 1);

    // Closing the window lifts the refusal. Its entry stays in the record, so the next opening
    // brings the count to 2.
    opened().first().window->close();
    page->on_tableWidget_activated(page->table()->model()->index(0, 0));
    QCOMPARE(opened().size(), 2);
    QCOMPARE(opened().last().kind, 1);
}

QTEST_MAIN(TstPredictedPapers)
#include "tst_predictedpapers.moc"
