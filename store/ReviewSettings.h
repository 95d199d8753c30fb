#pragma once

// The [Review] keys of Config.ini, read once per call; a missing or
// unreadable value gives its default, a value out of range is held at the
// nearest bound.
struct ReviewSettings
{
    bool enabled = true;
    int dailyLimit = 100;
    double retention = 0.90;

    static constexpr int kMinimumLimit = 1;
    static constexpr int kMaximumLimit = 10000;
    static constexpr double kMinimumRetention = 0.70;
    static constexpr double kMaximumRetention = 0.99;

    static ReviewSettings load();
};
