/*
 * Frees the options a question owns when it is destroyed.
 */
#include "SubQuestion.h"

#include "QuestionOption.h"

SubQuestion::SubQuestion()
    : prompt(QLatin1String(""))
{
}

SubQuestion::~SubQuestion()
{
    qDeleteAll(options);
    options.clear();
}
