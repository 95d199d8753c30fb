/*
 * Shows the calculator window and feeds it from one CalculatorEngine. Mouse and keyboard share a
 * single path: a key press is turned into a button face by faceForKey, the face is looked up in
 * m_buttons and that button is clicked, which runs an engine call and then refresh to copy the
 * engine's state into the labels. The face texts are therefore the link between the key table in
 * the constructor, m_buttons and faceForKey, and must match character for character. The
 * arithmetic stays in the engine; the widgets hold nothing but what refresh last wrote.
 */
#include "Calculator.h"

#include "FramelessDrag.h"
#include "SkinColor.h"
#include "WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The exam room's own blue, used when no valid skin colour is given.
const char* const kRoomBlue = "44,154,213,255";

// The first rule keeps the exam room's blue, which its style sheet gives
// every widget inside it, off the calculator's own parts.
const char* const kBaseStyle =
    "QWidget{background-color: transparent;}"
    "#calculatorPanel{background-color: rgb(245, 248, 250);border: 1px solid rgba(%1);}"
    "#calculatorTitle{background-color: rgba(%1);}"
    "#calculatorTitle QLabel{color: white;font: 75 11pt \"微软雅黑\";background: transparent;}"
    "#calculatorClose{border: none;color: white;font: 14pt \"微软雅黑\";background: transparent;}"
    "#calculatorClose:hover{background-color: rgb(232, 17, 35);}"
    "#calculatorScreen{background-color: white;border: 1px solid rgb(200, 206, 212);}"
    "#calculatorPending{color: rgb(122, 122, 122);font: 10pt \"微软雅黑\";}"
    "#calculatorMemory{color: rgb(122, 122, 122);font: 75 10pt \"微软雅黑\";}"
    "#calculatorDisplay{color: rgb(40, 40, 40);font: 75 20pt \"微软雅黑\";}"
    "QPushButton{background-color: white;border: 1px solid rgb(200, 206, 212);border-radius: 3px;"
    "color: rgb(40, 40, 40);font: 12pt \"微软雅黑\";min-width: 48px;min-height: 36px;}"
    "QPushButton:hover{border-color: rgba(%1);}"
    "QPushButton:pressed{background-color: rgb(225, 232, 238);}"
    "QPushButton[role=\"operation\"]{background-color: rgb(235, 241, 246);}"
    "QPushButton[role=\"memory\"]{font: 10pt \"微软雅黑\";color: rgb(80, 80, 80);}"
    "#calculatorEquals{background-color: rgba(%1);color: white;border: none;font: 75 14pt \"微软雅黑\";}"
    "#calculatorEquals:hover{background-color: rgba(%2);}";

} // namespace

