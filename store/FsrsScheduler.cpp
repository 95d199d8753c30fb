/*
 * Turns a graded review into a new memory state and a due date along a power-law forgetting curve.
 * The constructor fixes the shape of the curve, next() reads the recall probability from it to
 * grow or shrink stability and then moves difficulty, and dueDate() goes through intervalDays(),
 * which solves the same curve for time. The scheduler keeps no state per question: the caller
 * passes the old FsrsMemory in and keeps the returned one.
 */
#include "FsrsScheduler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500.0;

double clampTo(double v, double low, double high)
{
    return std::min(std::max(v, low), high);
}

int gradeValue(FsrsScheduler::Grade g)
{
    return static_cast<int>(g);
}

} // namespace

const std::array<double, FsrsScheduler::kParameterCount>& FsrsScheduler::defaultParameters()
{
    static const std::array<double, kParameterCount> w = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
        0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
        1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return w;
}

FsrsScheduler::FsrsScheduler(double retention, int maximumInterval)
    : m_w(defaultParameters())
    , m_retention(retention > 0.0 && retention < 1.0 ? retention : 0.9)
    , m_maximumInterval(std::max(1, maximumInterval))
{
    m_decay = -m_w[20];
    // Makes recall exactly 0.9 when the elapsed days equal the stability; it needs m_decay set
    // first and comes to about 0.98 here.
    m_factor = std::pow(0.9, 1.0 / m_decay) - 1.0;
}

double FsrsScheduler::retrievability(double elapsedDays, double stability) const
{
    if (stability <= 0.0)
        return 0.0;
    return std::pow(1.0 + m_factor * std::max(0.0, elapsedDays) / stability, m_decay);
}

double FsrsScheduler::initialDifficulty(Grade grade) const
{
    // Again gives 6.4133 but Easy about -4.77, so next() clamps the result, while nextDifficulty()
    // reverts towards the raw value.
    return m_w[4] - std::exp((gradeValue(grade) - 1) * m_w[5]) + 1.0;
}

double FsrsScheduler::nextDifficulty(double difficulty, Grade grade) const
{
    // Good gives a delta of 0; Again at difficulty 5 gives 6.0388, damped to about 8.35 and
    // reverted to about 8.34.
    const double delta = -m_w[6] * (gradeValue(grade) - 3);
    // Linear damping: the closer to 10, the smaller the step.
    const double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
    // Mean reversion towards the difficulty of an easy first answer.
    const double reverted = m_w[7] * initialDifficulty(Grade::Easy) + (1.0 - m_w[7]) * damped;
    return clampTo(reverted, 1.0, 10.0);
}

FsrsMemory FsrsScheduler::next(const FsrsMemory& current, int elapsedDays, Grade grade) const
{
    FsrsMemory out;
    if (current.isNew()) {
        // Grades count from 1, hence the offset: Again starts at 0.212 and Easy at 8.2956.
        out.stability = std::max(m_w[gradeValue(grade) - 1], 0.1);
        out.difficulty = clampTo(initialDifficulty(grade), 1.0, 10.0);
        return out;
    }
    const double s = std::max(current.stability, kMinStability);
    const double d = clampTo(current.difficulty, 1.0, 10.0);
    const double r = retrievability(std::max(0, elapsedDays), s);
    if (grade == Grade::Again) {
        const double forgotten = m_w[11] * std::pow(d, -m_w[12])
                                 * (std::pow(s + 1.0, m_w[13]) - 1.0) * std::exp((1.0 - r) * m_w[14]);
        // A lapse never raises stability.
        out.stability = std::min(clampTo(forgotten, kMinStability, kMaxStability), s);
    } else {
        const double hardPenalty = grade == Grade::Hard ? m_w[15] : 1.0;
        const double easyBonus = grade == Grade::Easy ? m_w[16] : 1.0;
        // With r at 1, as on the day of the last review, the recall term is 0 and stability does
        // not grow; the lower r, the larger the gain.
        const double grown = s * (1.0 + std::exp(m_w[8]) * (11.0 - d) * std::pow(s, -m_w[9])
                                            * (std::exp((1.0 - r) * m_w[10]) - 1.0) * hardPenalty * easyBonus);
        out.stability = clampTo(grown, kMinStability, kMaxStability);
    }
    out.difficulty = nextDifficulty(d, grade);
    return out;
}

int FsrsScheduler::intervalDays(double stability) const
{
    // Solves the curve for the time at which recall falls to m_retention; at 0.9 the modifier is
    // 1, so the interval is the rounded stability.
    const double modifier = (std::pow(m_retention, 1.0 / m_decay) - 1.0) / m_factor;
    const double days = std::round(std::max(stability, 0.0) * modifier);
    // Clamping before the cast keeps a huge value within the range of int.
    return static_cast<int>(clampTo(days, 1.0, m_maximumInterval));
}

QDate FsrsScheduler::dueDate(const QDate& reviewDay, const FsrsMemory& after) const
{
    return reviewDay.addDays(intervalDays(after.stability));
}
