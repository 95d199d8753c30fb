#pragma once

#include <QWidget>

class QMovie;

namespace Ui {
class WaitingForm;
}

// Busy veil a page lays over itself while its worker loads. The page sets its
// geometry, shows it and closes (hides) it; the animation runs throughout.
class WaitingForm : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingForm(QWidget* parent = nullptr);
    ~WaitingForm() override;

private:
    Ui::WaitingForm* ui;
    QMovie* m_movie;
};
