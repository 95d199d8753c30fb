/*
 * Drives the answer card and the exam's tip, result and help dialogs as a user would: each widget
 * is filled through its setters, clicked, and judged by the text of its named children, the
 * signals it sent and whether it still exists. The helpers find children by object name, so those
 * names are part of what the tests rely on. Dialogs that must delete themselves on closing are
 * made on the heap and watched by a QPointer, while the others live on the stack. The last test
 * builds each dialog kind under both translucency settings and hands it to DialogLookCheck.
 */
#include "DialogLookCheck.h"
#include "FontSetup.h"
#include "HelpDialog.h"
#include "LabelForm.h"
#include "NewTalkExamCell.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog2.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "WindowTranslucency.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// findChild searches the whole tree below the dialog, so the label may sit in a nested panel, but
// it has to exist by the time of the call.
QString content(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("content"))->text();
}

QString title(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("title"))->text();
}

// The click is delivered before the call returns, so directly connected slots have run by then.
// Deletion on close is deferred to the event loop, which is why the tests wait for it with
// QTRY_VERIFY.
void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

} // namespace

class TstAnswerCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsFillRowsOfFive();
    void clickSendsPartIndexAndShownNumber();
    void statesAndUnansweredNumbers();
    void collapse();
    void paperDescriptionDialog();
    void enterPartDialog_data();
    void enterPartDialog();
    void submitAndResultDialogs();
    void helpDialogHidesOnly();
    void helpDialogTextsFit();
    void tipDialogsWindow_data();
    void tipDialogsWindow();
};

void TstAnswerCard::buttonsFillRowsOfFive()
{
    // The text is set once and six labels are added, so all six take the same "5".
    NewTalkExamCell card;
    card.setLabelText(QStringLiteral("5"));
    for (int i = 0; i < 6; ++i)
        card.addLabel(i);
    auto* grid = card.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QCOMPARE(card.labelCount(), 6);
    int row = -1, column = -1, span = 0;
    // Item 4 is the fifth button and ends row 0 at column 4; item 5 wraps to row 1, column 0. Both
    // spans go into one variable because they are not looked at.
    grid->getItemPosition(4, &row, &column, &span, &span);
    QCOMPARE(QPoint(column, row), QPoint(4, 0));
    grid->getItemPosition(5, &row, &column, &span, &span);
    QCOMPARE(QPoint(column, row), QPoint(0, 1));
    // The text stays until it is set again.
    QCOMPARE(card.firstLabelText(), QStringLiteral("5"));
    QCOMPARE(card.lastLabelText(), QStringLiteral("5"));
    // An empty part ignores clicks.
    NewTalkExamCell empty;
    QSignalSpy none(&empty, &NewTalkExamCell::sendNewTalkExam);
    empty.clickLabel(0);
    QCOMPARE(none.size(), 0);
}

void TstAnswerCard::clickSendsPartIndexAndShownNumber()
{
    NewTalkExamCell card;
    // The part index has no effect on the card's look here; it comes back as the first argument of
    // each signal.
    card.setPartIndex(1);
    const QStringList numbers{"13.01", "13.02", "13.09", "13.10"};
    for (int i = 0; i < numbers.size(); ++i) {
        // The text must be set before addLabel, which gives the new label whatever text is
        // current.
        card.setLabelText(numbers.at(i));
        card.addLabel(i);
    }
    QSignalSpy sent(&card, &NewTalkExamCell::sendNewTalkExam);
    // findChildren lists the labels in the order they were added, so entry 3 is the one made from
    // "13.10".
    QTest::mouseClick(card.findChildren<LabelForm*>().at(3)->findChild<QPushButton*>(), Qt::LeftButton);
    // The arguments are part, label index and the number as shown. "13.10" keeps its zero, since
    // "13.1" is already what "13.01" is shown as.
    QCOMPARE(sent.last(), (QList<QVariant>{1, 3, QStringLiteral("13.10")}));
    card.clickLabel(0);
    QCOMPARE(sent.last(), (QList<QVariant>{1, 0, QStringLiteral("13.1")}));
    QCOMPARE(card.labelTextAt(2), QStringLiteral("13.9"));
}

