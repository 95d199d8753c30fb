#pragma once

#include "CurveBucket.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class MainQuestion;

// The recent-learning curve: answered, right and wrong questions per bucket
// of the chosen range, as three filled series over a 20-line grid.
class DrawCurveForm : public QWidget
{
    Q_OBJECT
public:
    explicit DrawCurveForm(QWidget* parent = nullptr);

    void setCurveColors(const QColor& total, const QColor& right, const QColor& wrong);
    void setAxisColor(const QString& colour);
    // Rebuilds the buckets of `range` from the groups; "total,right,wrong".
    QString setData(int range, const QList<MainQuestion*>& groups);

    const QList<CurveBucket>& buckets() const { return m_buckets; }
    int range() const { return m_range; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_slots = 0;
    QList<CurveBucket> m_buckets;
    QString m_axisColor;
    QColor m_totalColor;
    QColor m_rightColor;
    QColor m_wrongColor;
    int m_range = -1;
};
