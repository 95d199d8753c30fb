#include "TrustedProxies.h"

#include <arpa/inet.h>

#include <cstring>

std::string TrustedProxies::canonical(const std::string& text)
{
    std::string value = text;
    // "[v6]" and "v4:port" are not what a proxy writes, but are plain to read.
    if (value.size() > 2 && value.front() == '[' && value.find(']') != std::string::npos)
        value = value.substr(1, value.find(']') - 1);
    char out[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (inet_pton(AF_INET, value.c_str(), &v4) == 1 && inet_ntop(AF_INET, &v4, out, sizeof out))
        return out;
    in6_addr v6{};
    if (inet_pton(AF_INET6, value.c_str(), &v6) != 1)
        return std::string();
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        std::memcpy(&v4, v6.s6_addr + 12, 4);
        return inet_ntop(AF_INET, &v4, out, sizeof out) ? std::string(out) : std::string();
    }
    return inet_ntop(AF_INET6, &v6, out, sizeof out) ? std::string(out) : std::string();
}

bool TrustedProxies::set(const std::vector<std::string>& addresses, std::string* bad)
{
    m_addresses.clear();
    for (const std::string& a : addresses) {
        const std::string address = canonical(a);
        if (address.empty()) {
            if (bad)
                *bad = a;
            m_addresses.clear();
            return false;
        }
        m_addresses.insert(address);
    }
    return true;
}

bool TrustedProxies::trusts(const std::string& address) const
{
    return !m_addresses.empty() && m_addresses.count(canonical(address)) > 0;
}

std::string TrustedProxies::clientOf(const std::string& peer, const std::vector<std::string>& forwardedFor) const
{
    if (!trusts(peer))
        return peer;
    std::vector<std::string> hops;
    for (const std::string& value : forwardedFor) {
        size_t at = 0;
        while (at <= value.size()) {
            size_t comma = value.find(',', at);
            if (comma == std::string::npos)
                comma = value.size();
            std::string hop = value.substr(at, comma - at);
            const size_t first = hop.find_first_not_of(" \t");
            const size_t last = hop.find_last_not_of(" \t");
            hops.push_back(first == std::string::npos ? std::string() : hop.substr(first, last - first + 1));
            at = comma + 1;
        }
    }
    // From the nearest hop back: each trusted proxy vouches for the one
    // before it; the first one that is not trusted is the client. What it
    // claims about earlier hops is its own word and counts for nothing.
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        const std::string address = canonical(*it);
        if (address.empty())
            return peer;
        if (!trusts(address))
            return address;
    }
    return peer;
}
