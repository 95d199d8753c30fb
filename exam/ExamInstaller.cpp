#include "ExamInstaller.h"

#include "ExamRoomOpener.h"
#include "NewTalkExamForm.h"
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

NewTalkExamForm* room(QWidget* window)
{
    return static_cast<NewTalkExamForm*>(window);
}

} // namespace

void ExamInstaller::install()
{
    ExamRoomOpener::Window window;
    window.create = [] { return new NewTalkExamForm(nullptr); };
    window.setSkinColor = [](QWidget* made, const QString& colour) { room(made)->setSkinColor(colour); };
    window.startTalkExam = [](QWidget* made, int kind) { room(made)->startTalkExam(kind); };
    window.startMockExam = [](QWidget* made, const QList<PaperPart*>& rows) { room(made)->startMockExam(rows); };
    window.startPredictedPaper = [](QWidget* made, int cateId, int mode) {
        room(made)->startPredictedPaper(cateId, mode);
    };
    ExamRoomOpener::setWindow(window);

    PageFactory::setPage(5, pageOf<SimulatedExaminatinWidget>());
    PageFactory::setPage(6, pageOf<TalkWidget>());

    PageFactory::Page papers = pageOf<YaTiWidget>();
    papers.refresh = [](QWidget* page) { static_cast<YaTiWidget*>(page)->showPapers(); };
    PageFactory::setPage(11, papers);
}
