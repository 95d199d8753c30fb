#include "FileFaults.h"

FileFaults::Rule& FileFaults::rule()
{
    static Rule current;
    return current;
}

bool FileFaults::fails(Step step, const QString& path)
{
    const Rule& r = rule();
    return r && r(step, path);
}

FileFaults::Scope::Scope(Rule rule)
    : m_previous(FileFaults::rule())
{
    FileFaults::rule() = std::move(rule);
}

FileFaults::Scope::~Scope()
{
    FileFaults::rule() = std::move(m_previous);
}
