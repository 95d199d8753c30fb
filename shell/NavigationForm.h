#pragma once

#include "SidebarClickGuard.h"

#include <QList>
#include <QString>
#include <QWidget>

class MoveFunctionsForm;
class PushButton;
class QScrollArea;
class QTimeLine;
class SqliteClass;

namespace Ui {
class NavigationForm;
}

// The main window's sliding sidebar: twelve page buttons (ids 0 to 11), the
// more-functions button and the hover handle. It slides in 300 ms between
// x = -200 (only its right-most 20 pixels inside the window) and x = -2,
// reporting every frame so that the window can resize its page area in step.
// Its more-functions popup is handed the window's store.
class NavigationForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int OpenX = -2;
    static constexpr int ClosedX = -200;

    explicit NavigationForm(SqliteClass& store, QWidget* parent = nullptr);
    ~NavigationForm() override;

    void updateSlideDistance();
    void setSkinImage(const QString& folder, const QString& name);
    void setSkinColor(const QString& colour);
    void expand();
    void collapse();
    void clickHomeButton();
    void clickExamQuestionsButton();
    void closeMoveFunctions();
    // The more-functions popup, opened with the focus on its first entry.
    void openMoveFunctions();
    // A page the window does not have is not offered: its button (ids 0 to
    // 11) or the popup's exam guide (12) is hidden.
    void setPageOffered(int id, bool offered);
    bool isExpanded() const;
    void setExpanded(bool expanded);

    int currentId() const;
    bool isAnimating() const;
    bool isHoverArmed() const;
    int slideDistance() const;
    MoveFunctionsForm* moveFunctions() const;

signals:
    void sendClickedButtonId(int id);
    void sendHoverIn(int x, int frame);
    void sendHoverOut(int x, int frame);

public slots:
    void receiveButtonSlot();
    void SLOTTimerHoverIn(int frame);
    void SLOTTimerHoverOut(int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void on_pushButton_hover_clicked();
    void on_pushButton_movefuntions_clicked();

private:
    void initButtons();
    void placeInScrollArea();
    void createTimeLines();
    QString handleStyleSheet(const QString& suffix) const;
    void openFromHandle(const QPoint& global);
    bool filterEntryEvent(QWidget* entry, QEvent* event);
    void followFocus(QWidget* now);
    void focusedByKeys(QWidget* entry);

    Ui::NavigationForm* ui;
    int m_currentId = -1;
    QList<PushButton*> m_buttons;
    QTimeLine* m_openLine = nullptr;
    QTimeLine* m_closeLine = nullptr;
    SqliteClass& m_store;
    MoveFunctionsForm* m_moveFunctions = nullptr;
    int m_slideDistance = 200;
    int m_frameCount = 3;
    bool m_expanded = false;
    QString m_skinFolder;
    QString m_skinName;
    bool m_hoverArmed = true;
    bool m_examOutlineOffered = true;
    bool m_animating = false;
    QString m_formHandleStyle;
    SidebarClickGuard m_clickGuard;
    QScrollArea* m_scroll = nullptr;
    bool m_openedByFocus = false;
};
