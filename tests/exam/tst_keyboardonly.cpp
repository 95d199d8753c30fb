// The program used by key events alone, each sent where the keyboard sends
// it (the focus widget, else the active window), always from the home page:
// every title-bar button and sidebar entry, the menu's subject chooser and
// the more-functions popup; a whole chapter practised and reviewed the next
// day; a mock exam set up on its page, sat, graded and left.
#include "AccessibleNames.h"
#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "CellStore.h"
#include "ChoiceDialog.h"
#include "ClearQuestionsRecord.h"
#include "ExamPagesFixture.h"
#include "FocusRing.h"
#include "WindowPlacement.h"
#include "ConfigFile.h"
#include "ExamCellForm.h"
#include "HttpStandIn.h"
#include "ExamQuestionsWidget.h"
#include "ExamRoomFixture.h"
#include "ExamRoomOpener.h"
#include "FeedBaceDialog.h"
#include "FindQuestionWidget.h"
#include "LearnReportWidget.h"
#include "ModalDialogHandler.h"
#include "QuickBackQuestions.h"
#include "QuickBackQuestionsCell.h"
#include "RadioExamForm.h"
#include "SkinDialog.h"
#include "StatusAnnouncer.h"
#include "TalkLoginDialog.h"
#include "TalkWelcomeDialog.h"
#include "TalkWidget.h"
#include "TestStore.h"
#include "ViewReport.h"
#include "HomePageWidget.h"
#include "LabelForm.h"
#include "HomeReviewLine.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "MoveFunctionsForm.h"
#include "NavigationForm.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm.h"
#include "PushButton.h"
#include "QuestionTypeTipDialog2.h"
#include "ScrollAreaCellForm.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServiceDialogFactory.h"
#include "ServiceDialogRecorder.h"
#include "SimulatedExaminatinWidget.h"
#include "StoreClock.h"
#include "PaperPart.h"
#include "QuestionCellForm.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "ReturnQuestionsDialog.h"
#include "ReviewSession.h"
#include "ReviewBook.h"
#include "SampleBank.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "MainQuestion.h"
#include "YNCellForm.h"

#include <QAccessible>
#include <QCheckBox>
#include <QScreen>
#include <QScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ExamRoomFixture;

namespace {

// Tab until the focus widget is what is wanted.
bool tabUntil(const std::function<bool(const QWidget*)>& wanted)
{
    for (int i = 0; i < 200; ++i) {
        if (wanted(QApplication::focusWidget()))
            return true;
        if (!key(Qt::Key_Tab))
            return false;
    }
    return false;
}

// Chinese text comes from the input method, not as key events.
void type(QWidget* box, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

bool tabTo(const QWidget* wanted)
{
    return wanted && tabUntil([wanted](const QWidget* focus) { return focus == wanted; });
}

// Every widget Tab visits from the focus on, once round.
QList<QWidget*> tabRound()
{
    QList<QWidget*> seen;
    for (int i = 0; i < 400; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && seen.contains(focus))
            break;
        seen << focus;
        if (!key(Qt::Key_Tab))
            break;
    }
    return seen;
}

bool isCardNumber(const QWidget* widget)
{
    return widget && widget->parentWidget() && widget->parentWidget()->objectName() == QLatin1String("LabelForm");
}

// Keys for a menu that the key in hand will open and run in its own loop.
void keysForMenu(const QList<int>& keys)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, keys] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        for (int k : keys)
            QTest::keyClick(menu, Qt::Key(k));
    });
    timer->start();
}

QList<QWidget*> cellsOf(QWidget* page)
{
    QList<QWidget*> cells;
    auto* layout = page->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_add"));
    for (int i = 0; i < layout->count(); ++i)
        cells << layout->itemAt(i)->widget();
    return cells;
}

QString storedAnswer(int queId)
{
    QSqlQuery q(TestStore::shared()->database());
    q.prepare(QStringLiteral("select userAnswer from tQue where queId = ?"));
    q.addBindValue(queId);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

class TstKeyboardOnly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleBarSidebarAndMenusByKeys();
    void chapterPractisedAndReviewedByKeys();
    void mockExamFromItsPageByKeys();
    void skinFeedbackAndDialogueByKeys();
    void searchAndQuickMemoryByKeys();
    void b1AnswerBoxByKeys();
    void searchedTrueFalseJudgedByKeys();
    void skinPanelKeepsTabAmongItsTiles();
    void questionsOpenOnCancel_data();
    void questionsOpenOnCancel();

private:
    // Answers the question in focus the keyboard's way; false when the
    // cell is of no kind the keys answer.
    bool answerByKeys(QWidget* cell);
    // The question pages that follow from here answered by keys: one
    // question a page, → to the next, until `done` holds.
    void answerPagesUntil(MainWidget* window, const std::function<bool()>& done);

    std::unique_ptr<MainWindowFixture> m_fixture;
    int m_choices = 0;
    int m_trueFalse = 0;
};

void TstKeyboardOnly::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstKeyboardOnly::init()
{
    m_fixture.reset(new MainWindowFixture(QStringLiteral("[Remove]\r\nType=2\r\n")));
    m_choices = 0;
    m_trueFalse = 0;
    // As the main window does at start, for the exam rooms made here alone.
    AccessibleNames::install();
    ExamPagesFixture::installStudyPages();
}

void TstKeyboardOnly::cleanup()
{
    closeEverything();
    m_fixture.reset();
    // The schedule beside this test's bank goes with it.
    TestStore::shared()->reviewBook().release();
    StoreClock::useSystemClock();
}

bool TstKeyboardOnly::answerByKeys(QWidget* cell)
{
    if (auto* choice = qobject_cast<QuestionCellForm*>(cell)) {
        // A single choice is judged at once; a multiple choice is handed in.
        // The first choice question by A, the later ones by their last
        // letter (E, F: option letters, never a command).
        const int letter = m_choices++ == 0 ? int(Qt::Key_A) : int(Qt::Key_A) + choice->optionCount() - 1;
        return key(letter) && key(Qt::Key_Return)
               && choice->userAnswer().contains(QChar(QLatin1Char('A' + (letter - Qt::Key_A))));
    }
    if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
        // Each letter answers the next open question of the group.
        for (int i = 0; i < b1->rows().size(); ++i) {
            if (!key(Qt::Key_B))
                return false;
        }
        return true;
    }
    if (qobject_cast<YNCellForm*>(cell)) {
        // The letters shown, "A.正确" and "B.错误", in turn.
        return key(m_trueFalse++ % 2 == 0 ? Qt::Key_A : Qt::Key_B);
    }
    auto* box = cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"));
    if (!box || !tabTo(box))
        return false;
    // Typed letters are text, not keys of the page.
    QTest::keyClicks(box, QStringLiteral("fer"));
    if (box->toPlainText() != QStringLiteral("fer"))
        return false;
    return key(Qt::Key_Return);
}

