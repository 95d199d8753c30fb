#include "ExamInstaller.h"

#include "PageFactory.h"
#include "SimulatedExaminatinWidget.h"
#include "TalkWidget.h"
#include "YaTiWidget.h"

namespace {

template <typename PageClass>
PageFactory::Page pageOf()
{
    PageFactory::Page page;
    page.create = [] { return new PageClass(nullptr); };
    page.setSkinColor = [](QWidget* made, const QString& colour) {
        static_cast<PageClass*>(made)->setSkinColor(colour);
    };
    return page;
}

} // namespace

void ExamInstaller::install()
{
    PageFactory::setPage(5, pageOf<SimulatedExaminatinWidget>());
    PageFactory::setPage(6, pageOf<TalkWidget>());

    PageFactory::Page papers = pageOf<YaTiWidget>();
    papers.refresh = [](QWidget* page) { static_cast<YaTiWidget*>(page)->showPapers(); };
    PageFactory::setPage(11, papers);
}
