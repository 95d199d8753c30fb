// The whole road of chapter practice in the real main window on the sample
// bank: sidebar → chapter browser → section → practice page → answers judged
// and stored → chapter report → next section or back to the chapter list.
#include "B1CellForm.h"
#include "BLANKCellForm.h"
#include "B1CellOptionForm.h"
#include "CRoundProcessBar.h"
#include "ExamCellForm.h"
#include "ExamQuestionsWidget.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NavigationForm.h"
#include "PracticeInstaller.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "ReturnQuestionsDialog.h"
#include "SampleBank.h"
#include "SampleSections.h"
#include "SingleQuestionModelFrom.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "YNCellForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kChapter = QStringLiteral("第一章 细胞的基本功能");

template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Answers a cell the way a user does: the first option, the first letter,
// "正确", or a typed text and "显示答案".
void answer(QWidget* cell)
{
    if (qobject_cast<QuestionCellForm*>(cell)) {
        auto* table = child<QTableWidget>(cell, "tableWidget_questions");
        auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(0, 0));
        QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
    } else if (auto* b1 = qobject_cast<B1CellForm*>(cell)) {
        for (B1CellOptionForm* row : b1->rows())
            child<QComboBox>(row, "comboBox_answer")->setCurrentIndex(1);
    } else if (qobject_cast<YNCellForm*>(cell)) {
        QTest::mouseClick(child<QRadioButton>(cell, "radioButton"), Qt::LeftButton);
    } else {
        child<QTextEdit>(cell, "textEdit_answer")->setPlainText(QStringLiteral("答"));
        QTest::mouseClick(child<QPushButton>(cell, "pushButton_showanswer"), Qt::LeftButton);
    }
}

bool activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void keyToFocus(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = QApplication::focusWidget())
        QTest::keyClick(target, Qt::Key(code), modifiers);
}

QList<QWidget*> cellsOf(QWidget* page)
{
    QList<QWidget*> cells;
    QVBoxLayout* layout = child<QVBoxLayout>(page, "verticalLayout_add");
    for (int i = 0; i < layout->count(); ++i)
        cells << layout->itemAt(i)->widget();
    return cells;
}

} // namespace

class TstPracticeRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chapterPracticeRoad();
    void lastSectionOfTheChapter();
    void pagesFillThePageArea();
    void buttonRowsStayInView_data();
    void buttonRowsStayInView();
    void tabGoesFromTheHeadThroughTheQuestionsToThePaging();
    void errorReportStaysOverTheWindow_data();
    void errorReportStaysOverTheWindow();

private:
    ExamQuestionsWidget* showBrowser(MainWidget* window);
    SingleQuestionModelFrom* practicePage(MainWidget* window);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstPracticeRoad::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstPracticeRoad::init()
{
    m_fixture.reset(new MainWindowFixture(QStringLiteral("[Remove]\r\nType=2\r\n")));
    // The practice pages work on a store of the test's own, opened on the
    // window's bank once the window has laid it out.
    PracticeInstaller::install(SampleSections::store());
}

void TstPracticeRoad::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReturnQuestionsDialog*>(w))
            w->close();
    }
    SampleSections::store().closeDB();
    m_fixture.reset();
}

ExamQuestionsWidget* TstPracticeRoad::showBrowser(MainWidget* window)
{
    window->navigation()->clickExamQuestionsButton();
    auto* browser = qobject_cast<ExamQuestionsWidget*>(window->page(1));
    if (!browser
        || !QTest::qWaitFor([browser] { return browser->rowCount() == 3 && !browser->isLoading(); }))
        return nullptr;
    return browser;
}

SingleQuestionModelFrom* TstPracticeRoad::practicePage(MainWidget* window)
{
    auto* page = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
    if (!page || !QTest::qWaitFor([page] { return page->lastNumber() > 0 && !page->isLoading(); }))
        return nullptr;
    return page;
}

