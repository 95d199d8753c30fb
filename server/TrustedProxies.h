#pragma once

#include <set>
#include <string>
#include <vector>

// The proxies a school names in server.ini ([Server] TrustedProxies): only
// a request that comes from one of them is believed about who sent it,
// through its X-Forwarded-For header. From anyone else the header means
// nothing.
class TrustedProxies
{
public:
    TrustedProxies() = default;
    // Addresses as the setting lists them; false with the first one that
    // is not an IPv4 or IPv6 address.
    bool set(const std::vector<std::string>& addresses, std::string* bad = nullptr);

    bool empty() const { return m_addresses.empty(); }
    bool trusts(const std::string& address) const;
    // Who sent a request that reached us from `peer`: the nearest address
    // in X-Forwarded-For (`forwardedFor`, the header values in order) that
    // is not itself a trusted proxy; `peer` when it is not trusted or the
    // header names nobody usable.
    std::string clientOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const;

    // `text` in the form the system writes it ("::ffff:1.2.3.4" as
    // "1.2.3.4"), or empty when it is no address.
    static std::string canonical(const std::string& text);

private:
    std::set<std::string> m_addresses;
};
