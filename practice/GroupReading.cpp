#include "GroupReading.h"

#include "AccessibleNames.h"
#include "AnswerReadout.h"
#include "B1CellForm.h"
#include "QuestionCellForm.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVariant>

namespace {

const char* const kShared = "kestrovaGroupShared";
const char* const kQuestion = "kestrovaGroupQuestion";
const char* const kEntering = "kestrovaGroupEntering";
// On the window: the shared text of the group the focus is in.
const char* const kInGroup = "kestrovaGroupIn";

QString plainText(const QLabel* label)
{
    return label && !label->isHidden() ? AccessibleNames::plain(label->text()).trimmed() : QString();
}

} // namespace

QString GroupReading::sharedText(const QString& stem, const QStringList& options)
{
    QStringList parts;
    if (!stem.trimmed().isEmpty())
        parts << QStringLiteral("共用题干：%1").arg(stem.trimmed());
    if (!options.isEmpty())
        parts << QStringLiteral("共用选项：%1").arg(options.join(QStringLiteral("；")));
    return parts.join(QStringLiteral(" "));
}

QString GroupReading::base(const QString& shared, const QString& question, bool entering)
{
    if (!entering || shared.isEmpty())
        return question;
    static const QString stops = QStringLiteral("。！？；.!?;");
    const QString joint = stops.contains(shared.back()) ? QStringLiteral(" ") : QStringLiteral("。");
    return question.isEmpty() ? shared : shared + joint + question;
}

QString GroupReading::sharedTextOf(const QWidget* cell)
{
    // The choice cells (A1 to A4, X) and B1 groups; the other kinds share
    // nothing but an instruction.
    if (!qobject_cast<const QuestionCellForm*>(cell) && !qobject_cast<const B1CellForm*>(cell))
        return QString();
    const QString stem = plainText(cell->findChild<QLabel*>(QStringLiteral("textEdit_questiontypename")));
    QStringList options;
    if (qobject_cast<const B1CellForm*>(cell)) {
        if (auto* table = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"))) {
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString text = plainText(qobject_cast<QLabel*>(table->cellWidget(row, 0)));
                if (!text.isEmpty())
                    options << text;
            }
        }
    }
    return sharedText(stem, options);
}

bool GroupReading::isEntering(const QWidget* cell)
{
    return cell && cell->property(kEntering).toBool();
}

void GroupReading::prepare(QWidget* cell, const QString& question)
{
    if (!cell)
        return;
    watchFocus();
    const QString shared = sharedTextOf(cell);
    const bool same = cell->property(kQuestion).isValid() && cell->property(kQuestion).toString() == question
                      && cell->property(kShared).toString() == shared;
    cell->setProperty(kShared, shared);
    cell->setProperty(kQuestion, question);
    if (!same) {
        cell->setProperty(kEntering, false);
        // Filled again under the focus (the exam room moves one cell from
        // question to question): as if the focus came to it.
        if (cell->hasFocus()) {
            enter(cell);
            return;
        }
    }
    AnswerReadout::describe(cell, base(shared, question, isEntering(cell)));
}

void GroupReading::enter(QWidget* cell)
{
    QWidget* window = cell->window();
    const QString shared = cell->property(kShared).toString();
    const bool entering = !shared.isEmpty() && window->property(kInGroup).toString() != shared;
    // A question of no group leaves the group: coming back tells it again.
    window->setProperty(kInGroup, shared);
    cell->setProperty(kEntering, entering);
    const QString before = cell->accessibleDescription();
    AnswerReadout::describe(cell, base(shared, cell->property(kQuestion).toString(), entering));
    if (cell->accessibleDescription() != before)
        AccessibleNames::announce(cell, QAccessible::DescriptionChanged);
}

void GroupReading::watchFocus()
{
    static QPointer<QObject> watcher;
    if (watcher || !qApp)
        return;
    watcher = new QObject(qApp);
    // Before Qt tells a reader of the new focus: it reads the new text.
    QObject::connect(qApp, &QApplication::focusChanged, watcher, [](QWidget*, QWidget* now) {
        if (now && now->property(kQuestion).isValid())
            enter(now);
    });
}