void TstPracticeRoad::chapterPracticeRoad()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    QCOMPARE(window->currentPageIndex(), 1);
    QLayout* area = window->findChild<QLayout*>(QStringLiteral("verticalLayout_main"));
    QCOMPARE(area->itemAt(0)->widget(), browser);

    // A section's learn button opens the practice page in the page area.
    QTest::mouseClick(child<QPushButton>(browser->rowAt(0), "pushButton_learn"), Qt::LeftButton);
    QPointer<SingleQuestionModelFrom> page = practicePage(window.get());
    QVERIFY(page);
    QCOMPARE(area->count(), 1);
    QCOMPARE(area->itemAt(0)->widget(), page.data());
    QCOMPARE(child<QLabel>(page, "label_title")->text(), browser->rowAt(0)->getTitle());
    QCOMPARE(page->chapterMode(), 0);

    // Every question, one a page: judged, stored with its journal row, and
    // counted on the ring.
    const QList<int> ids = SampleSections::questionIds(111);
    for (int number = 1; number <= ids.size(); ++number) {
        QTRY_COMPARE(page->firstNumber(), number);
        QVERIFY(!page->isLoading());
        const QList<QWidget*> cells = cellsOf(page);
        QCOMPARE(cells.size(), 1);
        answer(cells.first());
        QCOMPARE(page->answeredCount(), number);
        QCOMPARE(child<CRoundProcessBar>(page, "progressBar_count")->currentValue(), QString::number(number));
        QTest::mouseClick(child<QPushButton>(page, "pushButton_down"), Qt::LeftButton);
    }
    QCOMPARE(SampleSections::answered(111), ids.size());
    QCOMPARE(SampleSections::number(QStringLiteral("select count(distinct queId) from tQueLog where type = '001'")),
             ids.size());

    // After the last page: the chapter report with the section's counts.
    auto* report = qobject_cast<ReturnQuestionsDialog*>(SampleSections::shownWindow("ReturnQuestionsDialog"));
    QVERIFY(report);
    const int right = SampleSections::store().selectRightCountByCateId(111);
    QVERIFY(right >= 0);
    QVERIFY(SampleSections::labelTexts(report).contains(
        QStringLiteral("这是最后一页了，您真棒!\n 总题数:%1 正确:%2 错误:%3 未答:0")
            .arg(ids.size())
            .arg(right)
            .arg(ids.size() - right)));

    // "下一节": the next row of the browser in a new page; the old one goes.
    QTest::mouseClick(child<QPushButton>(report, "pushButton_next"), Qt::LeftButton);
    QPointer<SingleQuestionModelFrom> next = practicePage(window.get());
    QVERIFY(next && next != page);
    QCOMPARE(browser->currentRow(), 1);
    QCOMPARE(child<QLabel>(next, "label_title")->text(), browser->rowAt(1)->getTitle());
    QCOMPARE(area->count(), 1);
    QCOMPARE(area->itemAt(0)->widget(), next.data());
    QTRY_VERIFY(page.isNull());

    answer(cellsOf(next).first());
    QCOMPARE(SampleSections::answered(112), 1);

    // "返回": the chapter list, with the row just practised read again.
    QTest::mouseClick(child<QPushButton>(next, "pushButton_return"), Qt::LeftButton);
    QCOMPARE(area->itemAt(0)->widget(), browser);
    QVERIFY(browser->isVisible());
    QVERIFY(!window->practicePage());
    QTRY_VERIFY(next.isNull());
    QCOMPARE(browser->rowCount(), 3);
    QCOMPARE(browser->rowAt(1)->getLearnedCount(), 1);
    QVERIFY(browser->rowAt(1)->getLastTime().contains(QStringLiteral("日 ")));

    // Opening the first section again starts at the answered count.
    QTest::mouseClick(child<QPushButton>(browser->rowAt(0), "pushButton_learn"), Qt::LeftButton);
    SingleQuestionModelFrom* again = practicePage(window.get());
    QVERIFY(again);
    QCOMPARE(again->firstNumber(), ids.size());
    QCOMPARE(again->answeredCount(), ids.size());

    // Any sidebar switch deletes the practice page.
    QPointer<SingleQuestionModelFrom> last = again;
    window->navigation()->clickHomeButton();
    QCOMPARE(window->currentPageIndex(), 0);
    QTRY_VERIFY(last.isNull());
}

