#include "MainObject.h"

#include "MainWidget.h"

MainObject::MainObject(SqliteClass& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_mainWidget(new MainWidget(m_store, nullptr))
{
    connect(m_mainWidget, SIGNAL(sendMainWidget()), this, SLOT(receiveMainWidget()));
}

MainObject::~MainObject()
{
    // A window retired just before the event loop ended has not been
    // released by it.
    for (const QPointer<MainWidget>& old : qAsConst(m_retired))
        delete old.data();
    delete m_mainWidget;
}

int MainObject::start()
{
    m_mainWidget->createConfigMenu();
    return m_mainWidget->startUp();
}

MainWidget* MainObject::mainWidget() const
{
    return m_mainWidget;
}

void MainObject::receiveMainWidget()
{
    // This runs inside the old window's own signal: it is released later,
    // never deleted while its handler is still on the stack.
    MainWidget* old = m_mainWidget;
    disconnect(old, nullptr, this, nullptr);
    old->hide();
    old->deleteLater();
    m_retired.append(old);

    m_mainWidget = new MainWidget(m_store, nullptr);
    connect(m_mainWidget, SIGNAL(sendMainWidget()), this, SLOT(receiveMainWidget()));
    m_mainWidget->createConfigMenu();
    // The program goes on: the updater had its turn at the program's start.
    m_mainWidget->startUp(StartUpStep::BankReopened);
}
