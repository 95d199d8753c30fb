/*
 * Lists whole sections of questions in the viewer and compares the plain text, the count label and
 * an embedded image with what was written to the bank. Each test writes a bank into a temporary
 * folder, opens a store on it and hands the store to a viewer, which must not outlive it.
 * loadQuickQuestions() returns before the listing is complete, so the tests first wait for a sign
 * of its end, either the waiting form going away or the count label getting its final text, and
 * only then read the document.
 */
#include "BankFixture.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "ViewReport.h"
#include "ViewerBank.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

QString textOf(ViewReport& viewer)
{
    return viewer.findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText();
}

QLabel* labelOf(ViewReport& viewer)
{
    return viewer.findChild<QLabel*>(QStringLiteral("label"));
}

QWidget* waitingOf(ViewReport& viewer)
{
    return viewer.findChild<QWidget*>(QStringLiteral("WaitingForm"));
}

// The entries are joined with line breaks, so an empty one becomes a blank line. The numbers
// restart at 1 with the second group: one single question and three in a group make the 4 of the
// count label. Question two of the group has no explanation and so no line for it.
const QStringList kSectionFive = {
    QStringLiteral("    A1说明"),
    QStringLiteral("    "),
    QStringLiteral("\t(1) 单题<b> "), QString(),
    QStringLiteral("\t\tA.甲＜i＞"), QString(),
    QStringLiteral("\t\tB.乙"), QString(),
    QStringLiteral("\t\t正确答案:A "), QString(),
    QStringLiteral("    A3说明"),
    QStringLiteral("    共用题干"),
    QStringLiteral("\t(1) 组题一 "), QString(),
    QStringLiteral("\t\t正确答案:B "), QString(),
    QStringLiteral("\t\t解析: 解析一 "), QString(),
    QStringLiteral("\t(2) 组题二 "), QString(),
    QStringLiteral("\t\t正确答案:C "), QString(),
    QStringLiteral("\t(3) 组题三 "), QString(),
    QStringLiteral("\t\t正确答案:D "), QString(),
    QStringLiteral("\t\t解析: 解析三 "), QString(),
};

} // namespace

class TestQuickListing : public QObject
{
    Q_OBJECT

private slots:
    void sectionIsListedWithNumbersAnswersAndCount()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path()));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ViewReport viewer(*store);
        viewer.resize(800, 600);
        viewer.show();
        viewer.loadQuickQuestions(5);
        // The form is there as soon as the call returns and covers the whole viewer. It is hidden
        // when the listing ends, which makes it the sign to wait for.
        QWidget* waiting = waitingOf(viewer);
        QVERIFY(waiting);
        QCOMPARE(waiting->geometry(), viewer.rect());
        QTRY_VERIFY(!waiting->isVisible());

        QCOMPARE(textOf(viewer), kSectionFive.join(QLatin1Char('\n')));
        QCOMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：4题  "));
        QCOMPARE(viewer.findChild<QComboBox*>(QStringLiteral("fontsizecomboBox"))->currentText(), QStringLiteral("12"));

        // The next section replaces the first and opens with its own type
        // line, although the first one ended on the same type.
        viewer.loadQuickQuestions(6);
        QTRY_VERIFY(!waiting->isVisible());
        QCOMPARE(textOf(viewer), QStringLiteral("    A3说明\n    \n\t(1) 第二节题 \n\n\t\t正确答案:E \n"));
        QCOMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：1题  "));
        // Looks at the first piece of text in the document: after the text was replaced it must
        // still have the size 12 shown in the font size box.
        const QTextCharFormat format = viewer.findChild<QTextEdit*>(QStringLiteral("textEdit"))
                                           ->document()->begin().begin().fragment().charFormat();
        QCOMPARE(format.fontPointSize(), 12.0);
    }

    void restartedListingHoldsOnlyTheLastSection()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path()));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ViewReport viewer(*store);
        // Both calls run without the event loop in between, so the second meets the first
        // unfinished. This viewer is not shown, and its waiting form would count as invisible from
        // the start, so the count label serves as the sign of the end.
        viewer.loadQuickQuestions(5);
        viewer.loadQuickQuestions(6);
        QTRY_COMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：1题  "));
        QTest::qWait(50);   // nothing of the first listing may still arrive
        QCOMPARE(textOf(viewer), QStringLiteral("    A3说明\n    \n\t(1) 第二节题 \n\n\t\t正确答案:E \n"));
        QCOMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：1题  "));
    }

    void imagePlaceholderBecomesTheBankImage()
    {
        TempProgramFolder folder;
        QDir().mkpath(folder.filePath(QStringLiteral("data/images")));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(folder.filePath(QStringLiteral("data/images/pic.png"))));
        // Section 7 gets two groups with one question each. The first question names the same
        // picture twice and has a bracketed word that is no image and must stay as text; the
        // second shows that the listing goes on after a picture.
        QVERIFY(ViewerBank::write(folder.path(), {},
                                 {QStringLiteral("insert into tCateList values (70, 7, 1, '', 1)"),
                                  QStringLiteral("insert into tCateList values (71, 7, 1, '', 2)"),
                                  QStringLiteral("insert into tQue values (701, 70, '看图[pic.png]与[注]及[pic.png]', 'A', '', '0', 1, "
                                                 "'0', '', '', '', '0')"),
                                  QStringLiteral("insert into tQue values (711, 71, '之后', 'B', '', '0', 1, "
                                                 "'0', '', '', '', '0')")}));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ViewReport viewer(*store);
        viewer.loadQuickQuestions(7);
        QTRY_COMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：2题  "));
        const QString html = viewer.findChild<QTextEdit*>(QStringLiteral("textEdit"))->toHtml();
        QVERIFY(html.contains(QStringLiteral("/images/pic.png\"")));
        // QTextEdit puts this one character into its plain text for each embedded image, and arg()
        // fills both places marked %1 with it.
        const QChar picture(QChar::ObjectReplacementCharacter);
        QVERIFY(textOf(viewer).contains(QStringLiteral("\t(1) 看图%1与[注]及%1 ").arg(picture)));
        QVERIFY(textOf(viewer).contains(QStringLiteral("\t(1) 之后 ")));
        QCOMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：2题  "));
    }

    void missingSectionListsNothing()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path()));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ViewReport viewer(*store);
        viewer.loadQuickQuestions(404);
        // The count label is written for an empty section too, so waiting for 0 tells a finished
        // empty listing from one that has not run yet.
        QTRY_COMPARE(labelOf(viewer)->text(), QStringLiteral("\t总题：0题  "));
        QVERIFY(textOf(viewer).isEmpty());
    }
};

QTEST_MAIN(TestQuickListing)
#include "tst_quicklisting.moc"
