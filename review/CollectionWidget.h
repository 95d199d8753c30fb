#pragma once

#include "ReviewListWidget.h"

namespace Ui {
class CollectionWidget;
}

// The favourites page: questions marked as favourite, oldest answer first.
class CollectionWidget : public ReviewListWidget
{
    Q_OBJECT
public:
    explicit CollectionWidget(QWidget* parent = nullptr);
    ~CollectionWidget() override;

public slots:
    void receiveMarkQuestion(int index, MainQuestion* group);
    void receiveThreadMarkQuestion(int result);

private:
    Ui::CollectionWidget* ui;
};
