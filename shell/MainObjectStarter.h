#pragma once

#include "MainObject.h"
#include "ProgramEntry.h"

// Lets the program entry own the main object and run its start.
class MainObjectStarter : public StartableObject
{
public:
    explicit MainObjectStarter(SqliteClass& store) : m_mainObject(store) {}
    int start(int) override { return m_mainObject.start(); }

private:
    MainObject m_mainObject;
};
