/*
 * Reduces an address's text to the key its counts go under; text that does not parse as IPv6,
 * plain IPv4 included, comes back unchanged.
 */
#include "AddressShare.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace AddressShare {

std::string of(const std::string& address)
{
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    // Clears the low 64 of 128 bits.
    std::memset(v6.s6_addr + 8, 0, 8);
    char prefix[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, prefix, sizeof prefix);
    return std::string(prefix) + "/64";
}

QString of(const QString& address)
{
    return QString::fromStdString(of(address.toStdString()));
}

} // namespace AddressShare
