/*
 * Keeps one process-wide rule and error number in function-local statics, which the checks read
 * and a Scope swaps. Each Scope restores the pair it found, so nested scopes must end in reverse
 * order. No lock guards the pair.
 */
#include "FileFaults.h"


FileFaults::Rule& FileFaults::rule()
{
    static Rule current;
    return current;
}

int& FileFaults::errorNumber()
{
    static int current = EIO;
    return current;
}

bool FileFaults::active()
{
    return bool(rule());
}

bool FileFaults::fails(Step step, const QString& path)
{
    const Rule& r = rule();
    return r && r(step, path);
}

bool FileFaults::fails(Step step, const QString& path, SystemError* error)
{
    if (!fails(step, path))
        return false;
    // Filled only when the step fails; otherwise the caller's error keeps its old value.
    if (error)
        *error = SystemError(errorNumber());
    return true;
}

FileFaults::Scope::Scope(Rule rule, int errorNumber)
    : m_previous(FileFaults::rule())
    , m_previousError(FileFaults::errorNumber())
{
    FileFaults::rule() = std::move(rule);
    FileFaults::errorNumber() = errorNumber;
}

FileFaults::Scope::~Scope()
{
    FileFaults::rule() = std::move(m_previous);
    FileFaults::errorNumber() = m_previousError;
}
