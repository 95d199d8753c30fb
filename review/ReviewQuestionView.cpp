#include "ReviewQuestionView.h"

#include "MainQuestion.h"
#include "QuestionOption.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QDebug>

void ReviewQuestionView::showInPractice(ScrollAreaCellForm* view, MainQuestion* group, int index)
{
    if (!view || !group || group->subQuestions.isEmpty())
        return;
    SubQuestion* question = group->subQuestions.first();
    SqliteClass* store = SqliteClass::getInstance();
    QList<QuestionOption*> options;
    if (store->selectQueOptions(options, question->queId) == -1)
        qDebug() << store->getErrorText();
    // The view still shows the old options until it is emptied.
    view->clearQuestions();
    qDeleteAll(question->options);
    question->options = options;
    view->addQuestion(group, index, 0);
}
