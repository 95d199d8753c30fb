/*
 * Gives a set-up page its type names, count defaults and tooltip text through functions that
 * depend only on their arguments.
 */
#include "MockExamSetup.h"

#include "PaperPart.h"

#include <QHash>

QString MockExamSetup::typeName(int typeId)
{
    static const QHash<int, QString> names{
        {1, QStringLiteral("单项选择题(A1型题)")},     {2, QStringLiteral("单项选择题(A2型题)")},
        {3, QStringLiteral("共用题干单选题(A3型题)")}, {4, QStringLiteral("案例分析题(A4型题)")},
        {6, QStringLiteral("多项选择题(X型题)")},      {7, QStringLiteral("配伍题(B1型题)")},
    };
    // A type without an entry, such as 5, gives an empty string.
    return names.value(typeId);
}

int MockExamSetup::shownCount(int storedCount)
{
    return storedCount == 0 ? 5 : storedCount;
}

int MockExamSetup::readCount(const QString& text)
{
    bool ok = false;
    const int count = text.toInt(&ok, 10);
    return ok ? count : 0;
}

bool MockExamSetup::allCountsZero(const QList<PaperPart*>& parts)
{
    for (const PaperPart* part : parts) {
        if (part->count != 0)
            return false;
    }
    return true;
}

QString MockExamSetup::sectionToolTip(const QString& name, const QString& questionCount)
{
    // Both values go in with one arg call, so a "%2" inside the name is not taken for the
    // placeholder of the count.
    return QStringLiteral("%1 共<font color=\"#00aaff\">%2</font>题")
        .arg(name.toHtmlEscaped(), questionCount.toHtmlEscaped());
}
