// Save-area files as a player's disk may hold them. The first byte picks the file; the rest is its contents.
// The checkpoint files are damaged one at a time beside two good ones, then loaded and played for a few
// frames, so that what a damaged snapshot leaves in the world is exercised too. The progress and settings
// files are read, checked against the ranges their readers promise, and must come back the same after
// being written and read again: what the game writes from a damaged file is what it reads next time.
#include <cmath>
#include <fstream>
#include <optional>

#include "controls/controls.hpp"
#include "controls/touch_layout.hpp"
#include "core/globals.hpp"
#include "core/snapshot.hpp"
#include "core/startup.hpp"
#include "engine/assets.hpp"
#include "fuzz/harness.hpp"
#include "progression/progress_files.hpp"
#include "text/language.hpp"

namespace {

std::unique_ptr<vm::World> g_world;
struct Good {
    std::string slot, globals, instances;
};
std::optional<Good> g_good;

std::string slurp(const std::filesystem::path& p) {
    auto r = vm::read_outside_file(p);
    return r ? *r : std::string();
}

void put(const std::filesystem::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

vm::World& ready() {
    const bool fresh = !g_world || g_world->ended();
    vm::World& w = fuzz::world(g_world, "save");
    if (fresh) {
        w.start(vm::assets().findRoom("rmDevFloor"));
        w.run(30);
        custom_game_save(kCheckpointSlot);
        w.run(5);
        const auto& root = w.saveArea().root();
        if (!g_good)
            g_good = Good{slurp(root / kCheckpointSlot), slurp(root / "globals1.json"), slurp(root / "instances1.json")};
    }
    return w;
}

void require(bool ok) {
    if (!ok) __builtin_trap();
}

bool whole(double v, double lo, double hi) { return v >= lo && v <= hi && v == std::floor(v); }

// Read, write, read again: the second reading must give the same file.
template <class Load, class Save>
void roundTrip(std::string_view file, Load load, Save save) {
    vm::SaveArea& area = vm::save_area();
    save();
    const auto first = area.readText(file);
    load();
    save();
    const auto second = area.readText(file);
    require(static_cast<bool>(first) == static_cast<bool>(second));
    if (first) require(*first == *second);
}

void checkProgress() {
    const ProgressGlobals& p = global;
    require(p.masks.size() == kMasks && p.letter.size() == 16 && p.grade.size() == kChapters &&
            p.highscore.size() == kChapters && p.levels.size() == 22 && global.newgun.size() == 17);
    for (double g : p.grade) require(whole(g, 0, 15));
    const std::vector<double>& newgun = global.newgun;
    for (const std::vector<double>* list : {&p.masks, &p.levels, &p.letter, &newgun})
        for (double d : *list) require(whole(d, 0, 9));
    auto score = [](double v) { return std::fabs(v) <= kMaxSavedNumber; };  // NaN fails it too
    require(score(p.totalscore) && score(p.puzzledone));
    for (double h : p.highscore) require(score(h));
}

void checkUsedItems() {
    const UsedItemGlobals& u = global;
    for (const auto* list : {&u.usedmask, &u.usedgun, &u.usedmelee, &u.usedthrow, &u.usedkill})
        for (double f : *list) require(f == 0 || f == 1);
}

// The progress and settings files, by kind 5 to 10.
void progressFile(int kind, const std::filesystem::path& root, std::string_view body) {
    switch (kind) {
        case 5:
            put(root / std::string(kSavesFile), body);
            scrLoadUnlocked();
            checkProgress();
            scrCheckGrades();
            scrCheckGuns();
            scrCheckLetters();
            scrCheckMasks();
            roundTrip(kSavesFile, scrLoadUnlocked, scrSaveUnlocked);
            break;
        case 6:
            put(root / std::string(kAchievementsFile), body);
            scrLoadAchievements();
            checkUsedItems();
            roundTrip(kAchievementsFile, scrLoadAchievements, scrSaveAchievements);
            break;
        case 7:
            put(root / std::string(kBonusListFile), body);
            scrLoadBonusList();
            require(global.bonuslist.size() <= kMaxBonuses);
            for (const std::string& e : global.bonuslist) require(e.size() <= kMaxBonusLabel);
            roundTrip(kBonusListFile, scrLoadBonusList, scrSaveBonusList);
            break;
        case 8:
            put(root / std::string(kMaskFile), body);
            scrLoadMask();
            require(whole(global.maskindex, 0, kMasks - 1));
            roundTrip(kMaskFile, scrLoadMask, [] { scrSaveMask(global.maskindex); });
            break;
        case 9:
            put(root / std::string(kVolumeFile), body);
            scrLoadVol();
            require(global.mvol >= 0 && global.mvol <= 1 && global.svol >= 0 && global.svol <= 1);
            roundTrip(kVolumeFile, scrLoadVol, scrSaveVol);
            break;
        case 10: {
            put(root / std::string(kLanguageFile), body);
            TextGlobals& t = global;
            if (t.language.empty()) t.language = {"en", "ru"};  // as the touch controller sets them at start
            t.current_lang = readLanguageIndex();
            require(whole(t.current_lang, 0, static_cast<double>(t.language.size()) - 1));
            roundTrip(kLanguageFile, [] { global.current_lang = readLanguageIndex(); }, UpdateLang);
            require(!t.localiz.empty());
            break;
        }
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0) return 0;
    vm::World& w = ready();
    const auto& root = w.saveArea().root();
    const std::string_view body = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 11) {
        case 0:
        case 1:
        case 2: {
            put(root / kCheckpointSlot, g_good->slot);
            put(root / "globals1.json", g_good->globals);
            put(root / "instances1.json", g_good->instances);
            static const char* const kNames[] = {kCheckpointSlot, "globals1.json", "instances1.json"};
            put(root / kNames[data[0] % 11], body);
            custom_game_load(kCheckpointSlot);
            w.run(6);
            // Nothing restored may be a kind that stops the game where it hands over.
            for (vm::Instance* i : w.everything()) require(vm::unbuilt_need(i->typeInfo()).empty());
            break;
        }
        case 3:
            put(root / std::string(kTouchLayoutFile), body);
            loadTouchLayout();
            break;
        case 4:
            put(root / "keyboard.dat", body);
            scrLoadKeys();
            break;
        default: progressFile(data[0] % 11, root, body); break;
    }
    return 0;
}