void TstKeyboardOnly::titleBarSidebarAndMenusByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    // As the program's main object does.
    window->createConfigMenu();
    QVERIFY(activate(window.get()));
    QCOMPARE(window->currentPageIndex(), 0);
    NavigationForm* sidebar = window->navigation();
    QVERIFY(sidebar);

    // Enter with no button in focus starts nothing on the home page.
    auto* home = qobject_cast<HomePageWidget*>(window->page(0));
    QVERIFY(home);
    auto* startLearning = home->findChild<QPushButton*>(QStringLiteral("pushButton_startlearn"));
    QVERIFY(startLearning && startLearning->isVisible());
    QSignalSpy started(home, &HomePageWidget::sendStartlearn);
    // The focus on the page, as after a click on its background.
    home->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), home);
    QVERIFY(key(Qt::Key_Return));
    QCOMPARE(started.count(), 0);
    QCOMPARE(window->currentPageIndex(), 0);
    // Nor would the keyboard's own Enter: no button of the page has it as a
    // shortcut.
    for (const QAbstractButton* button : home->findChildren<QAbstractButton*>()) {
        QVERIFY2(button->shortcut() != QKeySequence(Qt::Key_Return)
                     && button->shortcut() != QKeySequence(Qt::Key_Enter),
                 qPrintable(button->objectName()));
    }

    // Tab comes round every button of the title bar and every entry of the
    // sidebar, and the home page's own buttons, in that order as on every
    // page.
    const QList<QWidget*> round = tabRound();
    QString order;
    for (const QWidget* w : round) {
        const QChar part = sidebar->isAncestorOf(w) ? QLatin1Char('S') : home->isAncestorOf(w) ? QLatin1Char('P')
                                                                                               : QLatin1Char('T');
        if (!order.endsWith(part))
            order += part;
    }
    QCOMPARE(order, QStringLiteral("PTS"));
    QList<PushButton*> entries;
    for (PushButton* entry : sidebar->findChildren<PushButton*>()) {
        if (!entry->isHidden() && entry->objectName() != QLatin1String("pushButton_hover"))
            entries << entry;
    }
    QCOMPARE(entries.size(), 12);
    for (QWidget* entry : entries)
        QVERIFY2(round.contains(entry), qPrintable(entry->objectName()));
    for (const char* name : {"pushButton_skin", "pushButton_config", "pushButton_min", "pushButton_max",
                             "pushButton_exit", "checkBox", "pushButton_movefuntions", "pushbutton_examtime"}) {
        QWidget* button = window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(button && round.contains(button), name);
    }

    // Enter on each entry opens its page, and the keys go on in the page.
    for (PushButton* entry : qAsConst(entries)) {
        QVERIFY2(tabTo(entry), qPrintable(entry->objectName()));
        QVERIFY(sidebar->isExpanded());
        // Seen on the sidebar, which is the skin's colour.
        QCOMPARE(FocusRing::instance()->target(), entry);
        QCOMPARE(FocusRing::instance()->shownColour(), QColor(Qt::white));
        QVERIFY(key(Qt::Key_Return));
        QTRY_COMPARE(window->currentPageIndex(), entry->id());
        MainWindowFixture::closeOtherWindows();
        QVERIFY(activate(window.get()));
        QVERIFY2(!sidebar->isAncestorOf(QApplication::focusWidget()), qPrintable(entry->objectName()));
    }
    // The last three entries have keys of their own too.
    for (const QPair<int, int>& pair : {qMakePair(int(Qt::Key_0), 8), qMakePair(int(Qt::Key_Q), 9),
                                        qMakePair(int(Qt::Key_R), 10), qMakePair(int(Qt::Key_1), 0)}) {
        QVERIFY(key(pair.first, Qt::AltModifier));
        QTRY_COMPARE(window->currentPageIndex(), pair.second);
        MainWindowFixture::closeOtherWindows();
        QVERIFY(activate(window.get()));
    }

    // 菜单 → 在线下载科目: the real subject chooser on a stand-in catalogue,
    // whose package never comes; ↓ and → to a subject not installed, Tab to
    // its 下载; Enter starts the download.
    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText()));
    server.route("GET", "/courseMenu/cataData.php",
                 HttpStandIn::Reply::json(QStringLiteral("[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":["
                                                         "{\"Subname\":\"内科学\",\"downlink\":\"%1/install_neike.zip\"},"
                                                         "{\"Subname\":\"外科学\",\"downlink\":\"%1/install_waike.zip\"}]}]}]")
                                              .arg(server.baseUrlText())
                                              .toUtf8()));
    server.route("GET", "/installnew_waike.zip", HttpStandIn::Reply::stall());
    ServiceDialogFactory::setOpener(ServiceDialogFactory::SubjectChooser,
                                    [](const ServiceDialogFactory::Request& request) -> QWidget* {
                                        auto* chooser = new SelectSubjectsDialog(*TestStore::shared());
                                        chooser->startSelectSubjects(request.downloadUrl, request.mode);
                                        chooser->show();
                                        return chooser;
                                    });
    QVERIFY(tabTo(window->findChild<QPushButton*>(QStringLiteral("pushButton_config"))));
    keysForMenu({Qt::Key_Down, Qt::Key_Return});
    QVERIFY(key(Qt::Key_Return));
    SelectSubjectsDialog* chooser = nullptr;
    QTRY_VERIFY((chooser = shown<SelectSubjectsDialog>().value(0)));
    QTRY_COMPARE(chooser->subjectCells().size(), 2);
    QVERIFY(activate(chooser));
    auto* tree = chooser->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QVERIFY(tabTo(tree));
    SelectSubjectCell* wanted = chooser->subjectCells().at(1);
    for (int i = 0; i < 10 && tree->itemWidget(tree->currentItem(), 0) != wanted; ++i) {
        QTreeWidgetItem* row = tree->currentItem();
        QVERIFY(key(row && row->childCount() > 0 && !row->isExpanded() ? Qt::Key_Right : Qt::Key_Down));
    }
    QCOMPARE(tree->itemWidget(tree->currentItem(), 0), wanted);
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), wanted->findChild<QPushButton*>(QStringLiteral("pushButton_save")));
    // Round to the list again, where Enter on the row presses its button.
    QVERIFY(tabTo(tree));
    QCOMPARE(tree->itemWidget(tree->currentItem(), 0), wanted);
    QVERIFY(key(Qt::Key_Return));
    QCOMPARE(wanted->buttonText(), QStringLiteral("正在下载"));
    QVERIFY(chooser->isDownloading());
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/installnew_waike.zip")).size(), 1);
    QVERIFY(server.requestsTo(QStringLiteral("/installnew_neike.zip")).isEmpty());
    delete chooser;
    QVERIFY(activate(window.get()));
    ServiceDialogRecorder& dialogs = m_fixture->dialogs();

    // 更多功能 by Tab and Enter: the popup takes the keys; Esc closes it.
    QVERIFY(tabTo(sidebar->findChild<QPushButton*>(QStringLiteral("pushButton_movefuntions"))));
    QVERIFY(key(Qt::Key_Return));
    MoveFunctionsForm* more = sidebar->moveFunctions();
    QVERIFY(more && more->isVisible());
    QTRY_VERIFY(more->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(!more->isVisible());
    QVERIFY(activate(window.get()));
    // Alt+M opens it too; ↓ to 数据备份 and Enter.
    QVERIFY(key(Qt::Key_M, Qt::AltModifier));
    QTRY_VERIFY(more->isVisible() && more->isAncestorOf(QApplication::focusWidget()));
    for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != QLatin1String("pushButton_4"); ++i)
        QVERIFY(key(Qt::Key_Down));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("pushButton_4"));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(dialogs.entriesAsked().contains(ServiceDialogFactory::Backup));
}

