/*
 * Registers callbacks through which code holding only a QWidget pointer can create and drive the
 * exam windows and pages. Each record pairs a create lambda with lambdas that cast the widget back
 * to its concrete class, unchecked, so they must be given only a widget from that same record's
 * create. The store is captured by reference and used whenever create runs, which can be after
 * install() has returned.
 */
#include "ExamInstaller.h"

#include "ExamRoomOpener.h"
#include "NewTalkExamForm.h"
#include "PageFactory.h"
#include "SimulatedExaminatinWidget.h"
#include "TalkWidget.h"
#include "YaTiWidget.h"

namespace {

template <typename PageClass>
PageFactory::Page pageOf(SqliteClass& store)
{
    PageFactory::Page page;
    page.create = [&store] { return new PageClass(store, nullptr); };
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

void ExamInstaller::install(SqliteClass& store)
{
    ExamRoomOpener::Window window;
    window.create = [&store] { return new NewTalkExamForm(store, nullptr); };
    window.setSkinColor = [](QWidget* made, const QString& colour) { room(made)->setSkinColor(colour); };
    window.startTalkExam = [](QWidget* made, int kind) { room(made)->startTalkExam(kind); };
    window.startMockExam = [](QWidget* made, const QList<PaperPart*>& rows) { room(made)->startMockExam(rows); };
    window.startPredictedPaper = [](QWidget* made, int cateId, int mode) {
        room(made)->startPredictedPaper(cateId, mode);
    };
    ExamRoomOpener::setWindow(window);

    PageFactory::setPage(5, pageOf<SimulatedExaminatinWidget>(store));
    PageFactory::setPage(6, pageOf<TalkWidget>(store));

    // Held in a local first because this page also needs a refresh callback, which pages 5 and 6
    // leave unset.
    PageFactory::Page papers = pageOf<YaTiWidget>(store);
    papers.refresh = [](QWidget* page) { static_cast<YaTiWidget*>(page)->showPapers(); };
    PageFactory::setPage(11, papers);
}
