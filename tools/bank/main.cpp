#include "BankTool.h"
#include "SqliteClass.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextCodec>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The store's debug lines are for the program's log, not this console.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec(QTextCodec::codecForName("UTF-8"));
    err.setCodec(QTextCodec::codecForName("UTF-8"));
    // The tool's composition root: the one store it works on.
    BankTool tool(*SqliteClass::getInstance(), out, err);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    const int code = tool.run(arguments);
    out.flush();
    err.flush();
    return code;
}
