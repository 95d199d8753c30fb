/*
 * Runs a server program as a child process on a temporary folder that holds its settings, data and
 * log. The constructor writes the settings, `addAccount` runs the same program once per account
 * with the same options, and `start` launches the server and learns its port from the log. `login`
 * needs that port, so it comes after a successful `start`.
 */
#include "ServerProgram.h"

#include "OwnedProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <httplib.h>

ServerProgram::ServerProgram(const QString& program, const QString& databaseUrl)
    : m_program(program), m_process(new OwnedProcess)
{
    QFile ini(m_dir.filePath(QStringLiteral("server.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return;
    // Room for an account of 1,000,000 rows and the uploads after.
    ini.write("[Accounts]\nHashStrength=minimum\n[Limits]\nLoginPerMinute=100000\n"
              "[Records]\nMaxRowsPerAccount=2000000\n");
    if (!databaseUrl.isEmpty())
        ini.write("[Database]\nUrl=" + databaseUrl.toUtf8() + "\n");
}

ServerProgram::~ServerProgram()
{
    // Runs before the members are destroyed, so the server is told to end before its folder is
    // removed.
    stop();
}

QStringList ServerProgram::options() const
{
    return {QStringLiteral("--config"), m_dir.filePath(QStringLiteral("server.ini")), QStringLiteral("--data"),
            m_dir.path()};
}

QString ServerProgram::addAccount(const QString& phone)
{
    QProcess add;
    add.start(m_program, options() << QStringLiteral("user") << QStringLiteral("add") << phone);
    if (!add.waitForFinished(60000) || add.exitCode() != 0)
        return QString();
    // The password is the last line printed, whatever comes before it. Empty output still splits
    // into one empty line, so `last` has something to return and the caller gets an empty
    // password.
    const QStringList lines = QString::fromUtf8(add.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    return lines.last().trimmed();
}

bool ServerProgram::start()
{
    // Its log goes to a file: a pipe nobody reads would stop it.
    const QString log = m_dir.filePath(QStringLiteral("server.log"));
    m_process->setStandardErrorFile(log);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(m_program, options() << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0"));
    if (!m_process->waitForStarted(10000))
        return false;
    // The space after the digits is part of the pattern: a line caught half written, with only the
    // first digits of the port, does not match and is read again on the next pass.
    static const QRegularExpression served(QStringLiteral("127\\.0\\.0\\.1:(\\d+) "));
    // Up to 600 passes of 50 ms, about 30 seconds; a server that exits ends the wait early.
    for (int i = 0; i < 600 && m_process->state() == QProcess::Running; ++i) {
        QFile said(log);
        if (said.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch m = served.match(QString::fromUtf8(said.read(64 * 1024)));
            if (m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
        }
        QThread::msleep(50);
    }
    return false;
}

void ServerProgram::stop()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(30000)) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

QByteArray ServerProgram::login(const QString& phone, const QString& password, const std::string& address) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_interface(address);
    client.set_read_timeout(60, 0);
    const std::string body = "mobi=" + QUrl::toPercentEncoding(phone).toStdString() +
                             "&password=" + QUrl::toPercentEncoding(password).toStdString();
    const auto reply = client.Post("/client/login.php", body, "application/x-www-form-urlencoded");
    if (!reply || reply->status != 200)
        return QByteArray();
    static const QRegularExpression token(QStringLiteral("\"token\":\"([^\"]*)\""));
    // Without a match the capture is empty, which reads as refused.
    return token.match(QString::fromStdString(reply->body)).captured(1).toLatin1();
}
