#include "core/store_platform.hpp"

#include <algorithm>

StorePlatform& store_platform() {
    static StorePlatform s;
    return s;
}

void SteamSetAchievement(const std::string& id) {
    StorePlatform& s = store_platform();
    if (!s.on) return;
    if (std::find(s.achievements.begin(), s.achievements.end(), id) == s.achievements.end())
        s.achievements.push_back(id);
}

void SteamIncStat(const std::string& name, double amount) {
    StorePlatform& s = store_platform();
    if (!s.on) return;
    s.stats[name] += amount;
}

// Nothing is pending without a store.
void SteamRunCallbacks() {}