void TstPracticeRoad::lastSectionOfTheChapter()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    QTest::mouseClick(child<QPushButton>(browser->rowAt(2), "pushButton_learn"), Qt::LeftButton);
    QPointer<SingleQuestionModelFrom> page = practicePage(window.get());
    QVERIFY(page);
    QCOMPARE(page->chapterMode(), 1);

    // Straight to the end: a page as long as the section, then page down.
    const int total = SampleSections::questionIds(113).size();
    auto* box = child<QLineEdit>(page, "lineEdit");
    box->setText(QString::number(total));
    page->on_pushButton_cellcount_clicked();
    QTRY_COMPARE(page->lastNumber(), total);
    QTRY_VERIFY(!page->isLoading());
    QTest::mouseClick(child<QPushButton>(page, "pushButton_down"), Qt::LeftButton);
    auto* report = qobject_cast<ReturnQuestionsDialog*>(SampleSections::shownWindow("ReturnQuestionsDialog"));
    QVERIFY(report);
    QVERIFY(SampleSections::labelTexts(report).contains(
        QStringLiteral("这是【%1】最后一章了，您真棒!\n 总题数:%2 正确:0 错误:0 未答:%2").arg(kChapter).arg(total)));

    // "取消" only closes; the page stays.
    QTest::mouseClick(child<QPushButton>(report, "pushButton_next"), Qt::LeftButton);
    QCOMPARE(window->practicePage(), page.data());

    QTest::mouseClick(child<QPushButton>(page, "pushButton_down"), Qt::LeftButton);
    report = qobject_cast<ReturnQuestionsDialog*>(SampleSections::shownWindow("ReturnQuestionsDialog"));
    QVERIFY(report);
    QTest::mouseClick(child<QPushButton>(report, "pushButton_returnquestions"), Qt::LeftButton);
    QVERIFY(!window->practicePage());
    QCOMPARE(window->findChild<QLayout*>(QStringLiteral("verticalLayout_main"))->itemAt(0)->widget(), browser);
    QTRY_VERIFY(page.isNull());
}

// The chapter browser and the practice page take the whole room between the
// title bar and the footer, as the home page does.
void TstPracticeRoad::pagesFillThePageArea()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    window->resize(1024, 700);
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    QWidget* title = child<QWidget>(window.get(), "widget_title");
    QWidget* footer = child<QWidget>(window.get(), "widget_2");
    const auto fillsArea = [&](QWidget* page) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect top = title->geometry();
        const QRect bottom = footer->geometry();
        const QRect shown = page->geometry();
        return shown.top() == top.bottom() + 1 && shown.bottom() + 1 == bottom.top()
            && shown.left() == top.left() && shown.width() == top.width();
    };
    QVERIFY(fillsArea(browser));

    QTest::mouseClick(child<QPushButton>(browser->rowAt(0), "pushButton_learn"), Qt::LeftButton);
    SingleQuestionModelFrom* page = practicePage(window.get());
    QVERIFY(page);
    QVERIFY(fillsArea(page));
}

void TstPracticeRoad::buttonRowsStayInView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("row");
    // The window's own size on a 1024×768 screen with a panel, and larger.
    QTest::newRow("1024x700 first section") << QSize(1024, 700) << 0;
    QTest::newRow("1024x700 second section") << QSize(1024, 700) << 1;
    QTest::newRow("1024x700 third section") << QSize(1024, 700) << 2;
    QTest::newRow("1366x768 first section") << QSize(1366, 768) << 0;
}

