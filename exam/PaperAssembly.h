#pragma once

#include <QList>
#include <QString>

#include <functional>

class PaperPart;
class QuestionType;

// Building the parts of an exam paper, apart from the window that sits it.
// The parts returned are new; the caller owns them.
namespace PaperAssembly {

// The type record of an id, or none when the bank's type map lacks it.
using TypeLookup = std::function<const QuestionType*(int typeId)>;

// The fixed parts of a dialogue paper of `kind` (0, 1, 2; any other kind
// has none). The case-analysis part is of type 4, or of type 3 when the
// bank holds no type-4 group.
QList<PaperPart*> dialogueParts(int kind, bool bankHasType4Groups, const TypeLookup& lookup);

// The fixed parts of the second dialogue window's paper of `kind` (0, 1, 2;
// any other kind has none). Its case-analysis parts keep their types; a
// part the bank cannot fill stays empty.
QList<PaperPart*> secondDialogueParts(int kind, const TypeLookup& lookup);

// A part of `count` questions (groups for group types) of one type, named
// from `nameTemplate` ("%1" stands for the type's name). A type missing
// from the map gives its id as the name and an empty description.
PaperPart* namedPart(int count, int typeId, const QString& nameTemplate, const QuestionType* type);

// Copies of the mock-exam set-up rows that can be drawn: a count above 0
// and a type the bank uses. The rows stay the caller's.
QList<PaperPart*> mockParts(const QList<PaperPart*>& rows, const std::function<bool(int typeId)>& typeUsed);

// One pass that moves the case-analysis parts (types 3 and 4) towards the
// end: at each position but the last, a part of type 3 or 4 swaps places
// with the last part. 1, 3, 4 become 1, 4, 3.
void reorderPredicted(QList<PaperPart*>& parts);

} // namespace PaperAssembly
