#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

// A kestrova-server program of its own, reached from outside as a school's
// students reach it: its own data folder (SQLite) or a database address,
// quick password hashes, a free loopback port. Any build of the server
// that takes --config, --data, --listen and "user add" will do, so that
// one build can be measured beside another.
class ServerProgram
{
public:
    ServerProgram(const QString& program, const QString& databaseUrl);
    ~ServerProgram();

    // Makes an account; its password.
    QString addAccount(const QString& phone);
    bool start();
    void stop();
    int port() const { return m_port; }
    qint64 pid() const { return m_process->processId(); }

    // A login from `address`; the token, empty when refused.
    QByteArray login(const QString& phone, const QString& password, const std::string& address) const;

private:
    QStringList options() const;

    QString m_program;
    QTemporaryDir m_dir;
    // Ends with this process (OwnedProcess).
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