// After each answer the cell's buttons and the page's 上一题/下一题 are whole
// on screen: the question area scrolls, the rows do not leave the window.
// Where the question, from its head down to its buttons, is taller than the
// area, the head stays in view and the buttons are a scroll away, unless
// they would be cut at the area's bottom: then they are whole in view.
void TstPracticeRoad::buttonRowsStayInView()
{
    QFETCH(QSize, size);
    QFETCH(int, row);
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    window->resize(size);
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    QTest::mouseClick(child<QPushButton>(browser->rowAt(row), "pushButton_learn"), Qt::LeftButton);
    SingleQuestionModelFrom* page = practicePage(window.get());
    QVERIFY(page);
    // The sidebar open, as the program starts: the narrowest question area.
    window->navigation()->setExpanded(true);
    QTRY_VERIFY(!window->navigation()->isAnimating());
    auto* area = child<QScrollArea>(page, "scrollArea");
    const auto wholeIn = [](QWidget* widget, QWidget* in) {
        return in->rect().contains(QRect(widget->mapTo(in, QPoint(0, 0)), widget->size()));
    };
    const int total = page->lastNumber() > 0 ? SampleSections::questionIds(111 + row).size() : 0;
    QVERIFY(total > 0);
    for (int number = 1; number <= total; ++number) {
        QTRY_COMPARE(page->firstNumber(), number);
        QTRY_VERIFY(!page->isLoading());
        QWidget* cell = cellsOf(page).value(0);
        QVERIFY(cell);
        // Each page opens at its top, the question's head in view, however
        // the page before was scrolled and however tall this cell is.
        QTRY_COMPARE(area->verticalScrollBar()->value(), 0);
        answer(cell);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString where = QStringLiteral("question %1 (%2)").arg(number).arg(QString::fromLatin1(cell->metaObject()->className()));
        QList<QPushButton*> row;
        int rowBottom = 0;
        for (const char* name : {"pushButton_showanswer", "pushButton_mark", "pushButton_note", "pushButton_error"}) {
            for (auto* button : cell->findChildren<QPushButton*>(QLatin1String(name))) {
                if (button->isVisibleTo(cell) && !qobject_cast<B1CellOptionForm*>(button->parentWidget())) {
                    row << button;
                    rowBottom = qMax(rowBottom, button->mapTo(cell, QPoint(0, button->height())).y());
                }
            }
        }
        if (rowBottom <= area->viewport()->height()) {
            for (QPushButton* button : qAsConst(row))
                QVERIFY2(wholeIn(button, area->viewport()), qPrintable(where + QLatin1Char(' ') + button->objectName()));
        } else {
            // Never a row cut at the area's bottom; a row a scroll away
            // leaves the head in view.
            bool rowSeen = false;
            for (QPushButton* button : qAsConst(row)) {
                const QRect at(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
                const bool whole = area->viewport()->rect().contains(at);
                QVERIFY2(whole || !area->viewport()->rect().intersects(at),
                         qPrintable(where + QStringLiteral(" cut ") + button->objectName()));
                rowSeen = rowSeen || whole;
            }
            if (!rowSeen)
                QVERIFY2(wholeIn(child<QLabel>(cell, "label_id"), area->viewport()), qPrintable(where + QStringLiteral(" head")));
        }
        // A cell that fits is seen from its heading on.
        if (cell->height() <= area->viewport()->height())
            QVERIFY2(area->verticalScrollBar()->value() == 0, qPrintable(where));
        for (const char* name : {"pushButton_up", "pushButton_down"})
            QVERIFY2(wholeIn(child<QPushButton>(page, name), window.get()), qPrintable(where + QLatin1Char(' ') + QLatin1String(name)));
        QTest::mouseClick(child<QPushButton>(page, "pushButton_down"), Qt::LeftButton);
    }
}

// Tab on the practice page: from its head (提示单选题答案) to each question
// and its own controls in turn, a B1 group's answer boxes among them, then
// 上一题 and 下一题; the question area round them is no stop of its own but
// keeps its name for a reader.
void TstPracticeRoad::tabGoesFromTheHeadThroughTheQuestionsToThePaging()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    // The third section, whole on one page: a B1 group among its questions.
    QTest::mouseClick(child<QPushButton>(browser->rowAt(2), "pushButton_learn"), Qt::LeftButton);
    SingleQuestionModelFrom* page = practicePage(window.get());
    QVERIFY(page);
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("8"));
    QTest::mouseClick(child<QPushButton>(page, "pushButton_cellcount"), Qt::LeftButton);
    QTRY_VERIFY(cellsOf(page).size() > 3 && !page->isLoading());
    const QList<QWidget*> cells = cellsOf(page);
    B1CellForm* group = nullptr;
    for (QWidget* cell : cells) {
        if (auto* b1 = qobject_cast<B1CellForm*>(cell))
            group = b1;
    }
    QVERIFY2(group, "no B1 group on the page");
    QVERIFY(activate(window.get()));

    auto* head = child<QCheckBox>(page, "checkBox_answer");
    head->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops;
    for (int i = 0; i < 200 && QApplication::focusWidget() != child<QPushButton>(page, "pushButton_down"); ++i) {
        keyToFocus(Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    const auto name = [](const QWidget* w) {
        return w ? QStringLiteral("%1(%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName())
                 : QStringLiteral("none");
    };
    QStringList seen;
    for (const QWidget* w : qAsConst(stops))
        seen << name(w);
    const QString trail = seen.join(QLatin1Char(' '));
    QVERIFY2(stops.size() > 2, qPrintable(trail));
    QVERIFY2(stops.first() == cells.first(), qPrintable(trail));
    QCOMPARE(stops.at(stops.size() - 2), child<QPushButton>(page, "pushButton_up"));
    QCOMPARE(stops.last(), child<QPushButton>(page, "pushButton_down"));
    // Every stop between is a question or one of its controls, question by
    // question in the page's order, each question before its controls.
    int at = 0;
    for (int i = 0; i < stops.size() - 2; ++i) {
        QWidget* stop = stops.at(i);
        while (at < cells.size() && stop != cells.at(at) && !cells.at(at)->isAncestorOf(stop))
            ++at;
        QVERIFY2(at < cells.size(), qPrintable(QStringLiteral("%1 out of order: %2").arg(name(stop), trail)));
        QVERIFY2(i == 0 || stop == cells.at(at) || stops.at(i - 1) == cells.at(at) || cells.at(at)->isAncestorOf(stops.at(i - 1)),
                 qPrintable(QStringLiteral("%1 before its question: %2").arg(name(stop), trail)));
    }
    for (QWidget* cell : cells)
        QVERIFY2(stops.contains(cell), qPrintable(name(cell) + QStringLiteral(" is no stop: ") + trail));
    for (B1CellOptionForm* row : group->rows())
        QVERIFY2(stops.contains(child<QComboBox>(row, "comboBox_answer")), qPrintable(trail));
    auto* area = child<QScrollArea>(page, "scrollArea");
    QCOMPARE(area->focusPolicy(), Qt::NoFocus);
    QCOMPARE(area->accessibleName(), QStringLiteral("本页题目"));
    // Shift+Tab from the first question goes back to the head.
    cells.first()->setFocus(Qt::TabFocusReason);
    keyToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), head);
}