void TstAnswerCard::statesAndUnansweredNumbers()
{
    NewTalkExamCell card;
    for (int i = 0; i < 4; ++i) {
        card.setLabelText(QString::number(i + 1));
        card.addLabel(i);
    }
    QCOMPARE(card.unansweredNumbers(), (QStringList{"1", "2", "3", "4"}));
    // States 1 and 2 both count as answered. With labels 0 and 2 set, labels 1 and 3 remain, and
    // the list gives their texts "2" and "4", not their indexes.
    card.setLabelState(0, 2);
    card.setLabelState(2, 1);
    QCOMPARE(card.unansweredNumbers(), (QStringList{"2", "4"}));
    card.setLabelState(1, 2);
    card.setLabelState(3, 2);
    QVERIFY(card.unansweredNumbers().isEmpty());
    QCOMPARE(card.labelState(2), 1);
    // State 1 can be told from state 2 by its colour, which is set through the button's style
    // sheet.
    QVERIFY(card.findChildren<LabelForm*>().at(2)->findChild<QPushButton*>()->styleSheet().contains("255,96,0,255"));
}

void TstAnswerCard::collapse()
{
    NewTalkExamCell card;
    // Children of a hidden window report isVisible() as false, so the card has to be shown before
    // visibility means anything.
    card.show();
    auto* grid = card.findChild<QWidget*>(QStringLiteral("widget_2"));
    auto* tool = card.findChild<QToolButton*>(QStringLiteral("toolButton"));
    // The key changes whenever a new icon is set, even one that looks the same, so it shows later
    // that the second click set an icon again.
    const qint64 down = tool->icon().cacheKey();
    QTest::mouseClick(tool, Qt::LeftButton);
    QVERIFY(!grid->isVisible());
    QTest::mouseClick(tool, Qt::LeftButton);
    QVERIFY(grid->isVisible());
    QVERIFY(tool->icon().cacheKey() != down);   // a fresh down arrow
    QVERIFY(card.findChild<QWidget*>(QStringLiteral("widget"))->isVisible());
}

void TstAnswerCard::paperDescriptionDialog()
{
    // One confirm button serves two pages: the first press turns from the part list to the type
    // descriptions, the second closes the dialog, which then deletes itself.
    QPointer<QuestionTypeTipDialog> dialog = new QuestionTypeTipDialog;
    dialog->setPartNames({"A", "B"});
    QCOMPARE(title(dialog), QStringLiteral("试卷描述"));
    // Parts are numbered from 1 and joined by "\r\n", with no line end after the last.
    QCOMPARE(content(dialog), QStringLiteral("第1部分：A\r\n第2部分：B"));
    dialog->setTypeDescriptions({"甲说明", "乙说明", "丙说明"});
    dialog->show();
    press(dialog, "btn_confirm");
    QCOMPARE(title(dialog), QStringLiteral("题型描述"));
    // Three descriptions were given, but the page shows just the first, followed by two line ends.
    QCOMPARE(content(dialog), QStringLiteral("甲说明\n\n"));
    press(dialog, "btn_confirm");
    QTRY_VERIFY(dialog.isNull());

    // A long note below six parts: the dialog grows to show it whole.
    QuestionTypeTipDialog noted;
    noted.setPartNames({"A", "B", "C", "D", "E", "F"});
    QStringList note;
    // Lines long enough to wrap.
    for (int i = 0; i < 7; ++i)
        note << QStringLiteral("所选章节的题目不够，共用题干单选题(A3型题)：设置20组，实际%1组").arg(i);
    noted.setPaperNote(note.join(QLatin1Char('\n')));
    // The note follows the last part after one blank line, and its own line ends stay as they are.
    QVERIFY(content(&noted).endsWith(QStringLiteral("第6部分：F\r\n\r\n") + note.join(QLatin1Char('\n'))));
    noted.show();
    // The label's size is settled only once the window is laid out and exposed, so measuring
    // earlier could compare against a provisional height.
    QVERIFY(QTest::qWaitForWindowExposed(&noted));
    auto* text = noted.findChild<QLabel*>(QStringLiteral("content"));
    // heightForWidth is the height the wrapped text needs at the label's present width; if it were
    // more than the real height, the last lines would be cut.
    QVERIFY2(text->heightForWidth(text->width()) <= text->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(text->heightForWidth(text->width())).arg(text->height())));

    QuestionTypeTipDialog empty;
    // No parts gives an empty text, not a lone heading line, and the title stays that of the first
    // page.
    empty.setPartNames({});
    QCOMPARE(content(&empty), QString());
    QCOMPARE(title(&empty), QStringLiteral("试卷描述"));
}

