// The store platform's achievements and statistics, and the keyboard lighting. This machine has neither
// service and no library is ever loaded for them: binding one switches on our own layer, which answers as a
// service would and records every call it was sent, so that tests and tools can see it. While a service is
// switched off its wrappers return at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/globals.hpp"

struct StoreGlobals {
    double steamon = 0;      // 1: the achievements service is on
    double steamreload = 0;  // frames until the next callback pump
    double alienware = 0;    // 1: the keyboard lighting is on
    VM_GLOBALS(StoreGlobals, steamon, steamreload, alienware)
};

// What a service was sent, in order ("SteamInit", "SteamSetAchievement ACH_...", "AlienRotatePink").
struct ServiceLayer {
    bool bound = false;
    std::vector<std::string> calls;
    int count(const std::string& call) const;
};

struct StorePlatform : ServiceLayer {
    std::vector<std::string> achievements;  // granted, in order, each once
    std::map<std::string, double> stats;    // statistic totals
};
StorePlatform& store_platform();
ServiceLayer& keyboard_lights();

// ---- achievements service
// Binds the store layer and switches the service on.
void steamdll_init();
double SteamInit();
double SteamShutdown();
void steamdll_free();
// Pumps the service's callbacks once every 61 calls; the controllers and menus call it every step.
void SteamRunCallbacks();
double SteamSetAchievement(const std::string& id);
// Adds to a statistic, then stores the statistics (which does nothing while the service is off).
void SteamIncStat(const std::string& name, double amount);
double SteamStoreStats();
double SteamCheckFinal();

// ---- keyboard lighting
// Binds the lighting layer, switches it on and initialises it.
void scrAlienWareInit();
void scrAlienWarePink();
void scrAlienWareYellow();
void scrAlienWareRed();
// Releases the lighting and unbinds it, whether switched on or not.
void scrAlienWareFree();
