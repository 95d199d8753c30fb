/*
 * Runs a panel that slides over the left edge of its parent: button clicks become page ids, and
 * one button opens a popup of further entries. Pointer and focus events of the buttons arrive in
 * eventFilter, which opens the panel, swallows a press or lets it through. expand and collapse
 * flip m_expanded when a slide starts, while m_animating stays true until its last frame.
 * m_hoverArmed decides whether the handle reacts to the pointer, and m_openedByFocus whether the
 * panel closes again once the keyboard focus leaves it.
 */
#include "NavigationForm.h"

#include "MoveFunctionsForm.h"
#include "PushButton.h"
#include "SkinColor.h"
#include "ui_NavigationForm.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimeLine>

namespace {
const int kSlideMs = 300;
const int kHandleWidth = 20;
}

NavigationForm::NavigationForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::NavigationForm)
    , m_store(store)
{
    // The hint alone: the sidebar stays a child of the main window. Before
    // the form, so that its style sheets are polished once.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    ui->setupUi(this);
    ui->widget_user->setAttribute(Qt::WA_TranslucentBackground);
    ui->pushButton_username->hide();
    ui->pushButton_many->hide();
    ui->pushButton_login->hide();
    ui->pushButton_hover->installEventFilter(this);
    // Kept before a skin replaces it; handleStyleSheet returns to it when no picture skin is set.
    m_formHandleStyle = ui->pushButton_hover->styleSheet();
    // Needs the width set by setupUi: a form 220 pixels wide gives 220 - 20 = 200.
    m_slideDistance = width() - kHandleWidth;
    initButtons();
    placeInScrollArea();
    // The sidebar is painted in the skin's colour: a white focus frame.
    setProperty("focusRingColour", QColor(Qt::white));
    // Tabbing into the closed sidebar opens it, and leaving it closes it
    // again when the focus was what opened it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

void NavigationForm::followFocus(QWidget* now)
{
    // A null widget (no focus in the program) or one in another window, such as the popup, leaves
    // the sidebar open.
    if (m_openedByFocus && now && !isAncestorOf(now) && now->window() == window()) {
        m_openedByFocus = false;
        collapse();
    }
}

void NavigationForm::focusedByKeys(QWidget* entry)
{
    // The flag is set only when the focus did the opening, so a sidebar opened with the mouse
    // stays open when the focus moves on.
    if (!m_expanded) {
        expand();
        m_openedByFocus = true;
    }
    if (m_scroll && m_scroll->widget()->isAncestorOf(entry))
        m_scroll->ensureWidgetVisible(entry, 0, 4);
}

void NavigationForm::placeInScrollArea()
{
    // In a low window the entries scroll: "更多功能" at the bottom stays
    // reachable.
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("scrollArea_left"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The entries take the focus, the area around them not.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    // Read while the panel still stands in the layout; the scroll area takes over its width limit.
    scroll->setFixedWidth(ui->widget_left->maximumWidth());
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background: transparent;}"));
    // replaceWidget hands back the layout item of the replaced panel, which the caller owns; the
    // panel itself lives on and moves into the scroll area next.
    delete ui->horizontalLayout->replaceWidget(ui->widget_left, scroll);
    scroll->setWidget(ui->widget_left);
    scroll->viewport()->setAutoFillBackground(false);
}

NavigationForm::~NavigationForm()
{
    // The timelines and the popup are created without a parent, so Qt's child cleanup does not
    // reach them.
    delete m_openLine;
    delete m_closeLine;
    delete m_moveFunctions;
    delete ui;
}

void NavigationForm::initButtons()
{
    struct Entry
    {
        PushButton* button;
        const char* prefix;
    };
    // In id order, so that the list index is the id; "押题板" stands third
    // in the panel but carries id 11.
    const Entry entries[] = {
        {ui->pushButton_HomePage, "shouye"},
        {ui->pushButton_ExamQuestions, "kaoshitiku"},
        {ui->pushButton_ErrorQuestion, "cuotichongzuo"},
        {ui->pushButton_Collection, "wodeshoucang"},
        {ui->pushButton_UserText, "xuexibiji"},
        {ui->pushButton_SimulatedExamination, "monikaochang"},
        {ui->pushButton_Talk, "renjiduihua"},
        {ui->pushButton_FindQuestion, "shitichazhao"},
        {ui->pushButton_wenguzhixin, "wenguzhixin"},
        {ui->pushButton_kuaisubeiti, "kuaisubeiti"},
        {ui->pushButton_xuexibaogao, "xuexibaogao"},
        {ui->pushButton_yati, "yatiban"},
    };
    int id = 0;
    // setId and the append must advance together: receiveButtonSlot and setPageOffered use the id
    // as an index into m_buttons.
    for (const Entry& entry : entries) {
        entry.button->setImagePath(QStringLiteral(":/HomePage/images/HomePage/") + QLatin1String(entry.prefix));
        entry.button->setId(id++);
        // Reached by Tab, never taken by a click.
        entry.button->setFocusPolicy(Qt::TabFocus);
        connect(entry.button, SIGNAL(clicked(bool)), this, SLOT(receiveButtonSlot()));
        entry.button->installEventFilter(this);
        m_buttons.append(entry.button);
    }
    ui->pushButton_movefuntions->setFocusPolicy(Qt::TabFocus);
    // Enter or Space on it opens and closes the sidebar as a click does.
    ui->pushButton_hover->setFocusPolicy(Qt::TabFocus);
    ui->pushButton_movefuntions->installEventFilter(this);
}

void NavigationForm::updateSlideDistance()
{
    // To be called after a change of width, or the slide steps keep the old distance.
    m_slideDistance = width() - kHandleWidth;
}

void NavigationForm::receiveButtonSlot()
{
    // Relies on sender(), so it works only when a button's signal calls it; a direct call returns
    // without effect.
    PushButton* button = qobject_cast<PushButton*>(sender());
    if (!button)
        return;
    const int id = button->id();
    // Initially m_currentId is -1 and there is no entry to reset. A second click on the current
    // entry skips the reset but still emits its id.
    if (id != m_currentId && m_currentId >= 0 && m_currentId < m_buttons.size())
        m_buttons.at(m_currentId)->setState(0);
    button->setState(2);
    m_currentId = id;
    emit sendClickedButtonId(id);
}

void NavigationForm::createTimeLines()
{
    // Three frames in 300 ms, about 100 ms apart. Deleting the old timelines also ends a slide
    // still under way, so two never move the sidebar at once after expand.
    m_frameCount = 3;
    delete m_openLine;
    delete m_closeLine;
    m_openLine = new QTimeLine(kSlideMs);
    m_openLine->setEasingCurve(QEasingCurve::Linear);
    m_openLine->setFrameRange(0, m_frameCount);
    connect(m_openLine, SIGNAL(frameChanged(int)), this, SLOT(SLOTTimerHoverIn(int)));
    m_closeLine = new QTimeLine(kSlideMs);
    m_closeLine->setEasingCurve(QEasingCurve::Linear);
    m_closeLine->setFrameRange(0, m_frameCount);
    connect(m_closeLine, SIGNAL(frameChanged(int)), this, SLOT(SLOTTimerHoverOut(int)));
}

void NavigationForm::SLOTTimerHoverIn(int frame)
{
    int x = this->x();
    // The last frame sets the exact end position, which absorbs the rounding of the integer steps.
    // With a distance of 200 the step is 66: from -200 to -134, to -68, then to -2.
    if (frame == m_frameCount) {
        m_animating = false;
        x = OpenX;
    } else {
        x += m_slideDistance / m_frameCount;
    }
    move(x, 0);
    emit sendHoverIn(x, frame);
}

void NavigationForm::SLOTTimerHoverOut(int frame)
{
    int x = this->x();
    // Mirrors the opening: from -2 to -68, to -134, then exactly to -200.
    if (frame == m_frameCount) {
        m_animating = false;
        x = ClosedX;
    } else {
        x -= m_slideDistance / m_frameCount;
    }
    move(x, 0);
    emit sendHoverOut(x, frame);
}

QString NavigationForm::handleStyleSheet(const QString& suffix) const
{
    // A colour skin has no handle pictures of its own: the form's arrow,
    // turned back while the sidebar is open.
    if (m_skinName.isEmpty()) {
        // The suffix names the state: "_in.png" stands for the open sidebar, and another suffix
        // gives the closed look.
        if (suffix != QLatin1String("_in.png"))
            return m_formHandleStyle;
        return QStringLiteral(
            "QPushButton{border-image: url(:/MenuIcon/images/MenuIcon/shouqixiangzuo.png);}"
            "QPushButton:hover{border-image: url(:/MenuIcon/images/MenuIcon/shouqixiangzuohover.png);}");
    }
    return QStringLiteral("QPushButton{border-image: url(%1); }")
        .arg(QStringLiteral("%1%2%3").arg(m_skinFolder, m_skinName, suffix));
}

void NavigationForm::expand()
{
    // Disarmed even when already open, so that the handle passing under the pointer does not count
    // as a request to open.
    m_hoverArmed = false;
    if (m_expanded)
        return;
    createTimeLines();
    m_expanded = true;
    ui->pushButton_hover->setStyleSheet(handleStyleSheet(QStringLiteral("_in.png")));
    m_animating = true;
    m_openLine->start();
}

void NavigationForm::collapse()
{
    // Armed before the early return, so the handle reacts to the pointer again even if the sidebar
    // was closed already.
    m_hoverArmed = true;
    if (!m_expanded)
        return;
    ui->pushButton_hover->setStyleSheet(handleStyleSheet(QStringLiteral("_out.png")));
    m_expanded = false;
    m_animating = true;
    // setExpanded() can mark the sidebar open without a slide ever having
    // made the timelines.
    if (!m_closeLine)
        createTimeLines();
    m_closeLine->start();
}

void NavigationForm::clickHomeButton()
{
    // A real click, because receiveButtonSlot needs a sender. It creates no mouse event, so the
    // click guard in the event filter cannot swallow it.
    m_buttons.at(0)->click();
}

void NavigationForm::clickExamQuestionsButton()
{
    m_buttons.at(1)->click();
}

void NavigationForm::closeMoveFunctions()
{
    if (m_moveFunctions && !m_moveFunctions->isHidden())
        m_moveFunctions->close();
}

void NavigationForm::setPageOffered(int id, bool offered)
{
    if (id >= 0 && id < m_buttons.size()) {
        m_buttons.at(id)->setVisible(offered);
    } else if (id == MoveFunctionsForm::ExamOutlinePage) {
        // Remembered because the popup is made on its first opening, which may come later;
        // on_pushButton_movefuntions_clicked applies the flag then.
        m_examOutlineOffered = offered;
        if (m_moveFunctions && !offered)
            m_moveFunctions->hideExamOutline();
    }
}

bool NavigationForm::isExpanded() const
{
    return m_expanded;
}

void NavigationForm::setExpanded(bool expanded)
{
    // Changes only the state and the handle's picture: nothing moves and no frame is signalled, so
    // the caller has to place the sidebar.
    m_expanded = expanded;
    ui->pushButton_hover->setStyleSheet(
        handleStyleSheet(m_expanded ? QStringLiteral("_in.png") : QStringLiteral("_out.png")));
}

int NavigationForm::currentId() const
{
    return m_currentId;
}

bool NavigationForm::isAnimating() const
{
    return m_animating;
}

bool NavigationForm::isHoverArmed() const
{
    return m_hoverArmed;
}

int NavigationForm::slideDistance() const
{
    return m_slideDistance;
}

MoveFunctionsForm* NavigationForm::moveFunctions() const
{
    return m_moveFunctions;
}

void NavigationForm::setSkinImage(const QString& folder, const QString& name)
{
    ui->widget_left->setStyleSheet(
        QStringLiteral("border-image: url(%1);").arg(QStringLiteral("%1%2_b.jpg").arg(folder, name)));
    // Both parts must be stored before handleStyleSheet reads them; the panel's picture is folder,
    // name and "_b.jpg", the handle's ends in "_in.png" or "_out.png".
    m_skinFolder = folder;
    m_skinName = name;
    ui->pushButton_hover->setStyleSheet(
        handleStyleSheet(m_expanded ? QStringLiteral("_in.png") : QStringLiteral("_out.png")));
}

void NavigationForm::setSkinColor(const QString& colour)
{
    // Not four integers: the panel keeps its current look.
    if (!SkinColor::isValid(colour))
        return;
    ui->widget_left->setStyleSheet(
        QStringLiteral("border-image: none;background-color:rgba(%1);").arg(colour));
}

void NavigationForm::openFromHandle(const QPoint& global)
{
    if (m_expanded)
        return;
    // The guard learns where the pointer stood before the slide starts, since entries then move
    // under it and presses are checked against the guard.
    m_clickGuard.openedAt(global);
    expand();
}

bool NavigationForm::filterEntryEvent(QWidget* entry, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus gained by other means, such as a click or a window becoming active, does not open
        // the sidebar.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            focusedByKeys(entry);
        return false;
    }
    case QEvent::HoverMove:
        // Hover positions are relative to the entry, which itself moves during a slide; the guard
        // is fed screen positions throughout.
        m_clickGuard.pointerAt(entry->mapToGlobal(static_cast<QHoverEvent*>(event)->pos()));
        return false;
    case QEvent::MouseMove:
        m_clickGuard.pointerAt(static_cast<QMouseEvent*>(event)->globalPos());
        return false;
    case QEvent::MouseButtonPress:
    // Qt delivers the second press of a double click as its own event type, which would otherwise
    // get past the guard.
    case QEvent::MouseButtonDblClick: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        // The closed sidebar's edge beside the handle opens it, as the
        // handle does.
        if (!m_expanded) {
            openFromHandle(global);
            return true;
        }
        // Swallowed: the entry is never pressed, so its release clicks nothing.
        return !m_clickGuard.acceptsPress(global, m_animating);
    }
    default:
        return false;
    }
}

