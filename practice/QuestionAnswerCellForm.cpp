/*
 * Shows one option as a row of three labels: result mark, radio or check-box icon, and text.
 * Clicks on the icon or the text run through receiveclick() to sendclick() with the row's index;
 * the row does not change its own tick, its owner does that by setChecked() and setResultMark().
 * Both setters also keep the screen reader's description in step through describeState(). The
 * answer mode has to be set before setChecked(), which picks the icon from mode and state
 * together.
 */
#include "QuestionAnswerCellForm.h"

#include "AccessibleNames.h"
#include "AnswerCell_QLabel.h"
#include "QuestionTextRendering.h"
#include "SqliteClass.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kRadioOff = QStringLiteral("image: url(:/QuestionCell/images/QuestionCell/radiooff.png);");
const QString kRadioOn = QStringLiteral("image: url(:/QuestionCell/images/QuestionCell/radioon.png);");
const QString kCheckOff = QStringLiteral("image: url(:/QuestionCell/images/QuestionCell/checkbox.png);");
const QString kCheckOn = QStringLiteral("image: url(:/QuestionCell/images/QuestionCell/checkboxon.png);");

} // namespace

QuestionAnswerCellForm::QuestionAnswerCellForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Form)
{
    setObjectName(QStringLiteral("QuestionAnswerCellForm"));
    resize(655, 48);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QWidget{\nborder:0px;\n    background: none;\n\n}\nQLabel{\n\t    background: none;\n}"));

    ui->horizontalLayout = new QHBoxLayout(this);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(6);
    int left = 0, top = 0, right = 0, bottom = 0;
    ui->horizontalLayout->getContentsMargins(&left, &top, &right, &bottom);
    ui->horizontalLayout->setContentsMargins(left, 0, 0, 0);

    ui->label_right = new QLabel(this);
    ui->label_right->setObjectName(QStringLiteral("label_right"));
    ui->label_right->setFixedSize(22, 22);
    ui->horizontalLayout->addWidget(ui->label_right);

    ui->label_icon = new AnswerCell_QLabel(this);
    ui->label_icon->setObjectName(QStringLiteral("label_icon"));
    ui->label_icon->setMaximumWidth(16);
    ui->label_icon->setStyleSheet(kCheckOff);
    ui->horizontalLayout->addWidget(ui->label_icon);

    ui->label_text = new AnswerCell_QLabel(this);
    ui->label_text->setObjectName(QStringLiteral("label_text"));
    ui->label_text->setWordWrap(true);
    ui->label_text->setText(QStringLiteral("TextLabel"));
    ui->horizontalLayout->addWidget(ui->label_text);

    connect(ui->label_text, &AnswerCell_QLabel::sendclick, this, &QuestionAnswerCellForm::receiveclick);
    connect(ui->label_icon, &AnswerCell_QLabel::sendclick, this, &QuestionAnswerCellForm::receiveclick);
}

QuestionAnswerCellForm::~QuestionAnswerCellForm()
{
    delete ui;
}

// The text comes with its letter in front, such as "A.Paris" for key "A". The label shows it
// whole, while the accessible name is built from the key and "Paris", so the letter is not given
// twice. The height is read from the same rendering object after the conversion, since that is the
// step that meets the images.
int QuestionAnswerCellForm::setOptionText(const QString& key, const QString& text)
{
    m_key = key;
    QuestionTextRendering rendering(m_store.getDBPath());
    ui->label_text->setTextFormat(Qt::RichText);
    AccessibleNames::setRichText(ui->label_text, rendering.imageTagsToInlineHtml(text));
    const QString prefix = key + QLatin1Char('.');
    setAccessibleName(AccessibleNames::optionName(key, text.startsWith(prefix) ? text.mid(prefix.size()) : text));
    describeState();
    return rendering.imageHeight();
}

void QuestionAnswerCellForm::setAnswerMode(int mode)
{
    m_answerMode = mode;
}

void QuestionAnswerCellForm::setIndex(int index)
{
    m_index = index;
}

// Mode 0 gives radio images, mode 1 check boxes. Any other pair gives an empty string, on which
// setChecked() leaves the present icon alone but still keeps the state.
QString QuestionAnswerCellForm::iconStyle(int answerMode, int checked)
{
    if (answerMode == 0 && checked == 1)
        return kRadioOn;
    if (answerMode == 0 && checked == 0)
        return kRadioOff;
    if (answerMode == 1 && checked == 1)
        return kCheckOn;
    if (answerMode == 1 && checked == 0)
        return kCheckOff;
    return QString();
}

void QuestionAnswerCellForm::setChecked(int state)
{
    m_checked = state;
    const QString style = iconStyle(m_answerMode, state);
    // Each new sheet styles the label again: only a change is set.
    if (!style.isEmpty() && style != ui->label_icon->styleSheet())
        ui->label_icon->setStyleSheet(style);
    describeState();
}

// Mark 3 or 2 without draw leaves the sheet empty, so a picture drawn before stays in view; a
// caller that judges anew passes mark 0 first to clear it.
void QuestionAnswerCellForm::setResultMark(int mark, bool draw)
{
    QString sheet;
    if (mark == 3 || mark == 2) {
        if (draw) {
            sheet = mark == 3 ? QStringLiteral("border-image: url(:/QuestionCell/images/QuestionCell/right.png);")
                              : QStringLiteral("border-image: url(:/QuestionCell/images/QuestionCell/error.png);");
        }
    } else {
        sheet = QStringLiteral("border-image: url();");
    }
    if (!sheet.isEmpty() && sheet != ui->label_right->styleSheet())
        ui->label_right->setStyleSheet(sheet);
    m_mark = mark;
    // Clearing a mark leaves m_markShown as it was; the next 3 or 2 sets it anew.
    if (mark == 3 || mark == 2)
        m_markShown = draw;
    describeState();
}

// Runs after each change of tick or mark. An unchanged description ends it early, so setting the
// same state twice is not announced again.
void QuestionAnswerCellForm::describeState()
{
    const QString state = AccessibleNames::optionState(m_checked == 1, m_mark, m_markShown);
    if (state == accessibleDescription())
        return;
    setAccessibleDescription(state);
    AccessibleNames::nameCell(this);
    // A row judged in view is read out at once; rows being filled are not.
    if (isVisible())
        AccessibleNames::announce(this, QAccessible::DescriptionChanged);
}

int QuestionAnswerCellForm::isChecked() const
{
    return m_checked;
}

QString QuestionAnswerCellForm::optionKey() const
{
    return m_key;
}

int QuestionAnswerCellForm::index() const
{
    return m_index;
}

int QuestionAnswerCellForm::resultMark() const
{
    return m_mark;
}

int QuestionAnswerCellForm::answerMode() const
{
    return m_answerMode;
}

void QuestionAnswerCellForm::receiveclick()
{
    emit sendclick(m_index);
}
