// A question of a group is read with what the group shares: an A3/A4
// question with its case and a B1 group with its options, told once as the
// focus comes into the group; a B1 group's options are reached by keys.
#include "B1CellForm.h"
#include "GroupReading.h"
#include "MainQuestion.h"
#include "QuestionOption.h"
#include "PracticeBank.h"
#include "PracticeKeys.h"
#include "QuestionCellForm.h"
#include "SubQuestion.h"
#include "TempProgramFolder.h"

#include <QAccessible>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kCase = QStringLiteral("男，60岁。高血压病史10年。");
using Group = std::unique_ptr<MainQuestion>;

QuestionCellForm* choiceCell(MainQuestion* group, int number)
{
    auto* cell = new QuestionCellForm(PracticeBank::store());
    SubQuestion* q = group->subQuestions.first();
    cell->setQuestionData(number, group, q, q->options, 0);
    PracticeKeys::prepareCell(cell);
    return cell;
}

bool focusOn(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == widget;
}

} // namespace

class TstGroupReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sharedTexts_data();
    void sharedTexts();
    void caseToldOnEnteringItsGroup();
    void b1OptionsToldAndReachedByKeys();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstGroupReading::init()
{
    m_folder.reset(new TempProgramFolder);
    QVERIFY(PracticeBank::open(m_folder->path()));
}

void TstGroupReading::cleanup()
{
    PracticeBank::close();
    m_folder.reset();
}

void TstGroupReading::sharedTexts_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("entering");
    QTest::addColumn<QString>("base");
    const QString question = QStringLiteral("该患者最可能的诊断是");
    QTest::newRow("case, entering") << kCase << QStringList() << true
                                    << QStringLiteral("共用题干：男，60岁。高血压病史10年。 该患者最可能的诊断是");
    QTest::newRow("case, within the group") << kCase << QStringList() << false << question;
    QTest::newRow("case without a stop") << QStringLiteral("男，60岁") << QStringList() << true
                                         << QStringLiteral("共用题干：男，60岁。该患者最可能的诊断是");
    QTest::newRow("options") << QString() << QStringList{QStringLiteral("A. 甲"), QStringLiteral("B. 乙")} << true
                             << QStringLiteral("共用选项：A. 甲；B. 乙。该患者最可能的诊断是");
    QTest::newRow("no group") << QStringLiteral("  ") << QStringList() << true << question;
}

void TstGroupReading::sharedTexts()
{
    QFETCH(QString, stem);
    QFETCH(QStringList, options);
    QFETCH(bool, entering);
    QFETCH(QString, base);
    QCOMPARE(GroupReading::base(GroupReading::sharedText(stem, options), QStringLiteral("该患者最可能的诊断是"), entering),
             base);
}

void TstGroupReading::caseToldOnEnteringItsGroup()
{
    Group first(PracticeBank::group(3, {1}, kCase));
    Group second(PracticeBank::group(3, {8}, kCase));
    Group alone(PracticeBank::group(1, {1}));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QuestionCellForm* a = choiceCell(first.get(), 1);
    QuestionCellForm* b = choiceCell(second.get(), 2);
    QuestionCellForm* c = choiceCell(alone.get(), 3);
    for (QWidget* cell : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
        layout->addWidget(cell);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    const QString shared = QStringLiteral("共用题干：") + kCase;

    // Into the group: its case, then the question.
    QVERIFY(focusOn(a));
    QVERIFY2(a->accessibleDescription().startsWith(shared), qPrintable(a->accessibleDescription()));
    QVERIFY(a->accessibleDescription().contains(first->subQuestions.first()->queText));
    // The next question of the group: not again.
    QVERIFY(focusOn(b));
    QVERIFY2(!b->accessibleDescription().contains(kCase), qPrintable(b->accessibleDescription()));
    QVERIFY(!b->accessibleDescription().isEmpty());
    // Out of the group and back: told again.
    QVERIFY(focusOn(c));
    QVERIFY(!c->accessibleDescription().contains(QStringLiteral("共用题干")));
    QVERIFY(focusOn(b));
    QVERIFY2(b->accessibleDescription().startsWith(shared), qPrintable(b->accessibleDescription()));
    // Prepared again for the same question (a page's cells are, on every
    // move): what it tells stays.
    PracticeKeys::prepareCell(b);
    QVERIFY(b->accessibleDescription().startsWith(shared));

    // A cell filled again under the focus (the exam room's one cell) with
    // a question of a group: the case is told.
    QVERIFY(focusOn(c));
    Group third(PracticeBank::group(3, {8}, QStringLiteral("女，30岁。")));
    SubQuestion* q = third->subQuestions.first();
    c->setQuestionData(3, third.get(), q, q->options, 0);
    PracticeKeys::prepareCell(c);
    QVERIFY2(c->accessibleDescription().startsWith(QStringLiteral("共用题干：女，30岁。")),
             qPrintable(c->accessibleDescription()));
}

void TstGroupReading::b1OptionsToldAndReachedByKeys()
{
    Group group(PracticeBank::group(7, {3, 4}));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* cell = new B1CellForm(PracticeBank::store());
    cell->setQuestion(0, QStringLiteral("1"), 1, group.get(), 0);
    layout->addWidget(cell);
    PracticeKeys::prepareCell(cell);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));

    QVERIFY(focusOn(cell));
    const QString described = cell->accessibleDescription();
    const QList<QuestionOption*>& options = group->subQuestions.first()->options;
    QVERIFY(options.size() >= 5);
    QVERIFY2(described.startsWith(QStringLiteral("共用选项：A. ")), qPrintable(described));
    for (const QuestionOption* option : options)
        QVERIFY2(described.contains(option->optName + QStringLiteral(". ") + option->optText), qPrintable(described));

    // Tab: on the first option, read with its letter and text; ↓ the next.
    QTest::keyClick(cell, Qt::Key_Tab);
    auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->currentRow(), 0);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QVERIFY(view->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).startsWith(QStringLiteral("选项 A：")));
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), table);
    // Tab goes on to the first question's answer box.
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("comboBox_answer"));
}

QTEST_MAIN(TstGroupReading)
#include "tst_groupreading.moc"
