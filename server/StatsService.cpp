#include "StatsService.h"

#include "AddressShare.h"
#include "InstallStatsSignature.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sodium.h>

namespace {

bool whole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

} // namespace

StatsService::StatsService(InstallStore& installs, const ServerSettings& settings)
    : m_installs(installs), m_signingText(settings.statsKey), m_perAddress(settings.statsPerMinute, 60000),
      m_newPerAddress(settings.statsNewPerAddressPerDay, 24 * 3600 * 1000LL),
      m_perMachine(settings.statsPerMachinePerHour, 3600 * 1000LL)
{
}

bool StatsService::isOn() const
{
    return !m_signingText.isEmpty();
}

QString StatsService::signature(const QString& signingText, const QString& goods, const QString& isn)
{
    return InstallStatsSignature::of(signingText, goods, isn);
}

bool StatsService::wellFormed(const Report& report, StoredInstall& install)
{
    // The program's machine id is 64 hex digits, its edition a letter and
    // an ISN such as "K2027LCYS01K"; the limits leave room, not more.
    if (report.source != QLatin1String("client") || !whole(QStringLiteral("[0-9a-f]{32}"), report.key)
        || !whole(QStringLiteral("[A-Za-z0-9_-]{1,128}"), report.machine)
        || !whole(QStringLiteral("[A-Za-z0-9_.-]{1,32}"), report.goods)
        || !whole(QStringLiteral("[A-Za-z0-9_.-]{1,64}"), report.isn) || !whole(QStringLiteral("[0-9]{1,3}"), report.type)
        || !whole(QStringLiteral("-?[0-9]{1,9}"), report.dlsId))
        return false;
    install.machine = report.machine;
    install.goods = report.goods;
    install.isn = report.isn;
    install.installType = report.type.toInt();
    install.dlsId = report.dlsId.toInt();
    return true;
}

StatsService::Result StatsService::submit(const Report& report, const QString& address)
{
    if (!isOn())
        return Off;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString share = AddressShare::of(address);
    if (!m_perAddress.allow(share, now))
        return Limited;
    StoredInstall install;
    if (!wellFormed(report, install))
        return Refused;
    const QByteArray expected = signature(m_signingText, install.goods, install.isn).toLatin1();
    const QByteArray given = report.key.toLatin1();
    if (given.size() != expected.size() || sodium_memcmp(given.constData(), expected.constData(), size_t(given.size())) != 0)
        return Refused;
    // A new row counts against its address before the machine's own limit
    // takes a key for it, so machine ids made up by the thousand cost an
    // address its day's rows and the server no memory.
    switch (m_installs.knownInstall(install)) {
    case InstallStore::Done:
        break;
    case InstallStore::NotFound:
        if (!m_newPerAddress.allow(share, now))
            return Limited;
        break;
    default:
        return Unavailable;
    }
    if (!m_perMachine.allow(install.machine, now))
        return Limited;
    const QString seen = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    return m_installs.recordInstall(install, seen) == InstallStore::Done ? Accepted : Unavailable;
}