void TstKeyboardOnly::answerPagesUntil(MainWidget* window, const std::function<bool()>& done)
{
    for (int guard = 0; guard < 50 && !done(); ++guard) {
        auto* page = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        const QList<QWidget*> cells = cellsOf(page);
        QWidget* cell = cells.value(0);
        if (cell && cell == QApplication::focusWidget()) {
            const int before = page->answeredCount();
            QVERIFY(answerByKeys(cell));
            QCOMPARE(page->answeredCount(), before + 1);
        }
        QVERIFY(key(Qt::Key_Right));
    }
    QVERIFY(done());
}

void TstKeyboardOnly::chapterPractisedAndReviewedByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));

    // Alt+2: the chapter browser; Tab reaches every section's learn button
    // and comes round to the first.
    QVERIFY(key(Qt::Key_2, Qt::AltModifier));
    QCOMPARE(window->currentPageIndex(), 1);
    auto* browser = qobject_cast<ExamQuestionsWidget*>(window->page(1));
    QVERIFY(browser);
    QTRY_VERIFY(browser->rowCount() == 3 && !browser->isLoading());
    // The page took the focus (its chapter tree), not the title bar.
    QVERIFY(browser->isAncestorOf(QApplication::focusWidget()));
    for (int row : {0, 1, 2, 0})
        QVERIFY(tabTo(browser->rowAt(row)->findChild<QPushButton*>(QStringLiteral("pushButton_learn"))));
    QVERIFY(key(Qt::Key_Space));

    // Moving on never passes the focus through the title bar: a reader
    // would announce 自动同步 before every question.
    QWidget* autoSync = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    QVERIFY(autoSync);
    int titleBarFocus = 0;
    const QMetaObject::Connection watch
        = connect(qApp, &QApplication::focusChanged, this, [&titleBarFocus, autoSync](QWidget*, QWidget* now) {
              if (now == autoSync)
                  ++titleBarFocus;
          });
    int answeredInChapter = 0;
    for (int section = 0; section < 3; ++section) {
        auto* page = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
        QVERIFY(page);
        QTRY_VERIFY(page->lastNumber() > 0 && !page->isLoading());
        const int cateId = browser->rowAt(section)->getCateId();
        const int total = browser->rowAt(section)->getTotal().toInt();
        QVERIFY(total > 0);
        for (int number = 1; number <= total; ++number) {
            QTRY_COMPARE(page->firstNumber(), number);
            QTRY_VERIFY(!page->isLoading());
            QWidget* cell = cellsOf(page).first();
            // The new question holds the focus.
            QVERIFY2(QApplication::focusWidget() == cell, QApplication::focusWidget() ? qPrintable(QStringLiteral("%1 %2").arg(QApplication::focusWidget()->metaObject()->className(), QApplication::focusWidget()->objectName())) : "none");
            // The focus frame is drawn where the question shows it.
            FocusRing* ring = FocusRing::instance();
            QVERIFY(ring && ring->target() == cell && ring->frame() && ring->frame()->isVisible());
            QVERIFY(ring->frame()->parentWidget()->rect().contains(ring->frame()->geometry()));
            QVERIFY2(answerByKeys(cell), qPrintable(QStringLiteral("question %1").arg(number)));
            QCOMPARE(page->answeredCount(), number);
            QVERIFY(key(Qt::Key_Right));
        }
        QCOMPARE(TestStore::shared()->selectDoneCountByCateId(cateId), total);
        answeredInChapter += total;

        // After the last page: the chapter report, left by keys too.
        QWidget* report = nullptr;
        QTRY_VERIFY((report = qobject_cast<ReturnQuestionsDialog*>(QApplication::activeWindow())));
        if (section < 2) {
            QVERIFY(tabTo(report->findChild<QPushButton*>(QStringLiteral("pushButton_next"))));
            QVERIFY(key(Qt::Key_Space));
            QTRY_VERIFY(window->practicePage() && window->practicePage() != page);
            QVERIFY(activate(window.get()));
        } else {
            QPointer<QWidget> last = report;
            QVERIFY(key(Qt::Key_Escape));
            QTRY_VERIFY(last.isNull() || !last->isVisible());
        }
    }
    disconnect(watch);
    QCOMPARE(titleBarFocus, 0);
    QCOMPARE(answeredInChapter, TestStore::shared()->selectDoneCountByCateId(111)
                                    + TestStore::shared()->selectDoneCountByCateId(112)
                                    + TestStore::shared()->selectDoneCountByCateId(113));
    // The stored answers are those the keys gave: A for the first choice
    // question, the typed text for a fill-in one, "正确"'s letter for
    // true/false.
    QCOMPARE(storedAnswer(111001).trimmed(), QStringLiteral("A"));
    QCOMPARE(storedAnswer(111002).trimmed(), QStringLiteral("E"));
    QCOMPARE(storedAnswer(111008).trimmed(), QStringLiteral("A"));
    QCOMPARE(storedAnswer(112007).trimmed(), QStringLiteral("B"));
    QSqlQuery q(TestStore::shared()->database());
    QVERIFY(q.exec(QStringLiteral("select count(*) from tQue q join tCateList l on l.cateListId = q.cateListId "
                                  "where l.cateId in (111, 112, 113) and l.queTypeId in (10, 12, 14) "
                                  "and q.userAnswer = 'fer'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 5);

    // The next day: Alt+1 home, whose review line Tab reaches with its
    // frame in sight, and Enter starts today's review.
    StoreClock::setFixedNow(QDateTime(QDate::currentDate().addDays(1), QTime(10, 0)));
    QVERIFY(activate(window.get()));
    QVERIFY(key(Qt::Key_1, Qt::AltModifier));
    QCOMPARE(window->currentPageIndex(), 0);
    auto* home = qobject_cast<HomePageWidget*>(window->page(0));
    QVERIFY(home);
    QTRY_VERIFY(!home->reviewLine()->isHidden() && home->reviewLine()->count() > 0);
    const int due = home->reviewLine()->count();
    auto* start = home->reviewLine()->findChild<QPushButton*>(QStringLiteral("pushButton_review"));
    QVERIFY(tabTo(start));
    FocusRing* ring = FocusRing::instance();
    QVERIFY(ring && ring->target() == start && ring->frame()->isVisible());
    QVERIFY(ring->frame()->geometry().contains(start->geometry().adjusted(-1, -1, 1, 1)));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(window->practicePage());
    auto* review = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
    QVERIFY(review && review->reviewSession());
    QCOMPARE(review->reviewSession()->total(), due);
    answerPagesUntil(window.get(), [&] {
        auto* summary = review->findChild<QLabel*>(QStringLiteral("label_reviewSummary"));
        return summary && summary->isVisibleTo(review);
    });
    QCOMPARE(review->answeredCount(), due);
    // → once more: 返回首页.
    QVERIFY(key(Qt::Key_Right));
    QTRY_COMPARE(window->currentPageIndex(), 0);
    QTRY_VERIFY(!window->practicePage() || !window->practicePage()->isVisible());
}

void TstKeyboardOnly::mockExamFromItsPageByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));

    // Alt+7: 模拟考场. Tab reaches the chapters, each count in turn and then
    // 开始考试, never going round the count table alone.
    QVERIFY(key(Qt::Key_7, Qt::AltModifier));
    QCOMPARE(window->currentPageIndex(), 5);
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    QVERIFY(setup);
    QTRY_VERIFY(!setup->isLoading());
    auto* tree = setup->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QVERIFY(tabTo(tree));
    // ↓ to a section and Space until one is chosen (the state column).
    const auto anyChosen = [tree] {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->childCount() == 0 && (*it)->text(2) == QStringLiteral("1"))
                return true;
        }
        return false;
    };
    for (int i = 0; i < 30 && !anyChosen(); ++i) {
        QVERIFY(key(Qt::Key_Down));
        QTreeWidgetItem* row = tree->currentItem();
        if (row && row->childCount() == 0 && row->text(2) == QStringLiteral("0"))
            QVERIFY(key(Qt::Key_Space));
    }
    QVERIFY(anyChosen());
    // Three A1 questions and one B1 group, nothing else.
    const QList<QLineEdit*>& counts = setup->countInputs();
    QVERIFY(key(Qt::Key_Tab));
    bool hasB1 = false;
    for (QLineEdit* count : counts) {
        QCOMPARE(QApplication::focusWidget(), count);
        const int row = counts.indexOf(count);
        auto* table = qobject_cast<QTableWidget*>(count->parentWidget()->parentWidget());
        QVERIFY(table);
        const QString name = table->item(row, 0)->text();
        QString wanted = QStringLiteral("0");
        if (name.contains(QStringLiteral("A1型")))
            wanted = QStringLiteral("3");
        else if (name.contains(QStringLiteral("B1型"))) {
            wanted = QStringLiteral("1");
            hasB1 = true;
        }
        QVERIFY(key(Qt::Key_A, Qt::ControlModifier));
        QTest::keyClicks(count, wanted);
        QCOMPARE(count->text(), wanted);
        QVERIFY(key(Qt::Key_Tab));
    }
    QVERIFY(hasB1);
    auto* begin = setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam"));
    QCOMPARE(QApplication::focusWidget(), begin);
    QVERIFY(key(Qt::Key_Return));

    NewTalkExamForm* room = nullptr;
    QTRY_VERIFY((room = shown<NewTalkExamForm>().value(0)));
    QPointer<NewTalkExamForm> roomAlive = room;
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);
    // Opened centred over the main window, as far as the screen allows.
    const QRect available = window->screen()->availableGeometry();
    QVERIFY(available.contains(room->frameGeometry()) || room->pos() == available.topLeft());
    QCOMPARE(room->pos(), WindowPlacement::over(window->frameGeometry(), room->frameGeometry().size(), available));

    // The paper's description: Esc closes it.
    QuestionTypeTipDialog* tip = shown<QuestionTypeTipDialog>().value(0);
    QVERIFY(tip);
    QVERIFY(activate(tip));
    QPointer<QWidget> tipAlive = tip;
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(tipAlive.isNull() || !tipAlive->isVisible());
    QVERIFY(activate(room));

    // Every Tab stop of the room has a name to be read out, and the answer
    // card is one of them.
    QWidget* card = room->findChild<LabelForm*>();
    while (card && !qobject_cast<QScrollArea*>(card))
        card = card->parentWidget();
    QVERIFY(card);
    int cardStops = 0;
    for (QWidget* stop : tabRound()) {
        QAccessibleInterface* face = stop ? QAccessible::queryAccessibleInterface(stop) : nullptr;
        QVERIFY2(face && !face->text(QAccessible::Name).trimmed().isEmpty(),
                 stop ? stop->metaObject()->className() : "no focus");
        if (stop == card || card->isAncestorOf(stop))
            ++cardStops;
    }
    QCOMPARE(cardStops, 1);

    // A on every choice question, a letter for each question of the B1
    // group, → to the next; entering the B1 part is confirmed by keys.
    auto* view = room->findChild<ScrollAreaCellForm*>();
    QVERIFY(view);
    for (int i = 0; i < 4; ++i) {
        QWidget* cell = view->currentCell();
        QVERIFY(cell);
        if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
            for (int r = 0; r < b1->rows().size(); ++r)
                QVERIFY(key(Qt::Key_B));
            for (B1CellOptionForm* row : b1->rows())
                QCOMPARE(row->findChild<QComboBox*>(QStringLiteral("comboBox_answer"))->currentIndex(), 2);
        } else {
            QVERIFY(key(Qt::Key_A));
        }
        if (i == 3)
            break;
        if (i == 0) {
            // The answer card is one Tab stop: Tab goes in and on out again,
            // Shift+Tab back to the same number; → moves, Enter opens, Esc goes
            // back to the question.
            QVERIFY(tabUntil([](const QWidget* focus) { return isCardNumber(focus); }));
            QWidget* stop = QApplication::focusWidget();
            QVERIFY(key(Qt::Key_Tab));
            QVERIFY(!isCardNumber(QApplication::focusWidget()));
            QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
            QCOMPARE(QApplication::focusWidget(), stop);
            QCOMPARE(stop->accessibleName(), QStringLiteral("第1题"));
            // Letters and digits choose nothing from the card.
            auto* choice = qobject_cast<QuestionCellForm*>(cell);
            QVERIFY(choice);
            const QString chosen = choice->userAnswer();
            for (int code : {int(Qt::Key_B), int(Qt::Key_C), int(Qt::Key_1), int(Qt::Key_5)}) {
                QVERIFY(key(code));
                QCOMPARE(choice->userAnswer(), chosen);
                QCOMPARE(QApplication::focusWidget(), stop);
            }
            QVERIFY(key(Qt::Key_Right));
            QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("第2题"));
            QVERIFY(key(Qt::Key_Return));
            QCOMPARE(room->currentNumber(), QStringLiteral("2"));
            QVERIFY(key(Qt::Key_Escape));
            QCOMPARE(QApplication::focusWidget(), view->currentCell());
            continue;
        }
        const QString before = room->currentNumber();
        QVERIFY(key(Qt::Key_Right));
        // The form's buttons click themselves a moment after their key.
        QTRY_VERIFY(room->currentNumber() != before || !shown<QuestionTypeTipDialog2>().isEmpty());
        if (QuestionTypeTipDialog2* enter = shown<QuestionTypeTipDialog2>().value(0)) {
            // It locks the part left: it opens on 取消, and Enter keeps the
            // candidate where they were.
            QPointer<QWidget> enterAlive = enter;
            QVERIFY(activate(enter));
            QCOMPARE(QApplication::focusWidget(), enter->findChild<QPushButton*>(QStringLiteral("btn_cancel")));
            QVERIFY(key(Qt::Key_Return));
            QTRY_VERIFY(enterAlive.isNull() || !enterAlive->isVisible());
            QCOMPARE(room->currentNumber(), before);
            QCOMPARE(room->highestPart(), 0);
            QVERIFY(activate(room));
            QVERIFY(key(Qt::Key_Right));
            QTRY_VERIFY((enter = shown<QuestionTypeTipDialog2>().value(0)));
            QVERIFY(activate(enter));
            QVERIFY(tabTo(enter->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
            QVERIFY(key(Qt::Key_Return));
            QVERIFY(activate(room));
        }
        QTRY_VERIFY(room->currentNumber() != before);
    }
    QCOMPARE(room->answeredCount(), 4);

    // F1: the help, which lists the keys; Esc closes it.
    QVERIFY(key(Qt::Key_F1));
    QWidget* help = QApplication::activeModalWidget();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->findChild<QLabel*>(QStringLiteral("label_3"))->text().contains(QStringLiteral("Ctrl+Enter")));
    QVERIFY(activate(help));
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(activate(room));

    // 4 asks, on 取消: Enter hands nothing in.
    QVERIFY(key(Qt::Key_4));
    QuestionTypeTipDialog3* confirm = nullptr;
    QTRY_VERIFY((confirm = shown<QuestionTypeTipDialog3>().value(0)));
    QPointer<QWidget> confirmAlive = confirm;
    QVERIFY(activate(confirm));
    QCOMPARE(QApplication::focusWidget(), confirm->findChild<QPushButton*>(QStringLiteral("btn_cancel")));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(confirmAlive.isNull() || !confirmAlive->isVisible());
    QVERIFY(!room->isSubmitted());
    QVERIFY(activate(room));

    // Ctrl+Enter asks under its own heading; the confirmation is pressed
    // by keys.
    QVERIFY(key(Qt::Key_Return, Qt::ControlModifier));
    confirm = shown<QuestionTypeTipDialog3>().value(0);
    QVERIFY(confirm);
    QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("交卷确认"));
    QVERIFY(activate(confirm));
    QVERIFY(tabTo(confirm->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(room->isSubmitted());

    // The result: headed 考试结果, 确定 alone, closed by Enter.
    QuestionTypeTipDialog4* graded = nullptr;
    QTRY_VERIFY((graded = shown<QuestionTypeTipDialog4>().value(0)));
    QCOMPARE(graded->findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("考试结果"));
    QVERIFY(graded->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->isHidden());
    QVERIFY(graded->findChild<QLabel*>(QStringLiteral("content"))->text().startsWith(QStringLiteral("本次共[")));
    QVERIFY(activate(graded));
    QPointer<QWidget> gradedAlive = graded;
    QVERIFY(tabTo(graded->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(gradedAlive.isNull() || !gradedAlive->isVisible());

    // 4 again: the paper is in, and the room stays open to be read.
    QVERIFY(activate(room));
    QVERIFY(key(Qt::Key_4));
    QuestionTypeTipDialog5* already = nullptr;
    QTRY_VERIFY((already = shown<QuestionTypeTipDialog5>().value(0)));
    QCOMPARE(already->contentText(), QStringLiteral("您已经提交过了。"));
    QTest::qWait(300);
    QVERIFY(!roomAlive.isNull() && roomAlive->isVisible());
    QPointer<QWidget> alreadyAlive = already;
    QVERIFY(activate(already));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(alreadyAlive.isNull() || !alreadyAlive->isVisible());

    // The room is left by its window's close (Alt+F4), asking nothing: the
    // paper is in.
    QVERIFY(activate(room));
    room->windowHandle()->close();
    QTRY_VERIFY(roomAlive.isNull() || !roomAlive->isVisible());

    // Alt+R: 学习报告; 模拟考试's records by Tab and Enter, the record by
    // Tab and Enter too.
    QVERIFY(activate(window.get()));
    QVERIFY(key(Qt::Key_R, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 10);
    auto* reports = qobject_cast<LearnReportWidget*>(window->page(10));
    QVERIFY(reports);
    QVERIFY(tabTo(reports->findChild<QPushButton*>(QStringLiteral("pushButton_noni"))));
    QVERIFY(key(Qt::Key_Return));
    auto* records = reports->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QTRY_VERIFY(records->rowCount() > 0);
    QVERIFY2(tabTo(records), "the records are no Tab stop");
    QVERIFY(key(Qt::Key_Return));
    auto* heading = reports->findChild<QLabel*>(QStringLiteral("label_title"));
    QTRY_VERIFY(!AccessibleNames::plain(heading->text()).isEmpty());
}

void TstKeyboardOnly::skinFeedbackAndDialogueByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));

    // 换肤: Enter opens the panel with the focus on its first tile, whose
    // name a reader hears; Esc closes it, and nothing else.
    QVERIFY(tabTo(window->findChild<QPushButton*>(QStringLiteral("pushButton_skin"))));
    QVERIFY(key(Qt::Key_Return));
    SkinDialog* skins = window->findChild<SkinDialog*>();
    if (!skins)
        QTRY_VERIFY((skins = shown<SkinDialog>().value(0)));
    QPointer<SkinDialog> skinsAlive = skins;
    QTRY_VERIFY(skins->isVisible());
    if (skins->isWindow())
        QVERIFY(activate(skins));
    QTRY_VERIFY2(skins->isAncestorOf(QApplication::focusWidget()), "the skin panel took no focus");
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("绿色皮肤"));
    QVERIFY(key(Qt::Key_Tab));
    QVERIFY(skins->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(skinsAlive.isNull() || !skinsAlive->isVisible());
    QVERIFY(window->isVisible());
    // The focus is back on 换肤.
    QTRY_COMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("pushButton_skin")));
    QVERIFY2(!QApplication::activeModalWidget(),
             QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "");
    QVERIFY(activate(window.get()));

    // A question (the exit confirmation's kind) opens on 取消: Enter there
    // cancels; Enter on 确定, reached by Tab, confirms.
    for (const bool confirm : {false, true}) {
        auto* question = new ChoiceDialog(nullptr);
        QPointer<ChoiceDialog> questionAlive = question;
        QSignalSpy ok(question, &ChoiceDialog::sendOk);
        question->show();
        QVERIFY(activate(question));
        QCOMPARE(QApplication::focusWidget(), question->findChild<QPushButton*>(QStringLiteral("pushButton_save_2")));
        if (confirm)
            QVERIFY(tabTo(question->findChild<QPushButton*>(QStringLiteral("pushButton_save"))));
        QVERIFY(key(Qt::Key_Return));
        QTRY_VERIFY(questionAlive.isNull() || !questionAlive->isVisible());
        QCOMPARE(ok.count(), confirm ? 1 : 0);
    }
    QVERIFY(activate(window.get()));

    // 意见反馈: Tab leaves the text box (no tab typed into it) for the
    // buttons, and Ctrl+Enter sends.
    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText()));
    server.route("GET", "/other/feedback.php", HttpStandIn::Reply::ok("{status:0,msg:\"\"}"));
    auto* feedback = new FeedBaceDialog(*TestStore::shared(), nullptr);
    QPointer<FeedBaceDialog> feedbackAlive = feedback;
    feedback->setWindowModality(Qt::NonModal);
    feedback->show();
    QVERIFY(activate(feedback));
    auto* body = feedback->findChild<QTextEdit*>(QStringLiteral("textEdit"));
    QVERIFY(tabTo(body));
    type(body, QStringLiteral("建议"));
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(body->toPlainText(), QStringLiteral("建议"));
    QVERIFY2(QApplication::focusWidget() != body, "Tab stayed in the text box");
    QVERIFY(tabTo(feedback->findChild<QPushButton*>(QStringLiteral("pushButton_submit"))));
    QVERIFY(tabTo(body));
    ModalDialogHandler boxes(20000);
    boxes.close();
    QVERIFY(key(Qt::Key_Return, Qt::ControlModifier));
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/other/feedback.php")).size(), 1);
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("con")), QStringLiteral("建议"));
    QTRY_VERIFY_WITH_TIMEOUT(boxes.allHandled(), 20000);
    QTRY_VERIFY(feedbackAlive.isNull());
    QVERIFY(activate(window.get()));

    // 人机对话: Alt+8, Tab to 进入人机对话, Enter; the welcome and login
    // screens by Enter; the dialogue exam opens.
    QVERIFY(key(Qt::Key_8, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 6);
    auto* talk = qobject_cast<TalkWidget*>(window->page(6));
    QVERIFY(talk);
    QVERIFY2(tabTo(talk->findChild<QPushButton*>(QStringLiteral("btn_machine"))), "进入人机对话 takes no focus");
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(talk->welcomeScreen() && talk->welcomeScreen()->isVisible());
    QVERIFY(activate(talk->welcomeScreen()));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(talk->loginScreen() && talk->loginScreen()->isVisible());
    QVERIFY(activate(talk->loginScreen()));
    QVERIFY(tabTo(talk->loginScreen()->findChild<QPushButton*>(QStringLiteral("btn_beginmachine"))));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("开始考试"));
    QVERIFY(key(Qt::Key_Return));
    if (RadioExamForm* title = shown<RadioExamForm>().value(0)) {
        QVERIFY(activate(title));
        QVERIFY(tabUntil([](const QWidget* focus) { return qobject_cast<const QRadioButton*>(focus); }));
        QVERIFY(key(Qt::Key_Space));
        QVERIFY(tabTo(title->findChild<QPushButton*>(QStringLiteral("pushButton_ok"))));
        QVERIFY(key(Qt::Key_Return));
    }
    QTRY_VERIFY(ExamRoomOpener::isOpen(*TestStore::shared()));
    NewTalkExamForm* room = nullptr;
    QTRY_VERIFY((room = shown<NewTalkExamForm>().value(0)));
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);
}

