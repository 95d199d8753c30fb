#pragma once

#include <QWidget>

// An empty bar-chart form; nothing shows it yet.
class DrawPillarForm : public QWidget
{
    Q_OBJECT
public:
    explicit DrawPillarForm(QWidget* parent = nullptr);
};
