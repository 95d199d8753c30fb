// Every page of the main window and the dialogs they open, walked through
// QAccessible: a control a user can reach (focusable, or a button or table)
// without a name fails, and an option row reads its letter, its text and,
// once judged, whether it was right.
#include "ExamInstaller.h"
#include "ExamQuestionsWidget.h"
#include "ExamRoomFixture.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "PracticeInstaller.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "QuestionTypeTipDialog3.h"
#include "ReviewInstaller.h"
#include "SampleBank.h"
#include "ShellKeys.h"
#include "SingleQuestionModelFrom.h"
#include "MainQuestion.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

QString describe(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        path.prepend(QStringLiteral("%1(%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName()));
        if (w->isWindow())
            break;
    }
    return path.join(QLatin1Char('/'));
}

bool reachable(const QWidget* widget)
{
    // A table's headers and corner are part of the named table.
    if (qobject_cast<const QHeaderView*>(widget)
        || (widget->parentWidget() && qobject_cast<const QAbstractItemView*>(widget->parentWidget())
            && widget->focusPolicy() == Qt::NoFocus))
        return false;
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget);
}

// The visible, reachable controls of every visible window that have no
// accessible name.
QStringList unnamed()
{
    QStringList missing;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || !reachable(widget) || widget->isWindow())
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                missing << describe(widget);
        }
    }
    missing.removeDuplicates();
    return missing;
}

QList<QAccessible::Event> g_events;
QList<QObject*> g_eventObjects;

void recordEvent(QAccessibleEvent* event)
{
    g_events << event->type();
    g_eventObjects << event->object();
}

} // namespace

class TstAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPageAndDialogNamesItsControls();
    void optionRowsReadTheirJudging();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstAccessibleNames::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstAccessibleNames::init()
{
    m_fixture.reset(new MainWindowFixture);
    PracticeInstaller::install();
    ReviewInstaller::install();
    ExamInstaller::install();
}

void TstAccessibleNames::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    closeEverything();
    m_fixture.reset();
}

void TstAccessibleNames::everyPageAndDialogNamesItsControls()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    QStringList missing;

    for (int index = 0; index <= 12; ++index) {
        if (!window->hasPage(index))
            continue;
        window->receiveButtonSlot(index);
        QTest::qWait(200);
        for (const QString& m : unnamed())
            missing << QStringLiteral("page %1: %2").arg(index).arg(m);
    }

    // The practice page with its first question, and its dialogs: the note
    // editor and the "快捷键" window.
    window->receiveButtonSlot(1);
    auto* browser = qobject_cast<ExamQuestionsWidget*>(window->page(1));
    QTRY_VERIFY(browser->rowCount() == 3 && !browser->isLoading());
    browser->receiveSingle(0);
    auto* page = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
    QVERIFY(page);
    QTRY_VERIFY(page->lastNumber() > 0 && !page->isLoading());
    page->findChild<QPushButton*>(QStringLiteral("pushButton_note"))->click();
    window->keys()->showShortcutList();
    QVERIFY(window->keys()->shortcutList());
    for (const QString& m : unnamed())
        missing << QStringLiteral("practice: %1").arg(m);
    // The chapter report.
    page->findChild<QPushButton*>(QStringLiteral("pushButton_down"))->click();
    QTest::qWait(300);
    for (const QString& m : unnamed())
        missing << QStringLiteral("practice report: %1").arg(m);
    // The window first: it frees the windows it owns.
    owned.reset();
    closeEverything();

    // The exam room, its help and its submission question.
    QVERIFY(SqliteClass::getInstance()->loadQueTypes() == 0);
    QList<PaperPart*> rows = mockRows({{1, 2}, {10, 1}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);
    for (const QString& m : unnamed())
        missing << QStringLiteral("exam room: %1").arg(m);
    room->on_pushButton_2_clicked();
    room->on_btn_submit_clicked();
    QVERIFY(!shown<QuestionTypeTipDialog3>().isEmpty());
    for (const QString& m : unnamed())
        missing << QStringLiteral("exam dialogs: %1").arg(m);
    freeRows(rows);

    missing.removeDuplicates();
    for (const QString& m : qAsConst(missing))
        qWarning("unnamed: %s", qPrintable(m));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TstAccessibleNames::optionRowsReadTheirJudging()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    // The first question of section 111: "C" is right.
    MainQuestion* first = nullptr;
    QVERIFY(SqliteClass::getInstance()->selectQuestionByIndex(first, 111, 0) >= 0 && first);
    std::unique_ptr<MainQuestion> owned(first);
    QVERIFY(!first->subQuestions.isEmpty());
    SubQuestion* question = first->subQuestions.first();
    if (question->options.isEmpty())
        QVERIFY(SqliteClass::getInstance()->selectQueOptions(question->options, question->queId) >= 0);
    QCOMPARE(question->answer, QStringLiteral("C"));
    QWidget host;
    auto* cell = new QuestionCellForm(&host);
    cell->setQuestionData(1, first, question, question->options, 0);
    host.show();

    const QList<QuestionAnswerCellForm*> rows = cell->findChildren<QuestionAnswerCellForm*>();
    QVERIFY(rows.size() >= 3);
    QuestionAnswerCellForm* a = nullptr;
    QuestionAnswerCellForm* c = nullptr;
    for (QuestionAnswerCellForm* row : rows) {
        if (row->optionKey() == QLatin1String("A"))
            a = row;
        if (row->optionKey() == QLatin1String("C"))
            c = row;
    }
    QVERIFY(a && c);
    QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(a);
    QVERIFY(ia->text(QAccessible::Name).startsWith(QStringLiteral("选项 A：")));
    QVERIFY(!ia->text(QAccessible::Name).contains(QStringLiteral("A.")));
    QCOMPARE(ia->text(QAccessible::Description), QStringLiteral("未选"));

    g_events.clear();
    g_eventObjects.clear();
    QAccessible::installUpdateHandler(recordEvent);
    // Events reach the handler only while a bridge listens; not every
    // platform plugin has one.
    QAccessible::setActive(true);
    const bool listening = QAccessible::isActive();
    cell->receiveclicked(rows.indexOf(a));
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(ia->text(QAccessible::Description), QStringLiteral("已选，回答错误"));
    QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Description),
             QStringLiteral("未选，正确答案"));
    if (!listening)
        QSKIP("no accessibility bridge on this platform plugin: the announcements are not seen");
    // Both judged rows were announced.
    QVERIFY(g_eventObjects.contains(a));
    QVERIFY(g_eventObjects.contains(c));
    QVERIFY(g_events.contains(QAccessible::DescriptionChanged));
}

QTEST_MAIN(TstAccessibleNames)
#include "tst_accessiblenames.moc"