void TstKeyboardOnly::searchAndQuickMemoryByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));

    // Ctrl+F, a keyword and Enter: the count is told where the focus is;
    // ↓ reaches the results and Enter opens one.
    QVERIFY(key(Qt::Key_F, Qt::ControlModifier));
    QTRY_COMPARE(window->currentPageIndex(), 7);
    auto* search = qobject_cast<FindQuestionWidget*>(window->page(7));
    QVERIFY(search);
    auto* box = search->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QCOMPARE(QApplication::focusWidget(), box);
    type(box, QStringLiteral("钠泵"));
    QVERIFY(key(Qt::Key_Return));
    auto* results = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QTRY_VERIFY(!search->isSearching() && results->rowCount() > 0);
    const QString told = StatusAnnouncer::toldOn(QApplication::focusWidget());
    QVERIFY2(told.contains(QStringLiteral("搜索到[%1]个相关项").arg(results->rowCount())), qPrintable(told));
    // No current row beside the box in focus: a reader would hear two.
    QCOMPARE(results->currentRow(), -1);
    QVERIFY(key(Qt::Key_Down));
    QCOMPARE(QApplication::focusWidget(), results);
    QCOMPARE(results->currentRow(), 0);
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(search->shownGroup());
    // Tab comes round to the results as well.
    QVERIFY(tabTo(box));
    QVERIFY(tabTo(results));

    // Alt+Q: 快速背题. The chapter tree is a Tab stop; Enter on a chapter
    // lists its sections, whose buttons Tab reaches; Enter opens one.
    QVERIFY(key(Qt::Key_Q, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 9);
    auto* quick = qobject_cast<QuickBackQuestions*>(window->page(9));
    QVERIFY(quick);
    auto* tree = quick->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QVERIFY2(tabTo(tree), "the chapter tree is no Tab stop");
    for (int i = 0; i < 10 && !(tree->currentItem() && tree->currentItem()->parent()); ++i)
        QVERIFY(key(Qt::Key_Down));
    QVERIFY(tree->currentItem() && tree->currentItem()->parent());
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(!quick->isLoading() && quick->rowCount() > 0);
    QuickBackQuestionsCell* first = quick->rowAt(0);
    QVERIFY(first);
    auto* open = first->findChild<QPushButton*>(QStringLiteral("pushButton"));
    QVERIFY(tabTo(open));
    QVERIFY2(open->accessibleName().contains(first->text().section(QLatin1Char(' '), 1)),
             qPrintable(open->accessibleName()));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(quick->viewer() && quick->viewer()->isVisible());
    // The listing opens with the focus in its text; Esc closes it.
    QVERIFY(activate(quick->viewer()));
    QTRY_COMPARE(QApplication::focusWidget(), quick->viewer()->findChild<QTextEdit*>(QStringLiteral("textEdit")));
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(!quick->viewer()->isVisible());
}

