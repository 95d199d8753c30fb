/*
 * Keeps the home page's counts and recent sections in step with each answer, and turns them into
 * one line of text and back. noteAnswer() moves a question from its old status to its new one
 * through count(), then updates the list of sections, latest first. The total is not touched by an
 * answer.
 */
#include "BankSummary.h"

#include <QList>

#include <algorithm>
#include <limits>

void BankSummary::count(Figures& figures, const QString& status, int sign)
{
    // As the counting statement compares: a null status counts nowhere.
    if (status.isNull())
        return;
    // Any status but '0' counts as done, so an unlisted one such as '5' raises done alone.
    if (status != QLatin1String("0"))
        figures.done += sign;
    if (status == QLatin1String("3"))
        figures.right += sign;
    else if (status == QLatin1String("2"))
        figures.wrong += sign;
    else if (status == QLatin1String("1"))
        figures.viewed += sign;
}

bool BankSummary::noteAnswer(const QString& before, const QString& after, int cateId, int queId,
                             const QDateTime& time)
{
    // Taking the old status off and adding the new one lets an unchanged status cancel out: '2' to
    // '3' leaves done as it was, wrong one lower and right one higher. This happens even when
    // false is returned below.
    count(figures, before, -1);
    count(figures, after, 1);
    if (cateId <= 0)
        return true;   // a question outside the sections is never listed
    const bool answered = !after.isNull() && after != QLatin1String("0");
    auto kept = std::find_if(recent.begin(), recent.end(), [cateId](const Section& s) { return s.cateId == cateId; });
    if (!answered) {
        // An answer taken back in a kept section may move its latest answer
        // back past sections that are not kept. One not kept stays behind.
        const bool wasAnswered = !before.isNull() && before != QLatin1String("0");
        // Only a real answer taken back from a kept section returns false; '0' to '0' changes
        // nothing.
        return !wasAnswered || kept == recent.end();
    }
    if (kept != recent.end()) {
        // A clock moved back leaves a later answer the latest.
        if (time >= kept->time) {
            kept->queId = queId;
            kept->time = time;
        }
    } else {
        recent.append(Section{cateId, queId, time});
    }
    // Stable, so sections with equal times keep their order.
    std::stable_sort(recent.begin(), recent.end(), [](const Section& a, const Section& b) { return a.time > b.time; });
    // At most one section was added, so one removal restores the limit. A new section older than
    // the eleven kept is itself the one dropped.
    if (recent.size() > kRecentSections)
        recent.removeLast();
    return true;
}

QByteArray BankSummary::toText() const
{
    QByteArray text;
    // Five figures, the number of sections, then three numbers for each: two sections make 6 + 3 *
    // 2 = 12 fields.
    for (int value : {figures.total, figures.done, figures.right, figures.wrong, figures.viewed})
        text += QByteArray::number(value) + ' ';
    text += QByteArray::number(recent.size());
    for (const Section& s : recent)
        text += ' ' + QByteArray::number(s.cateId) + ' ' + QByteArray::number(s.queId) + ' '
                + QByteArray::number(s.time.toMSecsSinceEpoch());
    return text;
}

bool BankSummary::fromText(const QByteArray& text, BankSummary* out)
{
    const QList<QByteArray> fields = text.split(' ');
    if (fields.size() < 6)
        return false;
    // Read as 64 bits so that a number too large for int is refused, not cut short.
    qint64 values[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        values[i] = fields.at(i).toLongLong(&ok);
        if (!ok || values[i] < 0 || values[i] > std::numeric_limits<int>::max())
            return false;
    }
    const int sections = int(values[5]);
    // The limit is tested first, which keeps the multiplication small; the field count must then
    // match exactly.
    if (sections > kRecentSections || fields.size() != 6 + 3 * sections)
        return false;
    // Filled aside, so a refused text leaves *out untouched.
    BankSummary read;
    read.figures = Figures{int(values[0]), int(values[1]), int(values[2]), int(values[3]), int(values[4])};
    for (int i = 0; i < sections; ++i) {
        bool okCate = false, okQue = false, okTime = false;
        Section s;
        s.cateId = fields.at(6 + 3 * i).toInt(&okCate);
        s.queId = fields.at(7 + 3 * i).toInt(&okQue);
        s.time = QDateTime::fromMSecsSinceEpoch(fields.at(8 + 3 * i).toLongLong(&okTime));
        if (!okCate || !okQue || !okTime)
            return false;
        read.recent.append(s);
    }
    *out = read;
    return true;
}

bool BankSummary::operator==(const BankSummary& other) const
{
    const Figures& a = figures;
    const Figures& b = other.figures;
    if (a.total != b.total || a.done != b.done || a.right != b.right || a.wrong != b.wrong || a.viewed != b.viewed
        || recent.size() != other.recent.size())
        return false;
    for (int i = 0; i < recent.size(); ++i) {
        if (recent.at(i).cateId != other.recent.at(i).cateId || recent.at(i).queId != other.recent.at(i).queId
            || recent.at(i).time != other.recent.at(i).time)
            return false;
    }
    return true;
}
