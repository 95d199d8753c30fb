#pragma once

#include <QDate>

#include <array>

// The memory state of one scheduled question. A state with stability 0 has
// never been reviewed.
struct FsrsMemory
{
    double stability = 0.0;
    double difficulty = 0.0;

    bool isNew() const { return stability <= 0.0; }
};

// FSRS-6 with its default parameters, whole days only: every answer here is
// judged, so a wrong answer is Again and a right one is Good; there are no
// learning steps inside a day and no fuzz.
class FsrsScheduler
{
public:
    enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

    static constexpr int kParameterCount = 21;
    static const std::array<double, kParameterCount>& defaultParameters();

    explicit FsrsScheduler(double retention = 0.9, int maximumInterval = 365);

    double retention() const { return m_retention; }
    int maximumInterval() const { return m_maximumInterval; }

    // Probability of recall after `elapsedDays` at `stability`.
    double retrievability(double elapsedDays, double stability) const;

    // The state after an answer `elapsedDays` whole days after the last
    // review (ignored for a new state).
    FsrsMemory next(const FsrsMemory& current, int elapsedDays, Grade grade) const;

    // Whole days until the next review, from 1 to the maximum interval.
    int intervalDays(double stability) const;

    // The day the next review falls due after a review on `reviewDay`.
    QDate dueDate(const QDate& reviewDay, const FsrsMemory& after) const;

private:
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;

    std::array<double, kParameterCount> m_w;
    double m_retention;
    int m_maximumInterval;
    double m_decay;
    double m_factor;
};
