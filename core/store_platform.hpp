// The store platform's achievements and statistics. This machine has no store: the service stays off unless
// switched on, and while on it keeps what it was sent so that tests and tools can see it.
#pragma once

#include <map>
#include <string>
#include <vector>

struct StorePlatform {
    bool on = false;
    std::vector<std::string> achievements;   // granted, in order, each once
    std::map<std::string, double> stats;     // statistic totals
};
StorePlatform& store_platform();

// Grants an achievement while the service is on; does nothing otherwise.
void SteamSetAchievement(const std::string& id);
// Raises a statistic while the service is on; does nothing otherwise (no store to ask to save them).
void SteamIncStat(const std::string& name, double amount);
// Lets the service deliver its pending callbacks; the controllers and menus call it every step.
void SteamRunCallbacks();
