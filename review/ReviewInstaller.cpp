#include "ReviewInstaller.h"

#include "ChoiceDialog.h"
#include "CollectionWidget.h"
#include "DiskFull.h"
#include "ErrorQuestionWidget.h"
#include "ExamOutlineWidget.h"
#include "FindQuestionWidget.h"
#include "LearnReportWidget.h"
#include "MyMessageBox.h"
#include "NewKnowWidget.h"
#include "PageFactory.h"
#include "QuickBackQuestions.h"
#include "ReviewBook.h"
#include "SaveFailureNotice.h"
#include "SqliteClass.h"
#include "UserTextWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A question list: coloured, shown, reloaded; emptied at every switch.
template <typename ListPage>
PageFactory::Page listPage(SqliteClass& store)
{
    PageFactory::Page page;
    page.create = [&store] { return new ListPage(store, nullptr); };
    page.setSkinColor = [](QWidget* w, const QString& colour) { static_cast<ListPage*>(w)->setSkinColor(colour); };
    page.refresh = [](QWidget* w) { static_cast<ListPage*>(w)->reloadQuestions(); };
    page.clear = [](QWidget* w) { static_cast<ListPage*>(w)->clearQuestions(); };
    return page;
}

// Shown whole, with the names as a user finds them in the folder: a long
// path may break after any "/".
QString shownPath(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

// What came of the user's choice, in a box of its own: the review either
// starts afresh or stays off, and the user is told which.
void tellOutcome(const QString& title, const QString& message)
{
    auto* box = new MyMessageBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTitle(title);
    box->setWindowTitle(title);
    box->setMessage(message);
    box->show();
}

// A failure's reason in the user's words where there are such: a full
// disk by the system's number or the engine's reason.
QString failureWords(const SystemError& why)
{
    return DiskFull::in(why) || DiskFull::in(why.words()) ? DiskFull::words() : why.words();
}

// A write that failed on a sound schedule: told, in the notice that tells
// the answers' failures, and nothing is moved.
void tellNotWritten(const QString& file, const QString& why)
{
    SaveFailureNotice::showMessage(
        DiskFull::in(why)
            ? QStringLiteral("复习计划没有保存：%1。复习计划“%2”完好，释放磁盘空间后会继续记录。")
                  .arg(DiskFull::words(), shownPath(file))
            : QStringLiteral("复习计划没有保存（%1）。复习计划“%2”没有改动，问题排除后会继续记录。")
                  .arg(why.left(200), shownPath(file)));
}

// Asks once whether to start a new plan in place of one that cannot be
// used; without an answer the review simply stays off.
void offerNewPlan(ReviewBook& book, const QString& file)
{
    const QString kept = ReviewBook::keptName(file);
    auto* choice = new ChoiceDialog(nullptr);
    choice->setAttribute(Qt::WA_DeleteOnClose);
    choice->setTitle(QStringLiteral("提示"));
    choice->setMessage(QStringLiteral("复习计划“%1”无法读取，今日复习暂停，答题也不会排入复习。\n"
                                      "要开始一个新的复习计划吗？原文件将保留为“%2”。")
                           .arg(shownPath(file), QFileInfo(kept.isEmpty() ? file : kept).fileName()));
    QObject::connect(choice, &ChoiceDialog::sendOk, [&book, file] {
        QString keptAs;
        SystemError why;
        switch (book.startAfresh(file, &keptAs, &why)) {
        case ReviewBook::Fresh::Started:
            tellOutcome(QStringLiteral("提示"),
                        keptAs.isEmpty() ? QStringLiteral("新的复习计划已开始。")
                                         : QStringLiteral("新的复习计划已开始。原文件已保留为“%1”。").arg(shownPath(keptAs)));
            break;
        case ReviewBook::Fresh::Readable:
            tellOutcome(QStringLiteral("提示"),
                        QStringLiteral("复习计划“%1”现在可以正常读取，已继续使用，没有移开。").arg(shownPath(file)));
            break;
        case ReviewBook::Fresh::NotMoved:
            tellOutcome(QStringLiteral("无法开始新的复习计划"),
                        QStringLiteral("复习计划“%1”无法移开（%2），今日复习仍然暂停。请检查该文件夹是否可以写入，"
                                       "然后重新启动程序。")
                            .arg(shownPath(file), failureWords(why)));
            break;
        case ReviewBook::Fresh::NotMade:
            tellOutcome(QStringLiteral("无法开始新的复习计划"),
                        QStringLiteral("原文件已保留为“%1”，但新的复习计划无法建立（%2），今日复习仍然暂停。"
                                       "问题排除后，新的复习计划会自动建立。")
                            .arg(shownPath(keptAs), failureWords(why)));
            break;
        }
    });
    choice->show();
}

} // namespace

void ReviewInstaller::install(SqliteClass& store)
{
    // The schedule may be met on a worker: the question goes to the window's thread.
    ReviewBook& book = store.reviewBook();
    book.setProblemHandler([&book](const QString& file, const QString& why, ReviewBook::Problem problem) {
        QMetaObject::invokeMethod(
            qApp,
            [&book, file, why, problem] {
                if (problem == ReviewBook::Problem::Unreadable)
                    offerNewPlan(book, file);
                else
                    tellNotWritten(file, why);
            },
            Qt::QueuedConnection);
    });

    PageFactory::setPage(2, listPage<ErrorQuestionWidget>(store));
    PageFactory::setPage(3, listPage<CollectionWidget>(store));
    PageFactory::setPage(4, listPage<UserTextWidget>(store));

    PageFactory::Page search;
    search.create = [&store] { return new FindQuestionWidget(store, nullptr); };
    search.setSkinColor = [](QWidget* w, const QString& colour) {
        static_cast<FindQuestionWidget*>(w)->setSkinColor(colour);
    };
    search.clear = [](QWidget* w) { static_cast<FindQuestionWidget*>(w)->clearResults(); };
    PageFactory::setPage(7, search);

    PageFactory::setPage(8, listPage<NewKnowWidget>(store));

    PageFactory::Page quick;
    quick.create = [&store] { return new QuickBackQuestions(store, nullptr); };
    quick.setSkinColor = [](QWidget* w, const QString& colour) {
        static_cast<QuickBackQuestions*>(w)->setSkinColor(colour);
    };
    PageFactory::setPage(9, quick);

    PageFactory::Page reports;
    reports.create = [&store] { return new LearnReportWidget(store, nullptr); };
    reports.setSkinColor = [](QWidget* page, const QString& colour) {
        static_cast<LearnReportWidget*>(page)->setSkinColor(colour);
    };
    reports.refresh = [](QWidget* page) { static_cast<LearnReportWidget*>(page)->showTalkRecords(); };
    PageFactory::setPage(10, reports);

    PageFactory::Page outline;
    outline.create = [&store] { return new ExamOutlineWidget(store, nullptr); };
    outline.setSkinColor = [](QWidget* page, const QString& colour) {
        static_cast<ExamOutlineWidget*>(page)->setSkinColor(colour);
    };
    outline.refresh = [](QWidget* page) { static_cast<ExamOutlineWidget*>(page)->loadOutline(); };
    PageFactory::setPage(12, outline);
}
