#pragma once

#include "ReviewListWidget.h"

namespace Ui {
class UserTextWidget;
}

// The notes page: questions that carry a note of the user's.
class UserTextWidget : public ReviewListWidget
{
    Q_OBJECT
public:
    explicit UserTextWidget(QWidget* parent = nullptr);
    ~UserTextWidget() override;

public slots:
    void receiveNoteQuestion(int index, MainQuestion* group);
    void receiveThreadNoteQuestion(int result);

private:
    Ui::UserTextWidget* ui;
};
