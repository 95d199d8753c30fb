/*
 * Fills a grid with number buttons for one part and answers questions about them. The caller sets
 * the label text first and then adds a button, so a button takes the text that was set last. A
 * button's position in m_labels is the index that the click, state and text methods expect; an
 * index outside the list is ignored or gives 0 or an empty text. A click on a button arrives in
 * receiveLabelForm, which puts the part index in front and emits it onward.
 */
#include "NewTalkExamCell.h"

#include "LabelForm.h"
#include "ui_NewTalkExamCell.h"

NewTalkExamCell::NewTalkExamCell(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::NewTalkExamCell)
{
    ui->setupUi(this);
}

NewTalkExamCell::~NewTalkExamCell()
{
    // Deleting a button also detaches it from its parent widget, so the QWidget destructor that
    // runs later does not delete it a second time.
    while (!m_labels.isEmpty())
        delete m_labels.takeFirst();
    delete ui;
}

void NewTalkExamCell::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

void NewTalkExamCell::setPartIndex(int index)
{
    m_partIndex = index;
}

int NewTalkExamCell::partIndex() const
{
    return m_partIndex;
}

void NewTalkExamCell::setLabelText(const QString& text)
{
    m_labelText = text;
}

QString NewTalkExamCell::labelText() const
{
    return m_labelText;
}

void NewTalkExamCell::addLabel(int index)
{
    const int n = ui->gridLayout->count();
    auto* label = new LabelForm();
    connect(label, &LabelForm::sendClecked, this, &NewTalkExamCell::receiveLabelForm);
    label->setIndex(index);
    label->setText(m_labelText);
    // The count taken before the insertion is the next free slot: with five columns, a count of 7
    // gives row 1, column 2.
    ui->gridLayout->addWidget(label, n / m_columns, n % m_columns, 1, 1);
    // Tab reaches the numbers in card order, right after the part's header.
    // (the number buttons themselves: Qt skips a container without focus).
    QWidget* before = m_labels.isEmpty() ? static_cast<QWidget*>(ui->toolButton) : m_labels.last()->focusProxy();
    // This has to follow addWidget, since a tab order links widgets of the same window.
    QWidget::setTabOrder(before, label->focusProxy());
    m_labels << label;
    label->setState(0);
}

int NewTalkExamCell::questionCount() const
{
    return m_labels.size();
}

int NewTalkExamCell::labelCount() const
{
    return m_labels.size();
}

void NewTalkExamCell::clickLabel(int index, bool checked)
{
    if (index < 0 || index >= m_labels.size())
        return;
    m_labels.at(index)->click(checked);
}

void NewTalkExamCell::setLabelState(int index, int state)
{
    if (index >= 0 && index < m_labels.size())
        m_labels.at(index)->setState(state);
}

void NewTalkExamCell::setGradedLabelState(int index, int state)
{
    if (index >= 0 && index < m_labels.size())
        m_labels.at(index)->setGradedState(state);
}

int NewTalkExamCell::labelState(int index) const
{
    // An index outside the list also reads as 0, the state that unansweredNumbers takes as
    // unanswered.
    return index >= 0 && index < m_labels.size() ? m_labels.at(index)->state() : 0;
}

QString NewTalkExamCell::firstLabelText() const
{
    return labelTextAt(0);
}

QString NewTalkExamCell::lastLabelText() const
{
    // Without buttons the index is -1, which labelTextAt turns into an empty text.
    return labelTextAt(m_labels.size() - 1);
}

QString NewTalkExamCell::labelTextAt(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels.at(index)->text() : QString();
}

QStringList NewTalkExamCell::unansweredNumbers() const
{
    QStringList numbers;
    for (const LabelForm* label : m_labels) {
        if (label->state() == 0)
            numbers << label->text();
    }
    return numbers;
}

void NewTalkExamCell::receiveLabelForm(int index, QString text)
{
    emit sendNewTalkExam(m_partIndex, index, text);
}

void NewTalkExamCell::on_toolButton_clicked(bool checked)
{
    // Checked means collapsed, so the visibility is the opposite of the button's state.
    ui->widget_2->setVisible(!checked);
    ui->toolButton->setIcon(QIcon(checked ? QStringLiteral(":/machine/images/machine/arrow_up.png")
                                          : QStringLiteral(":/machine/images/machine/arrow_down.png")));
}
