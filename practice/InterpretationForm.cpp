/*
 * Builds the tip window in code: a single child widget carries the explanatory picture, and the
 * same explanation is set as accessible text. It closes when the mouse leaves it.
 */
#include "InterpretationForm.h"

#include "WindowTranslucency.h"

#include <QVBoxLayout>

InterpretationForm::InterpretationForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InterpretationForm"));
    resize(580, 340);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    // Without margins or spacing the picture's widget fills the whole 580 by 340 window.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("border-image: url(:/QMessage/images/QMessage/tixingjieshi.png);"));
    layout->addWidget(widget);

    WindowTranslucency::apply(this);
    // Shown as a tip: it never takes the focus from the label it explains,
    // which may hold it (Tab).
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAccessibleName(QStringLiteral("题型说明"));
    // The picture comes from a style sheet and holds no readable text, so a change to it needs the
    // same change in spokenText().
    setAccessibleDescription(spokenText());
}

QString InterpretationForm::spokenText()
{
    // What the picture shows, for a screen reader.
    return QStringLiteral("A1型题：单句型最佳选择题，一个题干，五个备选答案中选出一个最佳答案；"
                          "A2型题：病历摘要型最佳选择题，以一段病历为题干，选出一个最佳答案；"
                          "A3型题：病历组型最佳选择题，一个病例下设若干问题，每题选一个最佳答案；"
                          "A4型题：病历串型最佳选择题，病情逐步展开，每问选出一个最佳答案；"
                          "X型题：多项选择题，从备选答案中选出两个或两个以上的正确答案；"
                          "B1型题：标准配伍题，若干题共用一组备选答案，每个答案可选一次、多次或不选；"
                          "填空题：在题目的空白处填写正确的内容；"
                          "判断题：判断题干的叙述是否正确；"
                          "问答题：按题目要求作答，对照参考答案自行评判。");
}

InterpretationForm::~InterpretationForm() = default;

void InterpretationForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    close();
}