void TstAnswerCard::enterPartDialog_data()
{
    QTest::addColumn<QString>("button");
    // How often sendNextSignal is expected: once for confirm, not at all for cancel.
    QTest::addColumn<int>("emitted");
    QTest::newRow("confirm") << "btn_confirm" << 1;
    QTest::newRow("cancel") << "btn_cancel" << 0;
}

void TstAnswerCard::enterPartDialog()
{
    QFETCH(QString, button);
    QFETCH(int, emitted);
    QPointer<QuestionTypeTipDialog2> dialog = new QuestionTypeTipDialog2;
    dialog->setPartIndex(2);
    // The order is description, current part, next part: "N" fills both places that name the part
    // to enter, "C" the one that gets locked.
    dialog->setEnterPartText(QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("N"));
    QCOMPARE(content(dialog), QStringLiteral("进入[N]后，[C]部分已答题目无法修改。\n\nD\n\n是否进[N]答题？"));
    QSignalSpy sent(dialog.data(), &QuestionTypeTipDialog2::sendNextSignal);
    dialog->show();
    press(dialog, button.toLatin1().constData());
    QCOMPARE(sent.size(), emitted);
    // The cancel row records no signal, and first() on an empty list is not allowed.
    if (emitted)
        QCOMPARE(sent.first().first().toInt(), 2);
    // Either button closes the dialog, and closing deletes it.
    QTRY_VERIFY(dialog.isNull());
}

void TstAnswerCard::submitAndResultDialogs()
{
    QPointer<QuestionTypeTipDialog3> confirm = new QuestionTypeTipDialog3;
    QSignalSpy confirmed(confirm.data(), &QuestionTypeTipDialog3::sendSignal);
    confirm->show();
    confirm->setMessage(QStringLiteral("您确定要提交试卷吗?"));
    QCOMPARE(title(confirm), QStringLiteral("提示"));
    press(confirm, "btn_confirm");
    QCOMPARE(confirmed.size(), 1);
    // No part index was set on this dialog, and the signal then carries 0.
    QCOMPARE(confirmed.first().first().toInt(), 0);
    QTRY_VERIFY(confirm.isNull());

    QPointer<QuestionTypeTipDialog3> cancelled = new QuestionTypeTipDialog3;
    QSignalSpy none(cancelled.data(), &QuestionTypeTipDialog3::sendSignal);
    // The heading shown by default is 提示, not the window title; a caller that wants the title as
    // heading has to pass it in.
    cancelled->setHeading(cancelled->windowTitle());
    QCOMPARE(title(cancelled), QStringLiteral("交卷确认"));
    cancelled->show();
    press(cancelled, "btn_cancel");
    QCOMPARE(none.size(), 0);
    QTRY_VERIFY(cancelled.isNull());

    // The result is read, not answered: its heading is the window's title
    // and 确定 alone closes it.
    QPointer<QuestionTypeTipDialog4> result = new QuestionTypeTipDialog4;
    QSignalSpy silent(result.data(), &QuestionTypeTipDialog4::sendSignal);
    result->setText(QStringLiteral("本次共[1]题"));
    result->show();
    QCOMPARE(title(result), QStringLiteral("考试结果"));
    // isHidden() is true only for a widget hidden itself, so this can't pass merely because a
    // parent is not visible.
    QVERIFY(result->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->isHidden());
    press(result, "btn_confirm");
    QCOMPARE(silent.size(), 0);
    QTRY_VERIFY(result.isNull());
    QPointer<QuestionTypeTipDialog5> notice = new QuestionTypeTipDialog5;
    QSignalSpy silentNotice(notice.data(), &QuestionTypeTipDialog5::sendSignal);
    notice->setContentText(QStringLiteral("不可返回上一题型。"));
    QCOMPARE(content(notice), QStringLiteral("不可返回上一题型。"));
    // Unlike the result dialog, which hides its cancel button, this one has none at all.
    QVERIFY(!notice->findChild<QPushButton*>(QStringLiteral("btn_cancel")));
    notice->show();
    press(notice, "btn_confirm");
    QCOMPARE(silentNotice.size(), 0);
    QTRY_VERIFY(notice.isNull());
}

// QtTest calls the slot of this name once before the first test, wherever it stands in the class.
void TstAnswerCard::initTestCase()
{
    // Texts are measured with the CJK family the forms' font names take here.
    FontSetup::installSubstitutes();
}