bool NavigationForm::eventFilter(QObject* watched, QEvent* event)
{
    // The handle travels with the sidebar and can slide under a resting pointer, so an enter
    // during a slide is ignored.
    if (watched == ui->pushButton_hover && event->type() == QEvent::Enter && m_hoverArmed
        && !m_animating) {
        const auto* enter = dynamic_cast<QEnterEvent*>(event);
        openFromHandle(enter ? enter->globalPos() : QCursor::pos());
        m_hoverArmed = false;
    } else if (watched != ui->pushButton_hover && watched->isWidgetType()) {
        if (filterEntryEvent(static_cast<QWidget*>(watched), event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationForm::enterEvent(QEvent* event)
{
    ui->pushButton_hover->show();
    QWidget::enterEvent(event);
}

void NavigationForm::leaveEvent(QEvent* event)
{
    ui->pushButton_hover->hide();
    // Once the pointer has left, the next touch of the handle may open the sidebar again.
    m_hoverArmed = true;
    QWidget::leaveEvent(event);
}

void NavigationForm::on_pushButton_hover_clicked()
{
    if (m_expanded)
        collapse();
    else
        openFromHandle(QCursor::pos());
}

void NavigationForm::on_pushButton_movefuntions_clicked()
{
    // Made once and reused, as closing only hides it. The connections are by name, so the parent
    // must have both slots; without a parent the popup's choices go nowhere.
    if (!m_moveFunctions) {
        m_moveFunctions = new MoveFunctionsForm(m_store, nullptr);
        if (!m_examOutlineOffered)
            m_moveFunctions->hideExamOutline();
        if (QWidget* window = parentWidget()) {
            connect(m_moveFunctions, SIGNAL(sendExamOutline(int)), window, SLOT(receiveButtonSlot(int)));
            connect(m_moveFunctions, SIGNAL(sendMoveFunctionOutOutline(int)), window,
                    SLOT(receiveMoveFunctionOutOutline(int)));
        }
    }
    // Beside the button, its bottom on the button's; with pages not offered
    // the button sits higher: the popup does not go above the screen.
    QWidget* button = ui->pushButton_movefuntions;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    // For a button at (0, 560) sized 200 by 40 and a popup 240 high, this is (200, 360). With the
    // button at y = 150 it would be -50, which inside() corrects.
    const QPoint at(p.x() + button->width(), p.y() + button->height() - m_moveFunctions->height());
    m_moveFunctions->move(WindowPlacement::inside(at, m_moveFunctions->size(), WindowPlacement::availableFor(button)));
    m_moveFunctions->show();
    // Opened by keys: the keys go on in the popup.
    if (ui->pushButton_movefuntions->hasFocus())
        m_moveFunctions->takeFocus();
}

void NavigationForm::openMoveFunctions()
{
    // Opened before the focus is set: focusedByKeys then finds it open and leaves m_openedByFocus
    // alone, so the sidebar does not close when the focus moves on.
    if (!m_expanded)
        expand();
    // The focus must be on the button before the slot runs, which checks hasFocus to pass the keys
    // on to the popup.
    ui->pushButton_movefuntions->setFocus(Qt::ShortcutFocusReason);
    on_pushButton_movefuntions_clicked();
}
