/*
 * Fills two sets of callbacks, one for the chapter browser and one for chapter practice, and hands
 * them to PageFactory, which then works with plain QWidget pointers. Each create function makes a
 * new widget per call. Those lambdas hold the store by reference, so it must outlive every later
 * call to them.
 */
#include "PracticeInstaller.h"

#include "ExamQuestionsWidget.h"
#include "PageFactory.h"
#include "QuestionsForm.h"
#include "SingleQuestionModelFrom.h"

namespace {
// The cast is unchecked: passing a page that is not an ExamQuestionsWidget is undefined behaviour.
ExamQuestionsWidget* browser(QWidget* page)
{
    return static_cast<ExamQuestionsWidget*>(page);
}
}

void PracticeInstaller::install(SqliteClass& store)
{
    PageFactory::Page chapters;
    chapters.create = [&store] { return new ExamQuestionsWidget(store, nullptr); };
    chapters.setSkinColor = [](QWidget* page, const QString& colour) { browser(page)->setSkinColor(colour); };
    chapters.refresh = [](QWidget* page) { browser(page)->showCurrentChapter(); };
    PageFactory::setPage(1, chapters);

    PageFactory::Practice practice;
    practice.createPage = [&store] { return new SingleQuestionModelFrom(store, nullptr); };
    practice.setPageSkinColor = [](QWidget* page, const QString& colour) {
        static_cast<SingleQuestionModelFrom*>(page)->setSkinColor(colour);
    };
    practice.setChapterData = [](QWidget* page, const SectionRow& section, int mode, const QString& chapter) {
        static_cast<SingleQuestionModelFrom*>(page)->setChapterData(section, mode, chapter);
    };
    practice.startReview = [](QWidget* page) { static_cast<SingleQuestionModelFrom*>(page)->startReview(); };
    // This callback and openRow expect the chapter browser, while the ones above cast the same
    // QWidget type to the practice page.
    practice.currentRow = [](QWidget* page) { return browser(page)->currentRow(); };
    practice.openRow = [](QWidget* page, int row) { browser(page)->receiveSingle(row); };
    practice.createDialog = [&store] { return new QuestionsForm(store, nullptr); };
    practice.setDialogSkinColor = [](QWidget* dialog, const QString& colour) {
        static_cast<QuestionsForm*>(dialog)->setSkinColor(colour);
    };
    practice.loadChapterQuestions = [](QWidget* dialog, const SectionRow& section) {
        static_cast<QuestionsForm*>(dialog)->loadChapterQuestions(section);
    };
    PageFactory::setPractice(practice);
}
