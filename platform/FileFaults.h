#pragma once

#include <QString>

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
        Rename,        // a temporary file takes the target's name
        Remove,        // a file, link or folder is deleted
        Copy,          // a file is copied
        Open           // a bank is opened by the store
    };
    // True: the step on `path` fails.
    using Rule = std::function<bool(Step step, const QString& path)>;

    static bool fails(Step step, const QString& path);

    // Sets the rule for as long as the object lives (tests only).
    class Scope
    {
    public:
        explicit Scope(Rule rule);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Rule m_previous;
    };

private:
    static Rule& rule();
};