// A B1 question's answer box takes the focus, read as "答案：" and its
// question. Its arrows only open the list: each step would have been judged
// and stored. A choice from the list, or a letter, is stored once.
void TstKeyboardOnly::b1AnswerBoxByKeys()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    MainQuestion* loaded = nullptr;
    QVERIFY(TestStore::shared()->selectQuestionByIndex(loaded, 113, 3) >= 0 && loaded);
    std::unique_ptr<MainQuestion> group(loaded);
    QVERIFY(!group->subQuestions.isEmpty());
    for (SubQuestion* q : qAsConst(group->subQuestions)) {
        if (q->options.isEmpty())
            QVERIFY(TestStore::shared()->selectQueOptions(q->options, q->queId) >= 0);
    }
    const int queId = group->subQuestions.first()->queId;
    QCOMPARE(storedAnswer(queId), QString());

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* cell = new B1CellForm(*TestStore::shared());
    cell->setQuestion(0, QStringLiteral("1"), 0, group.get(), 0);
    layout->addWidget(cell);
    host.show();
    QVERIFY(activate(&host));
    cell->setFocusPolicy(Qt::TabFocus);
    cell->setFocus(Qt::OtherFocusReason);
    B1CellOptionForm* row = cell->rows().first();
    auto* box = row->findChild<QComboBox*>(QStringLiteral("comboBox_answer"));
    QVERIFY(box);
    QSignalSpy told(row, &B1CellOptionForm::sendAnswerState);

    // Tab reaches the box.
    QVERIFY(tabTo(box));
    // Read by its label, the question (Qt 5 under X names a combo box by its
    // value).
    const auto labels = QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    const QString label = labels.first().first->text(QAccessible::Name);
    QVERIFY2(label.startsWith(QStringLiteral("答案：")) && label.size() > 8, qPrintable(label));
    QVERIFY(!label.contains(QChar::ObjectReplacementCharacter));

    // Arrows alone open the list and, closed by Esc, leave no answer.
    for (int arrow : {int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_PageDown), int(Qt::Key_End)}) {
        QVERIFY(key(arrow));
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(key(Qt::Key_Down));
        QVERIFY(key(Qt::Key_Escape));
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), box);
    }
    QCOMPARE(told.size(), 0);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(storedAnswer(queId), QString());
    // The closed list reads no row as focused beside the box.
    QTRY_VERIFY(!box->view()->currentIndex().isValid());
    QCOMPARE(host.focusWidget(), box);
    QVERIFY(activate(&host));

    // Down, Down, Enter: the first letter, chosen and stored once.
    QVERIFY(key(Qt::Key_Down));
    QTRY_VERIFY(box->view()->isVisible());
    QVERIFY(key(Qt::Key_Down));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(told.size(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("A"));
    QCOMPARE(storedAnswer(queId), QStringLiteral("A"));
    // The box that holds the focus tells the verdict.
    QTRY_VERIFY(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description).startsWith(QStringLiteral("回答")));

    // A letter on the closed box: that letter, once.
    // The box keeps the focus (the window has it back from the list).
    QCOMPARE(host.focusWidget(), box);
    QVERIFY(activate(&host));
    QVERIFY(key(Qt::Key_C));
    QCOMPARE(told.size(), 2);
    QCOMPARE(box->currentText(), QStringLiteral("C"));
    QCOMPARE(storedAnswer(queId), QStringLiteral("C"));
}

