/*
 * Builds one row of a list: a line of text that is shortened to fit, a time below it, and a button
 * of fixed size at the right. setAnswerHistory() fills the row and stores its number; a click on
 * the button only emits that number, so what follows is up to the receiver. setSkinColor() changes
 * nothing but the button.
 */
#include "HomePageTableCell.h"

#include "AccessibleNames.h"
#include "LabelElider.h"
#include "QuestionTextRendering.h"
#include "SkinColor.h"
#include "ShownTime.h"
#include "SqliteClass.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

HomePageTableCell::HomePageTableCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePageTableCell"));
    setWindowTitle(QStringLiteral("Form"));
    resize(676, 64);

    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Read first and written back, so the other three margins stay as the style gives them.
    QMargins margins = horizontalLayout->contentsMargins();
    margins.setRight(20);
    horizontalLayout->setContentsMargins(margins);

    // Made without a parent: addLayout() below hands it to the horizontal layout, which then owns
    // it.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    label_text = new QLabel(this);
    label_text->setObjectName(QStringLiteral("label_text"));
    label_text->setStyleSheet(
        QStringLiteral("font: bold 12pt \"微软雅黑\";color: rgb(91, 91, 91);border-image: none;"));
    label_text->setWordWrap(false);
    // Chapter names and question texts come from the bank: never HTML.
    label_text->setTextFormat(Qt::PlainText);
    // Long chapter and question texts end in "…" rather than mid-character.
    m_textElider = new LabelElider(label_text);
    verticalLayout->addWidget(label_text);

    label_time = new QLabel(this);
    label_time->setObjectName(QStringLiteral("label_time"));
    label_time->setStyleSheet(
        QStringLiteral("color: rgb(150, 150, 150);font: bold 9pt \"微软雅黑\";border-image: none;"));
    // Stands only until setAnswerHistory() puts the time here.
    label_time->setText(QStringLiteral("TextLabel"));
    verticalLayout->addWidget(label_time);

    horizontalLayout->addLayout(verticalLayout);

    pushButton_learn = new QPushButton(this);
    pushButton_learn->setObjectName(QStringLiteral("pushButton_learn"));
    pushButton_learn->setFixedSize(90, 34);
    pushButton_learn->setCursor(Qt::PointingHandCursor);
    pushButton_learn->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: none;border-radius:5px;background-color: rgb(95, 183, 3);"
        "color: rgb(255, 255, 255);font: bold 12pt \"微软雅黑\";}"
        "QPushButton:hover{background-color: rgb(115, 203, 3);}"));
    pushButton_learn->setText(QStringLiteral("继续学习"));
    horizontalLayout->addWidget(pushButton_learn);

    // Connects by object name, so the button must already exist as a child and be named
    // "pushButton_learn" for its click to reach on_pushButton_learn_clicked(). Renaming just one
    // of the two cuts the link, and the compiler does not notice.
    QMetaObject::connectSlotsByName(this);
}

HomePageTableCell::~HomePageTableCell() = default;

// May be called again on the same cell: the number, the text, the time and the accessible name are
// all replaced together.
void HomePageTableCell::setAnswerHistory(int row, const QString& chapterName, const QString& sectionName,
                                         const QString& questionText, const QDateTime& time)
{
    m_row = row;
    // One arg() call with three texts fills the places in a single pass. With chained calls, a
    // "%2" inside a chapter name would itself be replaced by the next text.
    m_textElider->setFullText(QStringLiteral("%1 > %2 > %3")
                                  .arg(chapterName, sectionName, QuestionTextRendering::removeImageTags(questionText)));
    // Set before the accessible name, which reads this label's text back below.
    label_time->setText(ShownTime::dateTime(time));
    // The row leaves the pictures out; a reader hears where they stand.
    const QString heard = AccessibleNames::plain(QStringLiteral("%1 > %2 > %3")
                                                     .arg(chapterName, sectionName,
                                                          QuestionTextRendering::nameImageTags(questionText)));
    setAccessibleName(QStringLiteral("%1，%2").arg(heard, label_time->text()));
}

QString HomePageTableCell::buttonStyleSheet(const QString& colour)
{
    // The colour goes into rgba() as it comes, so "41,157,216,255" gives rgba(41,157,216,255).
    // Radius, text colour and font repeat the constructor's sheet; a change to one belongs in the
    // other too.
    return QStringLiteral("QPushButton{border-image: none;border-radius:5px;background-color: rgba(%1);"
                          "color: rgb(255, 255, 255);font: bold 12pt \"微软雅黑\";}"
                          "QPushButton:hover{background-color: rgba(%2);}")
        .arg(colour, SkinColor::hover(colour));
}

void HomePageTableCell::setSkinColor(const QString& colour)
{
    // Not four integers: the button keeps its own green.
    if (!SkinColor::isValid(colour))
        return;
    // Replaces the button's whole sheet, hover rule included. After a valid colour, an invalid one
    // leaves that last colour in place.
    pushButton_learn->setStyleSheet(buttonStyleSheet(colour));
}

void HomePageTableCell::on_pushButton_learn_clicked()
{
    // Sends the number from the latest setAnswerHistory() call; it is not updated when rows are
    // added or removed around this one.
    emit sendTableCellData(m_row);
}
