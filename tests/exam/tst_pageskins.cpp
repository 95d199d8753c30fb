// A skin picked in the real main window reaches every page at once, in view
// or not, and each page colours its own accent bars (the forms draw them
// from the green title picture until the page is first coloured).
#include "ExamPagesFixture.h"
#include "MainWidget.h"
#include "PageFactory.h"
#include "SampleBank.h"
#include "ServiceDialogRecorder.h"
#include "SkinDialog.h"
#include "SqliteClass.h"
#include "SectionRow.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {
const QString kStartColour = QStringLiteral("80,153,2,255");
// The skin chooser's third tile.
const QString kPink = QStringLiteral("255,127,167,255");

// Qt's style parser warns about a colour it reads only in part; a program
// log that took warnings would get a line for each style sheet.
int g_colourWarnings = 0;
QtMessageHandler g_previousHandler = nullptr;

void countColourWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("parseColorValue")))
        ++g_colourWarnings;
    g_previousHandler(type, context, message);
}

QString barSheet(const QString& colour)
{
    return QStringLiteral("border-image: none;background-color: rgba(%1);").arg(colour);
}

// The labels under `page` that stand as accent bars in `colour`; a label
// still drawn from the title picture counts as a bar no page coloured.
QList<QLabel*> barsIn(QWidget* page, const QString& colour, int* uncoloured)
{
    QList<QLabel*> bars;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (label->styleSheet().contains(QLatin1String("HomePage/title.png")))
            ++*uncoloured;
        else if (label->styleSheet() == barSheet(colour))
            bars.append(label);
    }
    return bars;
}
}

class TstPageSkins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void skinReachesEveryPageAtOnce();
};

void TstPageSkins::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstPageSkins::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PageFactory::reset();
    TestStore::shared()->closeDB();
}

void TstPageSkins::skinReachesEveryPageAtOnce()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig() + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    ExamPagesFixture::installStudyPages();
    QVERIFY(SampleBank::installInto(folder.path()));
    auto window = std::make_unique<MainWidget>(*TestStore::shared());
    QCOMPARE(window->startUp(), 0);
    QCOMPARE(window->skinColor(), kStartColour);
    g_colourWarnings = 0;
    g_previousHandler = qInstallMessageHandler(countColourWarnings);
    auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });

    // Every page once, so that each exists and has had its colour; then the
    // practice page of a section in view, the others hidden.
    for (int index = 1; index <= 12; ++index)
        window->receiveButtonSlot(index);
    window->receiveButtonSlot(0);
    SectionRow section;
    section.cateId = 111;
    window->receiveSingleQuestionModelFrom(section, 2, QStringLiteral("第一章 细胞的基本功能"));
    QVERIFY(window->practicePage() && window->practicePage()->isVisible());

    // The pages whose forms have bars, and how many.
    const QMap<QString, int> expected{{QStringLiteral("HomePageWidget"), 3},
                                      {QStringLiteral("ExamQuestionsWidget"), 2},
                                      {QStringLiteral("SimulatedExaminatinWidget"), 2},
                                      {QStringLiteral("LearnReportWidget"), 2},
                                      {QStringLiteral("ExamOutlineWidget"), 2},
                                      {QStringLiteral("SingleQuestionModelFrom"), 1}};
    QList<QWidget*> pages{window->practicePage()};
    for (int index = 0; index <= 12; ++index) {
        QVERIFY2(window->page(index), qPrintable(QStringLiteral("page %1").arg(index)));
        pages.append(window->page(index));
    }
    QHash<QWidget*, QList<QLabel*>> bars;
    for (QWidget* page : pages) {
        const QString name = QString::fromLatin1(page->metaObject()->className());
        int uncoloured = 0;
        bars.insert(page, barsIn(page, kStartColour, &uncoloured));
        QVERIFY2(uncoloured == 0, qPrintable(name));
        QVERIFY2(bars.value(page).size() == expected.value(name), qPrintable(name));
    }

    window->findChild<QPushButton*>(QStringLiteral("pushButton_skin"))->click();
    auto* chooser = window->findChild<SkinDialog*>();
    QVERIFY(chooser);
    chooser->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click();
    QCOMPARE(window->skinColor(), kPink);

    for (QWidget* page : pages) {
        for (QLabel* bar : bars.value(page))
            QVERIFY2(bar->styleSheet() == barSheet(kPink), page->metaObject()->className());
        // Polishing reads every sheet under the page.
        page->ensurePolished();
    }
    window->ensurePolished();
    QCOMPARE(g_colourWarnings, 0);
}

QTEST_MAIN(TstPageSkins)
#include "tst_pageskins.moc"