// A true/false question found by 试题查找 is answered by its keys and
// judged as on the practice page; Enter on its buttons keeps the question.
void TstKeyboardOnly::searchedTrueFalseJudgedByKeys()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));
    FindQuestionWidget* search = MainWindowFixture::searchFor(*window, QStringLiteral("易化扩散是顺浓度梯度"));
    QVERIFY(search);
    auto* box = search->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    auto* results = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QCOMPARE(results->rowCount(), 1);
    results->setFocus(Qt::TabFocusReason);
    QVERIFY(key(Qt::Key_Return));
    YNCellForm* cell = nullptr;
    QTRY_VERIFY((cell = search->findChild<YNCellForm*>()) && cell->isVisible());
    auto* right = cell->findChild<QRadioButton*>(QStringLiteral("radioButton"));
    auto* wrong = cell->findChild<QRadioButton*>(QStringLiteral("radioButton_2"));
    QVERIFY(right && wrong);
    QWidget* autoSync = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    int titleBarFocus = 0;
    const QMetaObject::Connection watch
        = connect(qApp, &QApplication::focusChanged, this, [&titleBarFocus, autoSync](QWidget*, QWidget* now) {
              if (now == autoSync)
                  ++titleBarFocus;
          });

    // N on A.正确: 错误 is chosen, and the verdict is told where the focus is.
    QVERIFY(tabTo(right));
    QVERIFY(key(Qt::Key_N));
    QVERIFY(wrong->isChecked());
    QTRY_COMPARE(StatusAnnouncer::toldOn(QApplication::focusWidget()), QStringLiteral("回答错误，正确答案：A"));
    // Space on A.正确: chosen and judged.
    QVERIFY(key(Qt::Key_Space));
    QVERIFY(right->isChecked());
    QTRY_COMPARE(StatusAnnouncer::toldOn(QApplication::focusWidget()), QStringLiteral("回答正确，正确答案：A"));
    // Enter on it neither searches again nor lets the question go.
    QVERIFY(key(Qt::Key_Return));
    QTest::qWait(200);
    QVERIFY(!search->isSearching());
    QCOMPARE(search->findChild<YNCellForm*>(), cell);
    QVERIFY(cell->isVisible());
    QVERIFY(cell->isAncestorOf(QApplication::focusWidget()));
    // Ctrl+F from the question: back in the search box, never by way of the
    // title bar.
    QVERIFY(key(Qt::Key_F, Qt::ControlModifier));
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(titleBarFocus, 0);
    // Nor from the results.
    QVERIFY(MainWindowFixture::searchFor(*window, QStringLiteral("易化扩散是顺浓度梯度")) == search);
    QVERIFY(results->rowCount() > 0);
    results->setFocus(Qt::TabFocusReason);
    titleBarFocus = 0;
    QVERIFY(key(Qt::Key_F, Qt::ControlModifier));
    QTRY_COMPARE(QApplication::focusWidget(), box);
    disconnect(watch);
    QCOMPARE(titleBarFocus, 0);
    // Nothing found in search mode is stored.
    QCOMPARE(storedAnswer(111008), QString());
}

