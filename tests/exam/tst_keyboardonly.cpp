// A whole chapter practised and a short mock exam sat by key events alone,
// each sent where the keyboard sends it (the focus widget, else the active
// window): from the sidebar to the stored answers, and from the first
// question to the graded paper.
#include "AccessibleNames.h"
#include "B1CellForm.h"
#include "FocusRing.h"
#include "ExamCellForm.h"
#include "ExamInstaller.h"
#include "ExamQuestionsWidget.h"
#include "ExamRoomFixture.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "PracticeInstaller.h"
#include "QuestionCellForm.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "ReturnQuestionsDialog.h"
#include "ReviewInstaller.h"
#include "SampleBank.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "MainQuestion.h"
#include "YNCellForm.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ExamRoomFixture;

namespace {

QWidget* keyTarget()
{
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}

bool key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    if (!target)
        return false;
    QTest::keyClick(target, Qt::Key(code), modifiers);
    return true;
}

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

bool tabTo(const QWidget* wanted)
{
    return wanted && tabUntil([wanted](const QWidget* focus) { return focus == wanted; });
}

bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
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
    QSqlQuery q(SqliteClass::getInstance()->database());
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

    void chapterPractisedByKeys();
    void mockExamSatByKeys();

private:
    // Answers the question in focus the keyboard's way; false when the
    // cell is of no kind the keys answer.
    bool answerByKeys(QWidget* cell);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstKeyboardOnly::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstKeyboardOnly::init()
{
    m_fixture.reset(new MainWindowFixture(QStringLiteral("[Remove]\r\nType=2\r\n")));
    // As the main window does at start, for the exam rooms made here alone.
    AccessibleNames::install();
    PracticeInstaller::install();
    ReviewInstaller::install();
    ExamInstaller::install();
}

void TstKeyboardOnly::cleanup()
{
    closeEverything();
    m_fixture.reset();
}

bool TstKeyboardOnly::answerByKeys(QWidget* cell)
{
    if (qobject_cast<QuestionCellForm*>(cell)) {
        // A single choice is judged at once; a multiple choice is handed in.
        return key(Qt::Key_A) && key(Qt::Key_Return);
    }
    if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
        // Each letter answers the next open question of the group.
        for (int i = 0; i < b1->rows().size(); ++i) {
            if (!key(Qt::Key_B))
                return false;
        }
        return true;
    }
    if (qobject_cast<YNCellForm*>(cell))
        return key(Qt::Key_Y);
    auto* box = cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"));
    if (!box || !tabTo(box))
        return false;
    // Typed letters are text, not keys of the page.
    QTest::keyClicks(box, QStringLiteral("fer"));
    if (box->toPlainText() != QStringLiteral("fer"))
        return false;
    return key(Qt::Key_Return);
}

void TstKeyboardOnly::chapterPractisedByKeys()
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
    for (int row : {0, 1, 2, 0})
        QVERIFY(tabTo(browser->rowAt(row)->findChild<QPushButton*>(QStringLiteral("pushButton_learn"))));
    QVERIFY(key(Qt::Key_Space));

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
            QCOMPARE(QApplication::focusWidget(), cell);
            // The focus frame is drawn where the question shows it.
            FocusRing* ring = FocusRing::instance();
            QVERIFY(ring && ring->target() == cell && ring->frame() && ring->frame()->isVisible());
            QVERIFY(ring->frame()->parentWidget()->rect().contains(ring->frame()->geometry()));
            QVERIFY2(answerByKeys(cell), qPrintable(QStringLiteral("question %1").arg(number)));
            QCOMPARE(page->answeredCount(), number);
            QVERIFY(key(Qt::Key_Right));
        }
        QCOMPARE(SqliteClass::getInstance()->selectDoneCountByCateId(cateId), total);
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
    QCOMPARE(answeredInChapter, SqliteClass::getInstance()->selectDoneCountByCateId(111)
                                    + SqliteClass::getInstance()->selectDoneCountByCateId(112)
                                    + SqliteClass::getInstance()->selectDoneCountByCateId(113));
    // The stored answers are those the keys gave: A for the first choice
    // question, the typed text for a fill-in one, "正确"'s letter for
    // true/false.
    QCOMPARE(storedAnswer(111001).trimmed(), QStringLiteral("A"));
    QSqlQuery q(SqliteClass::getInstance()->database());
    QVERIFY(q.exec(QStringLiteral("select count(*) from tQue q join tCateList l on l.cateListId = q.cateListId "
                                  "where l.cateId in (111, 112, 113) and l.queTypeId in (10, 12, 14) "
                                  "and q.userAnswer = 'fer'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 5);
}

void TstKeyboardOnly::mockExamSatByKeys()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    QList<PaperPart*> rows = mockRows({{1, 3}, {6, 2}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);

    // The paper's description: Esc closes it.
    QuestionTypeTipDialog* tip = shown<QuestionTypeTipDialog>().value(0);
    QVERIFY(tip);
    QVERIFY(activate(tip));
    QPointer<QWidget> tipAlive = tip;
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(tipAlive.isNull() || !tipAlive->isVisible());
    QVERIFY(activate(room));

    // A on every question, → to the next.
    QCOMPARE(room->currentNumber(), QStringLiteral("1"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(key(Qt::Key_A));
        if (i < 2) {
            QVERIFY(key(Qt::Key_Right));
            // The form's buttons click themselves a moment after their key.
            QTRY_COMPARE(room->currentNumber(), QString::number(i + 2));
        }
    }
    QCOMPARE(room->answeredCount(), 3);

    // The answer card: Tab reaches it, → moves along, Enter opens a number.
    // Each part's numbers follow its header in the Tab order.
    QVERIFY(tabUntil([](const QWidget* focus) {
        return focus && focus->accessibleName() == QStringLiteral("展开或收起本部分");
    }));
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("第1题"));
    QVERIFY(key(Qt::Key_Right));
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("第2题"));
    QVERIFY(key(Qt::Key_Return));
    QCOMPARE(room->currentNumber(), QStringLiteral("2"));

    // F1: the help, which lists the keys; Esc closes it.
    QVERIFY(key(Qt::Key_F1));
    QWidget* help = QApplication::activeModalWidget();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->findChild<QLabel*>(QStringLiteral("label_3"))->text().contains(QStringLiteral("Ctrl+Enter")));
    QVERIFY(activate(help));
    QVERIFY(key(Qt::Key_Escape));
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(activate(room));

    // Ctrl+Enter asks; the confirmation is pressed by keys.
    QVERIFY(key(Qt::Key_Return, Qt::ControlModifier));
    QuestionTypeTipDialog3* confirm = shown<QuestionTypeTipDialog3>().value(0);
    QVERIFY(confirm);
    QVERIFY(activate(confirm));
    QVERIFY(tabTo(confirm->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Space));
    QVERIFY(room->isSubmitted());

    int right = 0;
    for (const MainQuestion* group : room->keptParts().first()->groups) {
        QCOMPARE(group->subQuestions.first()->userAnswer.trimmed(), QStringLiteral("A"));
        if (group->subQuestions.first()->userStatus == 3)
            ++right;
    }
    QuestionTypeTipDialog4* graded = shown<QuestionTypeTipDialog4>().value(0);
    QVERIFY(graded);
    QCOMPARE(graded->findChild<QLabel*>(QStringLiteral("content"))->text(),
             QStringLiteral("本次共[5]题\n正确: %1题  错误: %2题  未答: 2题").arg(right).arg(3 - right));
    freeRows(rows);
}

QTEST_MAIN(TstKeyboardOnly)
#include "tst_keyboardonly.moc"
