/*
 * Builds a row of name label, count field and unit label in code, with object names set by hand.
 * No member keeps the widgets, so outside code can find the count field by its object name,
 * lineEdit.
 */
#include "SimulatedExamCellForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

SimulatedExamCellForm::SimulatedExamCellForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimulatedExamCellForm"));
    resize(517, 39);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    auto* name = new QLabel(QStringLiteral("单项选择题（A1型题）"), this);
    name->setObjectName(QStringLiteral("label"));
    auto* count = new QLineEdit(this);
    count->setObjectName(QStringLiteral("lineEdit"));
    auto* unit = new QLabel(QStringLiteral("题"), this);
    unit->setObjectName(QStringLiteral("label_2"));
    layout->addWidget(name);
    layout->addWidget(count);
    layout->addWidget(unit);
}