// Tab in the 换肤 panel goes round its tiles, as in a menu: out of it, the
// focus would land on the title bar's 自动同步 and close the panel there.
void TstKeyboardOnly::skinPanelKeepsTabAmongItsTiles()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));
    QWidget* skinButton = window->findChild<QWidget*>(QStringLiteral("pushButton_skin"));
    QVERIFY(tabTo(skinButton));
    QVERIFY(key(Qt::Key_Return));
    SkinDialog* skins = window->findChild<SkinDialog*>();
    if (!skins)
        QTRY_VERIFY((skins = shown<SkinDialog>().value(0)));
    QPointer<SkinDialog> skinsAlive = skins;
    QTRY_VERIFY(skins->isVisible());
    if (skins->isWindow())
        QVERIFY(activate(skins));
    QTRY_VERIFY(skins->isAncestorOf(QApplication::focusWidget()));
    QWidget* autoSync = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    int outside = 0;
    const QMetaObject::Connection watch
        = connect(qApp, &QApplication::focusChanged, this, [&outside, skins](QWidget*, QWidget* now) {
              if (now && !skins->isAncestorOf(now))
                  ++outside;
          });
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(key(Qt::Key_Tab));
        QVERIFY(skins->isVisible() && skins->isAncestorOf(QApplication::focusWidget()));
        visited << QApplication::focusWidget()->accessibleName();
    }
    for (int i = 0; i < 5; ++i) {
        QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
        QVERIFY(skins->isVisible() && skins->isAncestorOf(QApplication::focusWidget()));
    }
    disconnect(watch);
    QCOMPARE(outside, 0);
    QCOMPARE(visited, (QStringList{QStringLiteral("蓝色皮肤"), QStringLiteral("粉色皮肤"), QStringLiteral("灰色皮肤"),
                                   QStringLiteral("绿色皮肤"), QStringLiteral("蓝色皮肤")}));
    QVERIFY(QApplication::focusWidget() != autoSync);
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(skinsAlive.isNull() || !skinsAlive->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), skinButton);
}

