/*
 * Declares a list page with its own form and two slots through which the worker delivers rows and
 * a result.
 */
#pragma once

#include "ReviewListWidget.h"

class SqliteClass;

namespace Ui {
class ErrorQuestionWidget;
}

// The wrong-question page: questions whose last answer was wrong.
class ErrorQuestionWidget : public ReviewListWidget
{
    Q_OBJECT
public:
    explicit ErrorQuestionWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~ErrorQuestionWidget() override;

public slots:
    void receiveErrorQuestion(int index, MainQuestion* group);
    void receiveThreadErrorQuestion(int result);

private:
    // Created in the constructor and deleted in the destructor.
    Ui::ErrorQuestionWidget* ui;
};
