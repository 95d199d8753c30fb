#pragma once

#include <QByteArray>

// The bank key of the default Config.ini that every copy of the program
// ships with. A bank enciphered with it opens in every copy, so the tools
// that make and publish banks warn a school that uses it. Only a SHA-256
// fingerprint of the key is built in, taken from tools/default-config.ini
// when the build is configured.
class ShippedBankKey
{
public:
    static bool isShipped(const QByteArray& key);
};
