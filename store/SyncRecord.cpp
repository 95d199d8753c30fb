/*
 * Checks a row in stages, each able to end it with a reason: the type, which gives the kind, then
 * the question id and the time, then the fields of that kind. Values gather in a local record that
 * is copied to the caller only after the last check, so a refused row leaves `*out` untouched.
 * Fields the kind does not use keep their defaults.
 */
#include "SyncRecord.h"

#include "BankSchema.h"
#include "SyncRow.h"

namespace {

// A question id as the program writes it: plain decimal digits, above 0.
int questionIdFrom(const QString& text)
{
    // The largest int, 2147483647, has ten digits, so longer text gives 0 without being converted.
    if (text.isEmpty() || text.size() > 10)
        return 0;
    // toInt alone would also take a sign or surrounding blanks, as in "+5".
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    // Ten digits can still overflow: "9999999999" leaves ok false and gives 0.
    const int id = text.toInt(&ok);
    return ok && id > 0 ? id : 0;
}

bool isStatus(const QString& text)
{
    return text == BankSchema::kStatusNotAnswered || text == BankSchema::kStatusShown
           || text == BankSchema::kStatusWrong || text == BankSchema::kStatusRight;
}

bool isFavourite(const QString& text)
{
    return text == BankSchema::kFavourite || text == BankSchema::kNotFavourite;
}

bool fits(const QString& text)
{
    return text.size() <= SyncRecord::kMaxTextLength;
}

bool refuse(QString* why, const char* reason)
{
    if (why)
        *why = QString::fromLatin1(reason);
    return false;
}

} // namespace

bool SyncRecord::read(const SyncRow& row, const QDateTime& latest, SyncRecord* out, QString* why)
{
    SyncRecord r;
    const QString& type = row.type;
    if (type == BankSchema::kLogAnswer)
        r.kind = Answer;
    else if (type == BankSchema::kLogNote)
        r.kind = Note;
    else if (type == BankSchema::kLogFavourite)
        r.kind = Favourite;
    else
        return refuse(why, "unknown row type");
    r.questionId = questionIdFrom(row.questionId);
    if (r.questionId == 0)
        return refuse(why, "no question id");
    // Every row the program writes carries its time.
    if (!row.time.isValid())
        return refuse(why, "no time");
    r.sent = row.time;
    // With `latest` at 12:00, a row of 12:05 gets time 12:00, sent 12:05 and future true; without
    // a valid `latest` no row counts as future.
    r.future = latest.isValid() && row.time > latest;
    r.time = r.future ? latest : row.time;

    switch (r.kind) {
    case Answer:
        if (!isStatus(row.status))
            return refuse(why, "an answer status the program never writes");
        if (!fits(row.answer))
            return refuse(why, "an answer longer than the program takes");
        r.status = row.status;
        r.answer = row.answer;
        // An overlong note costs an answer row only its note, while it gets a note row refused.
        r.hasNote = fits(row.note);
        if (r.hasNote)
            r.note = row.note;
        r.hasFavourite = isFavourite(row.favourite);
        if (r.hasFavourite)
            r.favourite = row.favourite;
        break;
    case Note:
        if (!fits(row.note))
            return refuse(why, "a note longer than the program takes");
        r.hasNote = true;
        r.note = row.note;
        break;
    case Favourite:
        if (!isFavourite(row.favourite))
            return refuse(why, "a favourite flag the program never writes");
        r.hasFavourite = true;
        r.favourite = row.favourite;
        break;
    }
    *out = r;
    return true;
}
