/*
 * Store and lighting calls are recorded as strings in one of two layers that live until the
 * program ends. A store call passes two gates: the global switch tested by storeOn, then the
 * layer's bound flag tested in send. steamdll_init opens both, but steamdll_free closes only the
 * second, so store calls after it return 0 and leave no record.
 */
#include "core/store_platform.hpp"

#include <algorithm>

#include "core/globals.hpp"

namespace {

bool storeOn() { return global.steamon == 1; }

// A call reaches the layer only once it is bound, as an entry point exists only once its library is.
double send(ServiceLayer& layer, const std::string& call) {
    if (!layer.bound) return 0;
    layer.calls.push_back(call);
    return 1;
}

void light(const char* call) {
    if (global.alienware == 1) send(keyboard_lights(), call);
}

}  // namespace

int ServiceLayer::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

StorePlatform& store_platform() {
    static StorePlatform s;
    return s;
}

ServiceLayer& keyboard_lights() {
    static ServiceLayer l;
    return l;
}

void steamdll_init() {
    store_platform().bound = true;
    global.steamon = 1;
    global.steamreload = 0;
}

double SteamInit() { return storeOn() ? send(store_platform(), "SteamInit") : 0; }
double SteamShutdown() { return storeOn() ? send(store_platform(), "SteamShutdown") : 0; }
void steamdll_free() {
    if (storeOn()) store_platform().bound = false;
}

void SteamRunCallbacks() {
    if (!storeOn()) return;
    if (global.steamreload > 0) {
        global.steamreload -= 1;
        return;
    }
    // The first call after steamdll_init finds 0, pumps and sets 60; the next 60 calls only count
    // down, and the one after them pumps again.
    global.steamreload = 60;
    send(store_platform(), "SteamRunCallbacks");
}

double SteamSetAchievement(const std::string& id) {
    if (!storeOn()) return 0;
    StorePlatform& s = store_platform();
    const double r = send(s, "SteamSetAchievement " + id);
    // A repeated id is sent and recorded again, but is listed here only once.
    if (s.bound && std::find(s.achievements.begin(), s.achievements.end(), id) == s.achievements.end())
        s.achievements.push_back(id);
    return r;
}

void SteamIncStat(const std::string& name, double amount) {
    if (storeOn()) {
        StorePlatform& s = store_platform();
        // The total changes only if the layer took the call; a new name starts from 0.
        if (send(s, "SteamIncreaseStat " + name) != 0) s.stats[name] += amount;
    }
    SteamStoreStats();
}

double SteamStoreStats() { return storeOn() ? send(store_platform(), "SteamStoreStats") : 0; }
double SteamCheckFinal() { return storeOn() ? send(store_platform(), "SteamCheckFinal") : 0; }

void scrAlienWareInit() {
    keyboard_lights().bound = true;
    global.alienware = 1;
    send(keyboard_lights(), "AlienInitialize");
}
void scrAlienWarePink() { light("AlienRotatePink"); }
void scrAlienWareYellow() { light("AlienRotateYellow"); }
void scrAlienWareRed() { light("DeathBlink"); }
void scrAlienWareFree() {
    // The release goes out before unbinding, because send drops calls to an unbound layer.
    send(keyboard_lights(), "AlienRelease");
    keyboard_lights().bound = false;
}
