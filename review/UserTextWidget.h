#pragma once

#include "ReviewListWidget.h"

class SqliteClass;

namespace Ui {
class UserTextWidget;
}

// The notes page: questions that carry a note of the user's.
class UserTextWidget : public ReviewListWidget
{
    Q_OBJECT
public:
    explicit UserTextWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~UserTextWidget() override;

public slots:
    void receiveNoteQuestion(int index, MainQuestion* group);
    void receiveThreadNoteQuestion(int result);

private:
    Ui::UserTextWidget* ui;
};
