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
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("border-image: url(:/QMessage/images/QMessage/tixingjieshi.png);"));
    layout->addWidget(widget);

    WindowTranslucency::apply(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
}

InterpretationForm::~InterpretationForm() = default;

void InterpretationForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    close();
}
