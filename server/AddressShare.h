#pragma once

#include <QString>

#include <string>

// Whose share a client's connections, requests and attempts count in: its
// address, or for IPv6 its /64, which one subscriber holds whole and can
// draw a new address from for every attempt.
namespace AddressShare {

std::string of(const std::string& address);
QString of(const QString& address);

} // namespace AddressShare
