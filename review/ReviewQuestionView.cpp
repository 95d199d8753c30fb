/*
 * Re-reads a question's options from the store, swaps them into the question and hands its group
 * to the view.
 */
#include "ReviewQuestionView.h"

#include "MainQuestion.h"
#include "QuestionOption.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QDebug>

void ReviewQuestionView::showInPractice(SqliteClass& store, ScrollAreaCellForm* view, MainQuestion* group, int index)
{
    if (!view || !group || group->subQuestions.isEmpty())
        return;
    // Only the first sub-question gets fresh options; the view is given the whole group.
    SubQuestion* question = group->subQuestions.first();
    QList<QuestionOption*> options;
    QString error;
    if (store.selectQueOptions(options, question->queId, &error) == -1)
        qDebug() << "[Error:]" << error;
    // The view still shows the old options until it is emptied.
    view->clearQuestions();
    // The question owns its options, so the old ones are freed before the list is replaced.
    qDeleteAll(question->options);
    question->options = options;
    view->addQuestion(group, index, 0);
}
