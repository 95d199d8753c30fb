#pragma once

#include "ReviewListWidget.h"

class SqliteClass;
class QAction;
class QLabel;
class QPushButton;

namespace Ui {
class CollectionWidget;
}

// The favourites page: questions marked as favourite, oldest answer first.
// The shown question can be added to the review schedule by hand
// ("加入复习", a button under the list and the list's context menu).
class CollectionWidget : public ReviewListWidget
{
    Q_OBJECT
public:
    explicit CollectionWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~CollectionWidget() override;

    // The list's colours, and the button's.
    void setSkinColor(const QString& colour);

public slots:
    void receiveMarkQuestion(int index, MainQuestion* group);
    void receiveThreadMarkQuestion(int result);
    void addShownToReview();

private:
    Ui::CollectionWidget* ui;
    QPushButton* m_addToReview;
    QLabel* m_reviewMessage;
    QAction* m_reviewAction;
    QString m_skinColor = QStringLiteral("80,153,2,255");
};