QTEST_MAIN(TstKeyboardOnly)
#include "tst_keyboardonly.moc"

void TstKeyboardOnly::questionsOpenOnCancel_data()
{
    QTest::addColumn<QString>("question");
    // The exam room's own (交卷确认, 进入下一题型) are asked in the exam above.
    QTest::newRow("清除做题记录, every record ticked") << QStringLiteral("clear");
    QTest::newRow("退出 and the other shared questions") << QStringLiteral("choice");
}

void TstKeyboardOnly::questionsOpenOnCancel()
{
    QFETCH(QString, question);
    // The bank open, as behind every question.
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QDialog* dialog = nullptr;
    bool confirmed = false;
    if (question == QLatin1String("clear")) {
        // A record that one Enter must not take away.
        QVERIFY(CellStore(*TestStore::shared()).writeAnswer(111001, QStringLiteral("A"), 2));
        QCOMPARE(storedAnswer(111001), QStringLiteral("A"));
        auto* clear = new ClearQuestionsRecord(*TestStore::shared());
        clear->setCateId(111);
        for (QCheckBox* box : clear->findChildren<QCheckBox*>())
            box->setChecked(true);
        dialog = clear;
    } else {
        auto* choice = new ChoiceDialog(nullptr);
        choice->setMessage(QStringLiteral("确定要退出吗？"));
        connect(choice, &ChoiceDialog::sendOk, this, [&confirmed] { confirmed = true; });
        dialog = choice;
    }
    QPointer<QDialog> alive = dialog;
    dialog->show();
    QVERIFY(activate(dialog));
    auto* cancel = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY2(cancel && cancel->text() == QStringLiteral("取消"),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(alive.isNull() || !alive->isVisible());
    QVERIFY(!confirmed);
    if (question == QLatin1String("clear")) {
        QTest::qWait(200);
        QCOMPARE(storedAnswer(111001), QStringLiteral("A"));
    }
    delete alive.data();
}
