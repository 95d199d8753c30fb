#pragma once

#include <QString>

// The server's uploads from outside, this build beside an earlier one:
// uploads a second at 16, 64 and 256 clients, kept-open and new
// connections, on SQLite and PostgreSQL, with SQLite's own floor beside
// them; and a 50-record upload's time as its account grows.
namespace UploadFigures {

struct Options
{
    // An earlier build of kestrova-server to run in turns with this one;
    // empty: this one alone.
    QString against;
    double seconds = 4;
    // Runs of each server at each load, in turns (A B, then B A, ...).
    int repeats = 2;
    // Account sizes as well (fills an account to 1,000,000 rows on each).
    bool sizes = false;
    // "sqlite" or "postgres" alone; empty: both.
    QString store;
};

// Prints the figures; nonzero when a server could not be measured.
int run(const Options& options);

} // namespace UploadFigures
