#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class WaitingForm;

// The busy veil of a page that loads on its worker: laid over the whole
// page while shown, following the page's size, made on first use.
class PageWaiting : public QObject
{
    Q_OBJECT
public:
    explicit PageWaiting(QWidget* page);

    void show();
    void close();
    bool isShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_page;
    QPointer<WaitingForm> m_form;
};
