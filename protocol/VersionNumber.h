#pragma once

#include <QString>

// Update versions as the updater reads them: decimal texts with three
// decimals ("1.023"), compared as single-precision numbers brought to three
// decimals. The server refuses a release by the same rule the updater uses
// to decide whether a version is newer.
namespace VersionNumber {

// Texts that are no numbers, and non-finite ones, count as 0.
float toNumber(const QString& text);
float threeDecimals(float value);
// True when the updater at `local` would take `server` as newer.
bool isAbove(const QString& server, const QString& local);
// A version the updater steps through exactly: "d.ddd" (one or two integer
// digits), above 0.
bool isCanonical(const QString& text);
// The version one step (0.001) above `text`, as the updater lists it.
QString next(const QString& text);

} // namespace VersionNumber
