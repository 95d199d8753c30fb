#pragma once

#include "SystemError.h"

#include <QString>

#include <cerrno>

#include <functional>

// A seam for file-operation failures. The file helpers of this folder ask it
// before each step that can fail on a full disk or a locked file; tests set a
// rule to make chosen steps fail (they run as root, where permissions never
// fail). With no rule set nothing fails.
class FileFaults
{
public:
    enum class Step {
        CreateFolder,  // a folder is made
        CreateFile,    // a file is created or opened for writing
        Write,         // bytes are written
        Sync,          // written bytes are flushed to the disk (fsync)
        Rename,        // a temporary file takes the target's name
        Remove,        // a file, link or folder is deleted
        Copy,          // a file is copied
        Open           // a bank is opened by the store
    };
    // True: the step on `path` fails.
    using Rule = std::function<bool(Step step, const QString& path)>;

    // Whether a rule is set: a caller whose path costs something to make
    // (an unnamed temporary file gets a name in its folder) asks first.
    static bool active();
    static bool fails(Step step, const QString& path);
    // The same, with the failure in `error` as a real one would give it.
    static bool fails(Step step, const QString& path, SystemError* error);

    // Sets the rule for as long as the object lives (tests only); the
    // failing steps fail with the system's error `errorNumber` (ENOSPC: a
    // full disk).
    class Scope
    {
    public:
        explicit Scope(Rule rule, int errorNumber = EIO);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Rule m_previous;
        int m_previousError;
    };

private:
    static Rule& rule();
    static int& errorNumber();
};
