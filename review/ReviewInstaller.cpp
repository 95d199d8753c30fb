#include "ReviewInstaller.h"

#include "CollectionWidget.h"
#include "ErrorQuestionWidget.h"
#include "ExamOutlineWidget.h"
#include "FindQuestionWidget.h"
#include "LearnReportWidget.h"
#include "NewKnowWidget.h"
#include "PageFactory.h"
#include "QuickBackQuestions.h"
#include "UserTextWidget.h"

namespace {

// A question list: coloured, shown, reloaded; emptied at every switch.
template <typename ListPage>
PageFactory::Page listPage()
{
    PageFactory::Page page;
    page.create = [] { return new ListPage(nullptr); };
    page.setSkinColor = [](QWidget* w, const QString& colour) { static_cast<ListPage*>(w)->setSkinColor(colour); };
    page.refresh = [](QWidget* w) { static_cast<ListPage*>(w)->reloadQuestions(); };
    page.clear = [](QWidget* w) { static_cast<ListPage*>(w)->clearQuestions(); };
    return page;
}

} // namespace

void ReviewInstaller::install()
{
    PageFactory::setPage(2, listPage<ErrorQuestionWidget>());
    PageFactory::setPage(3, listPage<CollectionWidget>());
    PageFactory::setPage(4, listPage<UserTextWidget>());

    PageFactory::Page search;
    search.create = [] { return new FindQuestionWidget(nullptr); };
    search.setSkinColor = [](QWidget* w, const QString& colour) {
        static_cast<FindQuestionWidget*>(w)->setSkinColor(colour);
    };
    search.clear = [](QWidget* w) { static_cast<FindQuestionWidget*>(w)->clearResults(); };
    PageFactory::setPage(7, search);

    PageFactory::setPage(8, listPage<NewKnowWidget>());

    PageFactory::Page quick;
    quick.create = [] { return new QuickBackQuestions(nullptr); };
    quick.setSkinColor = [](QWidget* w, const QString& colour) {
        static_cast<QuickBackQuestions*>(w)->setSkinColor(colour);
    };
    PageFactory::setPage(9, quick);

    PageFactory::Page reports;
    reports.create = [] { return new LearnReportWidget(nullptr); };
    reports.setSkinColor = [](QWidget* page, const QString& colour) {
        static_cast<LearnReportWidget*>(page)->setSkinColor(colour);
    };
    reports.refresh = [](QWidget* page) { static_cast<LearnReportWidget*>(page)->showTalkRecords(); };
    PageFactory::setPage(10, reports);

    PageFactory::Page outline;
    outline.create = [] { return new ExamOutlineWidget(nullptr); };
    outline.setSkinColor = [](QWidget* page, const QString& colour) {
        static_cast<ExamOutlineWidget*>(page)->setSkinColor(colour);
    };
    outline.refresh = [](QWidget* page) { static_cast<ExamOutlineWidget*>(page)->loadOutline(); };
    PageFactory::setPage(12, outline);
}
