#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class MainWidget;
class SqliteClass;

// Owns the main window for the whole run and replaces it when it asks to
// be rebuilt (another subject database, a finished data repair). Each
// window is handed the store.
class MainObject : public QObject
{
    Q_OBJECT
public:
    explicit MainObject(SqliteClass& store, QObject* parent = nullptr);
    ~MainObject() override;

    // The window's start-up step: -1 when the updater has taken over and
    // the program must end without its event loop, else 0.
    int start();

    MainWidget* mainWidget() const;

public slots:
    void receiveMainWidget();

private:
    SqliteClass& m_store;
    MainWidget* m_mainWidget;
    // Replaced windows, released once their signal emission has returned.
    QList<QPointer<MainWidget>> m_retired;
};