// As a Qt::Tool window with the room as parent, it floats above the room and is destroyed with it.
// The parts are built first, then styled and filled, and the size is fixed last.
Calculator::Calculator(QWidget* room)
    : QWidget(room, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("计算器"));
    // Closing deletes the window, and the engine with its figures and memory goes with it. The
    // QPointer held by openFor's caller then turns null, so the next request builds a new
    // calculator.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window itself takes the focus, while its buttons are NoFocus. A clicked button thus does
    // not keep the keyboard and take Space as a press of its own; keys go on arriving at
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("calculatorPanel"));
    // With this attribute a plain widget paints the background and border that its style-sheet
    // rule gives it.
    panel->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(panel);

    auto* column = new QVBoxLayout(panel);
    // The 1 pixel margins leave the panel's border visible; without them the title bar would cover
    // it at the top and sides.
    column->setContentsMargins(1, 1, 1, 10);
    column->setSpacing(8);

    m_titleBar = new QWidget(panel);
    m_titleBar->setObjectName(QStringLiteral("calculatorTitle"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(32);
    // Only the title bar moves the window.
    FramelessDrag::install(this, [this](const QPoint& pos) { return m_titleBar->rect().contains(m_titleBar->mapFrom(this, pos)); });
    auto* titleRow = new QHBoxLayout(m_titleBar);
    titleRow->setContentsMargins(10, 0, 0, 0);
    titleRow->addWidget(new QLabel(QStringLiteral("计算器"), m_titleBar));
    titleRow->addStretch();
    // Made without addKey on purpose of lookup: its face is the same "×" as the multiply key, and
    // m_buttons holds one button for each face.
    auto* closeButton = new QPushButton(QStringLiteral("×"), m_titleBar);
    closeButton->setObjectName(QStringLiteral("calculatorClose"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setFixedSize(40, 32);
    closeButton->setToolTip(QStringLiteral("关闭 (Ctrl+W)"));
    closeButton->setAccessibleName(QStringLiteral("关闭计算器"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(closeButton);
    column->addWidget(m_titleBar);

    auto* screen = new QWidget(panel);
    screen->setObjectName(QStringLiteral("calculatorScreen"));
    screen->setAttribute(Qt::WA_StyledBackground);
    auto* screenColumn = new QVBoxLayout(screen);
    screenColumn->setContentsMargins(8, 4, 8, 4);
    screenColumn->setSpacing(0);
    auto* topLine = new QHBoxLayout;
    m_memoryMark = new QLabel(screen);
    m_memoryMark->setObjectName(QStringLiteral("calculatorMemory"));
    m_memoryMark->setToolTip(QStringLiteral("存储器中有数"));
    m_pending = new QLabel(screen);
    m_pending->setObjectName(QStringLiteral("calculatorPending"));
    m_pending->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pending->setTextFormat(Qt::PlainText);
    topLine->addWidget(m_memoryMark);
    // The stretch gives the pending text the spare width, so the memory mark stays at the left
    // edge.
    topLine->addWidget(m_pending, 1);
    screenColumn->addLayout(topLine);
    m_display = new QLabel(screen);
    m_display->setObjectName(QStringLiteral("calculatorDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setTextFormat(Qt::PlainText);
    m_display->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_display->setMinimumHeight(40);
    m_display->setAccessibleName(QStringLiteral("计算结果"));
    screenColumn->addWidget(m_display);
    auto* screenRow = new QHBoxLayout;
    screenRow->setContentsMargins(10, 0, 10, 0);
    screenRow->addWidget(screen);
    column->addLayout(screenRow);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 0, 10, 0);
    grid->setSpacing(6);
    // The lambdas capture e by reference, which binds them to m_engine and not to this local name,
    // so they remain valid after the constructor returns and as long as the window lives.
    CalculatorEngine& e = m_engine;
    using Op = CalculatorEngine::Operation;
    // One button of the grid. keyName is just the text shown in the tooltip; the real key binding
    // is in faceForKey, so a changed key has to be changed in both places.
    struct Key
    {
        const char* face;
        const char* keyName;
        // Picks a [role="..."] rule of the style sheet; an empty role leaves the plain button
        // look.
        const char* role;
        std::function<void()> action;
    };
    // The place in this table is the place in the grid: "÷" is the fourth entry of the second row
    // and lands at row 1, column 3. The faces use the typographic "−", not the keyboard's hyphen,
    // and faceForKey returns that same character.
    const QList<QList<Key>> rows = {
        {{"MC", "Ctrl+L", "memory", [&e] { e.memoryClear(); }},
         {"MR", "Ctrl+R", "memory", [&e] { e.memoryRecall(); }},
         {"M+", "Ctrl+P", "memory", [&e] { e.memoryAdd(); }},
         {"M−", "Ctrl+Q", "memory", [&e] { e.memorySubtract(); }},
         {"←", "Backspace", "operation", [&e] { e.backspace(); }}},
        {{"7", "7", "", [&e] { e.digit(7); }},
         {"8", "8", "", [&e] { e.digit(8); }},
         {"9", "9", "", [&e] { e.digit(9); }},
         {"÷", "/", "operation", [&e] { e.operation(Op::Divide); }},
         {"C", "Esc", "operation", [&e] { e.clear(); }}},
        {{"4", "4", "", [&e] { e.digit(4); }},
         {"5", "5", "", [&e] { e.digit(5); }},
         {"6", "6", "", [&e] { e.digit(6); }},
         {"×", "*", "operation", [&e] { e.operation(Op::Multiply); }},
         {"CE", "Delete", "operation", [&e] { e.clearEntry(); }}},
        {{"1", "1", "", [&e] { e.digit(1); }},
         {"2", "2", "", [&e] { e.digit(2); }},
         {"3", "3", "", [&e] { e.digit(3); }},
         {"−", "-", "operation", [&e] { e.operation(Op::Subtract); }},
         {"√", "@", "operation", [&e] { e.squareRoot(); }}},
        {{"±", "F9", "operation", [&e] { e.negate(); }},
         {"0", "0", "", [&e] { e.digit(0); }},
         {".", ".", "", [&e] { e.point(); }},
         {"+", "+", "operation", [&e] { e.operation(Op::Add); }},
         {"%", "%", "operation", [&e] { e.percent(); }}},
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const Key& key = rows.at(r).at(c);
            QPushButton* b = addKey(QString::fromUtf8(key.face), QString::fromUtf8(key.keyName), key.action);
            // Set before setSkinColor applies the sheet, so the role selectors match when the
            // button is first styled. A role changed later would need the button to be polished
            // again.
            if (*key.role)
                b->setProperty("role", QString::fromUtf8(key.role));
            grid->addWidget(b, r, c);
        }
    }
    m_equals = addKey(QStringLiteral("="), QStringLiteral("Enter"), [&e] { e.equals(); });
    m_equals->setObjectName(QStringLiteral("calculatorEquals"));
    // rows.size() is the first row below the table, and "=" spans its five columns. A table with
    // wider rows needs a larger span here.
    grid->addWidget(m_equals, rows.size(), 0, 1, 5);
    column->addLayout(grid);

    // The sheet and the first texts come before the size is fixed, because sizeHint depends on the
    // fonts and minimum button sizes that the sheet sets.
    setSkinColor(QString());
    refresh();
    // Fixing the size also resizes the window at once, so openFor can use its width for placement
    // before it is first shown.
    setFixedSize(sizeHint());
}

Calculator::~Calculator() = default;

Calculator* Calculator::openFor(QPointer<Calculator>& kept, QWidget* room, const QString& skinColour)
{
    // Colour and position are set just at creation. A later request leaves a window the user has
    // moved where it is and does not apply its skinColour.
    if (!kept) {
        kept = new Calculator(room);
        kept->setSkinColor(skinColour);
        // Beside the room's top right corner, inside the screen.
        const QRect available = WindowPlacement::availableFor(room);
        QRect area = room ? room->frameGeometry() : QRect();
        // Without a room the rectangle is invalid, and the place is worked out from the available
        // screen area instead.
        if (!area.isValid())
            area = available;
        // Leaves 300 pixels between the calculator and the room's right edge. With area.right() at
        // 1919, area.top() at 0 and a width of 300, the wished position is 1919 - 300 - 300 = 1319
        // across and 90 down, before it is fitted into the available area.
        kept->move(WindowPlacement::inside(QPoint(area.right() - kept->width() - 300, area.top() + 90), kept->size(),
                                           available));
    }
    kept->show();
    kept->raise();
    kept->activateWindow();
    // Its keys are all the window's own, none a Tab stop: without this the
    // keys reach it as the active window while no object of it holds the
    // focus, and a reader stays on the question and never hears a result.
    kept->setFocus(Qt::ActiveWindowFocusReason);
    return kept;
}

// Rebuilds the whole sheet from kBaseStyle, so it can be called again at any time. The colour goes
// inside rgba(...), which is why it has to be four comma-separated numbers.
void Calculator::setSkinColor(const QString& colour)
{
    const QString used = SkinColor::isValid(colour) ? colour : QString::fromLatin1(kRoomBlue);
    // Both values go into one arg call, which fills %1 wherever it occurs and %2 in a single pass.
    setStyleSheet(QString::fromUtf8(kBaseStyle).arg(used, SkinColor::hover(used)));
}

// Creates a button, owned by the window, and files it under its face. A second button with the
// same face would replace the first in m_buttons, and the keyboard could no longer reach the
// first. The caller places the button in a layout.
QPushButton* Calculator::addKey(const QString& face, const QString& keyName, std::function<void()> action)
{
    auto* b = new QPushButton(face, this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("键盘: %1").arg(keyName));
    // The lambda keeps its own copy of action. refresh follows each action, so the labels do not
    // lag behind the engine.
    connect(b, &QPushButton::clicked, this, [this, action] {
        action();
        refresh();
    });
    m_buttons.insert(face, b);
    return b;
}

// Returns null when no key has this face.
QPushButton* Calculator::button(const QString& face) const
{
    return m_buttons.value(face);
}

QString Calculator::displayText() const
{
    return m_display->text();
}

QString Calculator::pendingText() const
{
    return m_pending->text();
}

// Answers from the label, so it tells what the window shows as of the last refresh.
bool Calculator::memoryShown() const
{
    return !m_memoryMark->text().isEmpty();
}

// The one place where engine state reaches the labels. Code that changes m_engine other than
// through a button must call it afterwards.
void Calculator::refresh()
{
    const QString text = m_engine.display();
    m_display->setText(text);
    // The calculator holds the focus: its description is the result, which
    // a reader speaks as it changes.
    const QString spoken = QStringLiteral("计算结果：%1").arg(text);
    m_display->setAccessibleName(spoken);
    // A key that leaves the result as it was, such as MC, does not set the description again.
    if (accessibleDescription() != spoken)
        setAccessibleDescription(spoken);
    // Long numbers and the messages fit in a smaller face.
    QFont font = m_display->font();
    font.setPointSize(text.size() > 12 ? 14 : 20);
    m_display->setFont(font);
    m_pending->setText(m_engine.pendingText());
    m_memoryMark->setText(m_engine.hasMemory() ? QStringLiteral("M") : QString());
}

// Keypad and Shift are dropped from the modifiers, since keypad digits carry the first and many
// layouts need Shift for "+" or "*". As a result Ctrl+Shift+L counts as Ctrl+L. Both event and
// keyPressEvent rely on this mapping, so a key added here is claimed and handled together.
QString Calculator::faceForKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_L:
            return QStringLiteral("MC");
        case Qt::Key_R:
            return QStringLiteral("MR");
        case Qt::Key_P:
            return QStringLiteral("M+");
        case Qt::Key_Q:
            return QStringLiteral("M−");
        default:
            return QString();
        }
    }
    // Combinations with Alt or Meta stand for no button and are left to the usual handling.
    if (mods != Qt::NoModifier)
        return QString();
    const int key = event->key();
    // The Qt digit codes are consecutive, so Key_7 - Key_0 is 7 and gives the face "7".
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString::number(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Period:
    // Some layouts have a comma on the keypad's decimal key, so it enters a point too.
    case Qt::Key_Comma:
        return QStringLiteral(".");
    case Qt::Key_Plus:
        return QStringLiteral("+");
    case Qt::Key_Minus:
        return QStringLiteral("−");
    case Qt::Key_Asterisk:
    case Qt::Key_X:
        return QStringLiteral("×");
    case Qt::Key_Slash:
        return QStringLiteral("÷");
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Percent:
        return QStringLiteral("%");
    case Qt::Key_At:
        return QStringLiteral("√");
    case Qt::Key_F9:
        return QStringLiteral("±");
    case Qt::Key_Escape:
        return QStringLiteral("C");
    case Qt::Key_Delete:
        return QStringLiteral("CE");
    case Qt::Key_Backspace:
        return QStringLiteral("←");
    default:
        return QString();
    }
}

bool Calculator::event(QEvent* event)
{
    // The exam room's keys ("2" calculator, "3" help, "4" submit, the arrows)
    // are its shortcuts: while the calculator has the keyboard, its own keys
    // come first.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+W is tested separately because it closes the window and has no button face.
        if (!faceForKey(key).isEmpty() || key->matches(QKeySequence::Close)
            || (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier)) {
            // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it
            // makes the key come back as an ordinary key press, which keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void Calculator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    // A key with no face finds no button and goes on to QWidget. click() emits the same signal as
    // the mouse, so the action and refresh both run.
    if (QPushButton* b = m_buttons.value(faceForKey(event))) {
        b->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