void TstPracticeRoad::errorReportStaysOverTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fill-in") << "BLANKCellForm";
    QTest::newRow("choice") << "QuestionCellForm";
}

// 题目纠错 (R on the question) opens over the main window, beside the
// question's text where the window has room, never at the screen's edge
// beside the window: the screen here has room to the window's right, and
// the report no room beside the text inside the window.
void TstPracticeRoad::errorReportStaysOverTheWindow()
{
    QFETCH(QString, kind);
    QPointer<QWidget> report;
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, [&report](const ServiceDialogFactory::Request& request) -> QWidget* {
        auto* dialog = new QDialog(nullptr, Qt::FramelessWindowHint);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(request.mode == 1 ? QStringLiteral("题目纠错") : QStringLiteral("意见反馈"));
        dialog->resize(400, 400);
        dialog->show();
        report = dialog;
        return dialog;
    });
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(SampleSections::openOwnStore(m_fixture->folder().path()));
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    window->setGeometry(QRect(screen.topLeft(), QSize(screen.width() - 200, screen.height())));
    ExamQuestionsWidget* browser = showBrowser(window.get());
    QVERIFY(browser);
    QTest::mouseClick(child<QPushButton>(browser->rowAt(0), "pushButton_learn"), Qt::LeftButton);
    SingleQuestionModelFrom* page = practicePage(window.get());
    QVERIFY(page);
    QVERIFY(activate(window.get()));
    QVERIFY2(screen.right() > window->frameGeometry().right() + 50,
             qPrintable(QStringLiteral("the window takes the whole screen: %1 wide").arg(window->frameGeometry().width())));
    for (int i = 0; i < 10 && cellsOf(page).value(0)->metaObject()->className() != kind; ++i) {
        const int number = page->firstNumber();
        QTest::mouseClick(child<QPushButton>(page, "pushButton_down"), Qt::LeftButton);
        QTRY_VERIFY(page->firstNumber() == number + 1 && !page->isLoading());
    }
    QWidget* cell = cellsOf(page).value(0);
    QCOMPARE(QLatin1String(cell->metaObject()->className()), kind);
    QTRY_COMPARE(QApplication::focusWidget(), cell);

    keyToFocus(Qt::Key_R);
    QTRY_VERIFY(report && report->isVisible());
    const QRect over = window->frameGeometry();
    const QRect at = report->frameGeometry();
    QVERIFY2(over.contains(at), qPrintable(QStringLiteral("report at %1,%2 %3x%4, window at %5,%6 %7x%8")
                                               .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                               .arg(over.x()).arg(over.y()).arg(over.width()).arg(over.height())));
    delete report.data();
}

QTEST_MAIN(TstPracticeRoad)
#include "tst_practiceroad.moc"