void TstAnswerCard::helpDialogHidesOnly()
{
    // The object can live on the stack only because its button hides it; a dialog deleting itself
    // on close would be destroyed twice.
    HelpDialog help;
    help.setTypeDescription(QStringLiteral("A1说明"));
    QCOMPARE(help.findChild<QLabel*>(QStringLiteral("label_text"))->text(), QStringLiteral("A1说明"));
    const QString keys = help.findChild<QLabel*>(QStringLiteral("label_3"))->text();
    QVERIFY(keys.startsWith(QStringLiteral("1、A~Z键可以快速选中选项")));
    QVERIFY(keys.contains(QStringLiteral("\n2、答题过程中可以通过点击\"帮助\"按钮")));
    help.show();
    press(&help, "btn_confirm");
    QVERIFY(!help.isVisible());
    QVERIFY(!help.testAttribute(Qt::WA_DeleteOnClose));
}

// Every text of the help dialog is inside its label, none cut at an edge.
void TstAnswerCard::helpDialogTextsFit()
{
    HelpDialog help;
    help.setTypeDescription(QStringLiteral("每道题以一段简短的病例开头，其下列出五个备选答案，请结合病例选出一个最合适的答案。"));
    help.show();
    const QList<QLabel*> labels = help.findChildren<QLabel*>();
    // Keeps the loop below from passing on an empty or nearly empty list.
    QVERIFY(labels.size() >= 6);
    for (const QLabel* label : labels) {
        const QRect place = label->contentsRect();
        // These flags repeat how the label lays out its own text, so wrapping is allowed only
        // where the label wraps.
        const int flags = int(label->alignment()) | Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The needed rectangle may grow beyond the given one, on either side depending on the
        // alignment, so contains() catches a cut at each of the four edges.
        const QRect needed = label->fontMetrics().boundingRect(place, flags, label->text());
        QVERIFY2(place.contains(needed), qPrintable(QStringLiteral("%1 needs %2x%3 of %4x%5")
                                                        .arg(label->objectName()).arg(needed.width())
                                                        .arg(needed.height()).arg(place.width()).arg(place.height())));
    }
}

void TstAnswerCard::tipDialogsWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("hints");
    QTest::addColumn<bool>("deleteOnClose");
    // The flags travel through the table as int and become Qt::WindowFlags again at the check.
    const int onTop = int(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const int systemMenu = int(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    QTest::newRow("paper description") << 1 << onTop << true;
    QTest::newRow("enter part") << 2 << systemMenu << true;
    QTest::newRow("submit") << 3 << systemMenu << true;
    QTest::newRow("result") << 4 << systemMenu << true;
    QTest::newRow("notice") << 5 << systemMenu << true;
    QTest::newRow("help") << 0 << onTop << false;
}

// Each window is exactly its panel, with a compositor or without one.
void TstAnswerCard::tipDialogsWindow()
{
    QFETCH(int, kind);
    QFETCH(int, hints);
    QFETCH(bool, deleteOnClose);
    for (int composited : {1, 0}) {
        // The setting is forced before the dialog is constructed and set to -1 right after, ahead
        // of the checks: a failing QVERIFY2 returns at once and would otherwise leave it forced
        // for later tests.
        WindowTranslucency::setAvailableForTesting(composited);
        std::unique_ptr<QDialog> w;
        switch (kind) {
        case 1: w.reset(new QuestionTypeTipDialog); break;
        case 2: w.reset(new QuestionTypeTipDialog2); break;
        case 3: w.reset(new QuestionTypeTipDialog3); break;
        case 4: w.reset(new QuestionTypeTipDialog4); break;
        case 5: w.reset(new QuestionTypeTipDialog5); break;
        default: w.reset(new HelpDialog); break;
        }
        WindowTranslucency::setAvailableForTesting(-1);
        const QString fault =
            DialogLookCheck::setupFault(w.get(), Qt::WindowFlags(hints), deleteOnClose, composited == 1);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The unique_ptr owns the dialog, so closing it must no longer delete it. This comes after
        // setupFault, which is given the expected value of that very attribute.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const QString panel = DialogLookCheck::panelFault(w.get());
        QVERIFY2(panel.isEmpty(), qPrintable(panel));
    }
}

QTEST_MAIN(TstAnswerCard)
#include "tst_answercard.moc"
