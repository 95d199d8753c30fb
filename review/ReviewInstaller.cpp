#include "ReviewInstaller.h"

#include "ExamOutlineWidget.h"
#include "LearnReportWidget.h"
#include "PageFactory.h"

void ReviewInstaller::install()
{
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
