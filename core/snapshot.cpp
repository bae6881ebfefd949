#include "core/snapshot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/save_notice.hpp"
#include "core/snapshot_records.hpp"
#include "core/surfaces.hpp"
#include "engine/log.hpp"
#include "engine/number_text.hpp"
#include "engine/value_json.hpp"
#include "engine/world.hpp"
#include "levels/chapter_chain.hpp"

using namespace vm;
using nlohmann::json;

namespace {

constexpr const char* kInstancesFile = "instances1.json";

bool g_restoring = false;
std::pair<std::uint64_t, std::uint64_t> g_lastCheckpoint;  // the room entry and frame of the last one taken
// Slots a part of whose last save could not be written (a read-only or full save area). What such a slot
// holds is an older snapshot, maybe of another room or run: a load takes none until a save lands whole.
std::vector<std::string> g_lostSlots;
bool slotLost(const std::string& slot) {
    return std::find(g_lostSlots.begin(), g_lostSlots.end(), slot) != g_lostSlots.end();
}
void loseSlot(const std::string& slot) {
    if (!slotLost(slot)) g_lostSlots.push_back(slot);
    save_area().remove(slot);  // where the area still takes that, no later run takes the old one either
}

// Kinds the snapshot treats specially, looked up by name so that the snapshot works before their owners are
// built and follows them once they are.
ObjectType kind(const char* name) {
    const TypeInfo* t = findType(name);
    return t ? t->handle() : ObjectType{};
}
bool any(const char* name) {
    ObjectType k = kind(name);
    return k.valid() && world().exists(k);
}
void destroyAll(const char* name) {
    ObjectType k = kind(name);
    if (!k.valid()) return;
    for (Instance* i : world().all(k)) i->instance_destroy();
}
// The touch controls and the notice that progress cannot be kept live for the whole run, beside any room:
// a snapshot neither records them nor takes them away.
bool isTouchControlKind(const TypeInfo& t) {
    for (const char* n : {"obj_mobilecontroller", "obj_mobile_stick", "obj_mobile_buttons"})
        if (ObjectType k = kind(n); k.valid() && t.isKindOf(*k.info)) return true;
    return false;
}
bool outOfSnapshots(const TypeInfo& t) { return isTouchControlKind(t) || t.isKindOf(objSaveNotice::type()); }
bool outOfSnapshots(const Instance& i) { return outOfSnapshots(i.typeInfo()); }

std::string globalsFile(const std::string& slot) { return slot == kRestartSlot ? "globals.json" : "globals1.json"; }

// A whole line as a number: "143abc" is no number.
std::optional<double> parseReal(const std::string& s) {
    double v = 0;
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    auto r = std::from_chars(s.data() + b, s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    if (std::string_view(r.ptr, s.data() + s.size()).find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return v;
}

// The mark the files of one snapshot share: the globals and the instances are written at different frames,
// so a crash between them leaves files of two saves, which a load must not mix.
std::string g_saveId;
std::string newSaveId() {
    static std::uint64_t next = std::random_device{}() | (std::uint64_t(std::random_device{}()) << 32);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(next++));
    return buf;
}
constexpr const char* kSaveKey = "__save";
constexpr std::size_t kMaxSlotFileBytes = 4096;

struct Slot {
    RoomId room;
    double viewX = 0, viewY = 0;
    std::string saveId;  // empty in a slot written before the mark
};

std::optional<Slot> readSlot(const std::string& slot) {
    auto lines = save_area().readLines(slot, kMaxSlotFileBytes);
    if (!lines) {
        log_warning("snapshot " + slot + ": " + lines.error);
        return std::nullopt;
    }
    if (lines->size() < 3) {
        log_warning("snapshot " + slot + ": expected three lines");
        return std::nullopt;
    }
    auto r = parseReal((*lines)[0]);
    auto x = parseReal((*lines)[1]);
    auto y = parseReal((*lines)[2]);
    if (!r || !x || !y) {
        log_warning("snapshot " + slot + ": not three numbers");
        return std::nullopt;
    }
    if (std::fabs(*x) > kMaxRoomSide * 2 || std::fabs(*y) > kMaxRoomSide * 2) {
        log_warning("snapshot " + slot + ": the view at " + number_text(*x) + ", " + number_text(*y) +
                    " lies outside any room");
        return std::nullopt;
    }
    if (*r != std::floor(*r) || *r < 0 || *r >= static_cast<double>(assets().rooms().size())) {
        log_warning("snapshot " + slot + ": no room " + number_text(*r) + " in the room order");
        return std::nullopt;
    }
    return Slot{RoomId{static_cast<int>(*r)}, *x, *y, lines->size() > 3 ? (*lines)[3] : std::string()};
}

// The room's instances that a snapshot records: all but the touch controls.
std::vector<const Instance*> recordedInstances() {
    std::vector<const Instance*> kept;
    for (Instance* i : world().everything())
        if (!outOfSnapshots(*i)) kept.push_back(i);
    return kept;
}

using snapshot::Record;

// Records no save writes: a touch control or the save notice (the run keeps its own) and a second room
// controller. Restored, either would run beside the one already there.
void leaveOutForeignRecords(std::vector<Record>& records) {
    std::vector<const TypeInfo*> controllers;
    std::erase_if(records, [&controllers](const Record& r) {
        auto drop = [&r](const char* why) {
            log_warning(std::string("snapshot ") + kInstancesFile + ": record \"" + std::to_string(r.id) + "\" (" +
                        r.type->name + ") " + why + "; left out");
            return true;
        };
        if (outOfSnapshots(*r.type)) return drop("is never recorded");
        const TypeInfo* c = one_per_room_kind(*r.type);
        if (!c) return false;
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end())
            return drop(("is a second " + c->name).c_str());
        controllers.push_back(c);
        return false;
    });
}

bool writeInstances(const std::string& text) {
    if (save_area().writeText(kInstancesFile, text)) return true;
    log_warning("snapshot: " + save_area().lastError());
    return false;
}

std::optional<std::vector<Record>> readInstances(std::string* saveId = nullptr) {
    auto text = save_area().readText(kInstancesFile);
    if (!text) {
        log_warning(std::string("snapshot ") + kInstancesFile + ": " + text.error);
        return std::nullopt;
    }
    bool notJson = false;
    auto records = snapshot::readRecords(*text, kInstancesFile, &notJson, saveId);
    if (notJson) log_warning(std::string("snapshot ") + kInstancesFile + ": not valid JSON");
    if (records) leaveOutForeignRecords(*records);
    return records;
}

// Records placed far outside the room they are restored into are refused, as a room file's would be.
bool recordsFitRoom(const std::vector<Record>& records, RoomId room) {
    const RoomLayout& l = world().layout(room);
    for (const Record& r : records) {
        const snapshot::Cell* x = r.find("x");
        const snapshot::Cell* y = r.find("y");
        const double px = x && x->kind == snapshot::Cell::Kind::Number ? x->number : 0;
        const double py = y && y->kind == snapshot::Cell::Kind::Number ? y->number : 0;
        if (!position_in_room(px, py, l.width, l.height)) {
            log_warning(std::string("snapshot ") + kInstancesFile + ": record \"" + std::to_string(r.id) + "\" (" +
                        r.type->name + ") at " + number_text(px) + ", " + number_text(py) +
                        " lies far outside its room");
            return false;
        }
    }
    return true;
}

// Whether every number in a globals value is one a global can hold.
bool numbersFit(const json& v) {
    if (v.is_number()) return std::fabs(v.get<double>()) <= snapshot::kMaxRecordedNumber;
    if (v.is_array())
        for (const json& e : v)
            if (!numbersFit(e)) return false;
    return true;
}

void applyGlobals(const json& g) {
    // Every global by name at once, the first family holding a name answering it (as a lookup by name does),
    // rather than one search through every family for each saved name.
    std::unordered_map<std::string_view, GlobalStore::Entry> byName;
    const auto list = globals().list();
    byName.reserve(list.size());
    for (const auto& e : list) byName.emplace(e.field->name, e);
    for (auto it = g.begin(); it != g.end(); ++it) {
        if (snapshot_excludes_global(it.key())) continue;
        auto e = byName.find(it.key());
        if (e == byName.end()) continue;
        if (auto v = from_json_value(e->second.field->kind, *it)) setField(*e->second.field, e->second.base, *v);
    }
}

std::optional<json> readGlobals(const std::string& slot, std::string* saveId = nullptr) {
    auto g = save_area().readJson(globalsFile(slot));
    if (!g || !g->is_object()) {
        log_warning("snapshot " + globalsFile(slot) + ": " + (g ? std::string("not an object") : g.error));
        return std::nullopt;
    }
    for (auto it = g->begin(); it != g->end(); ++it) {
        if (!numbersFit(*it)) {
            log_warning("snapshot " + globalsFile(slot) + ": " + it.key() + " holds a number out of range");
            return std::nullopt;
        }
    }
    if (saveId) {
        auto mark = g->find(kSaveKey);
        *saveId = mark == g->end() ? std::string() : mark->is_string() ? mark->get<std::string>() : "?";
    }
    json out = std::move(*g);
    out.erase(kSaveKey);
    return out;
}

// The files of a snapshot belong together when they carry one mark (or none, from before the mark).
bool sameSave(const std::string& slot, const std::vector<std::string>& marks) {
    for (const std::string& m : marks) {
        if (m == marks.front()) continue;
        log_warning("snapshot " + slot + ": its files come from different saves (an interrupted save); not loaded");
        return false;
    }
    return true;
}

void restoreInstances(const std::vector<Record>& records) {
    World& w = world();
    destroyAll("objVan");
    std::unordered_map<std::int64_t, const TypeInfo*> recorded;
    for (const Record& r : records) recorded[r.id] = r.type;
    for (Instance* i : w.everything()) {
        if (outOfSnapshots(*i)) continue;
        auto it = recorded.find(i->id.v);
        // A live instance counts as the recorded one only when it is of the recorded kind.
        if (it == recorded.end() || it->second != &i->typeInfo()) i->instance_destroy();
    }
    destroyAll("objPlayerDead");
    g_restoring = true;
    for (const Record& r : records) {
        Instance* inst = w.find(Id(r.id));
        if (inst && &inst->typeInfo() == r.type) {
            inst->path_end();
            inst->create();
        } else {
            auto at = [&r](const char* name) {
                const snapshot::Cell* c = r.find(name);
                return c && c->kind == snapshot::Cell::Kind::Number ? c->number : 0.0;
            };
            inst = w.create(r.type->handle(), at("x"), at("y"));
            if (!inst) continue;
        }
        if (inst->alive()) snapshot::applyRecord(*inst, r);
    }
    g_restoring = false;
}

bool checkpointLoadHere(const Slot& s, const std::vector<Record>& records, const json& globalsSnapshot) {
    World& w = world();
    w.views()[0].x = s.viewX;
    w.views()[0].y = s.viewY;
    global.room = s.room;
    w.room_goto(s.room);
    freeSurfacesForLoad();
    restoreInstances(records);
    if (ObjectType player = kind("objPlayer"); player.valid())
        for (Instance* p : w.all(player)) p->persistent = false;
    w.room_set_persistent(w.room(), true);
    global.loaded = 1;
    global.after_game_load = 1;
    applyGlobals(globalsSnapshot);
    return true;
}

}  // namespace

void snapshot_reset() {
    g_restoring = false;
    g_lostSlots.clear();
    g_lastCheckpoint = {};
    g_saveId.clear();
}

bool snapshot_restoring() { return g_restoring; }

bool snapshot_excludes_global(const std::string& name) {
    static const char* const kExcluded[] = {"currentsong", "@@",          "live",          "rooms", "bonuslist",
                                            "sprite",      "surf1",       "surf2",         "surf3", "surfacesprites",
                                            "surfacesprite", "room",      "loaded",        "after_game_load"};
    for (const char* e : kExcluded)
        if (name.find(e) != std::string::npos) return true;
    return false;
}

namespace {
std::string globalsText() {
    std::vector<std::pair<std::string, Value>> values;
    for (const auto& e : globals().list())
        if (!snapshot_excludes_global(e.field->name)) values.emplace_back(e.field->name, e.field->get(e.base));
    if (!g_saveId.empty()) values.emplace_back(kSaveKey, g_saveId);
    return snapshot::writeObject(std::move(values));
}

bool writeGlobals(const std::string& slot) {
    if (save_area().writeText(globalsFile(slot), globalsText())) return true;
    log_warning("snapshot: " + save_area().lastError());
    return false;
}

// The files of one save, written by the save area's writer so that the game never waits for the disk. A
// file that fails loses the slot at once; once every file has landed, the latest save clears the loss.
struct SaveWrites {
    std::string slot, id;
    int pending = 0;
    bool whole = true;
};

std::function<void(bool)> oneOf(const std::shared_ptr<SaveWrites>& save) {
    ++save->pending;
    return [save](bool landed) {
        if (!landed) {
            log_warning("snapshot: " + save_area().lastError());
            save->whole = false;
            loseSlot(save->slot);
        }
        if (--save->pending == 0 && save->whole && save->id == g_saveId) std::erase(g_lostSlots, save->slot);
    };
}
}  // namespace

void save_globals_data(const std::string& slot) { writeGlobals(slot); }

bool load_globals_data(const std::string& slot) {
    auto g = readGlobals(slot);
    if (!g) return false;
    applyGlobals(*g);
    return true;
}

void save_instances_data(const std::string&) { writeInstances(snapshot::writeRecords(recordedInstances(), g_saveId)); }

bool load_instances_data(const std::string&) {
    auto records = readInstances();
    if (!records) return false;
    restoreInstances(*records);
    return true;
}

void custom_game_save(const std::string& slot) {
    World& w = world();
    const View& v = w.views()[0];
    g_saveId = newSaveId();
    auto save = std::make_shared<SaveWrites>(SaveWrites{slot, g_saveId});
    // Held until the last file is queued, so that a write told early cannot clear the loss for the rest.
    const auto held = oneOf(save);
    save_area().writeLinesLater(slot, {number_text(w.room().index), number_text(v.x), number_text(v.y), g_saveId},
                                oneOf(save));
    global.after_game_load = 0;
    global.loaded = 0;
    save_area().writeTextLater(globalsFile(slot), globalsText(), oneOf(save));

    call_later(2, [] {
        global.after_game_load = 0;
        global.loaded = 0;
    });
    // The level-restart load never reads the instance records, and both slots share their file: written
    // for this slot they would only overwrite the checkpoint's, taken at the same level start, which
    // would then be refused as an interrupted save.
    if (slot == kRestartSlot) {
        held(true);
        return;
    }
    // The instances are recorded four frames from now. Should the room change or the player die in those
    // frames, the records of this moment are written instead, so a snapshot never lands in another room or
    // without the player it was taken with.
    RoomId roomAtCall = w.room();
    bool playerAtCall = any("objPlayer");
    auto early = std::make_shared<snapshot::Capture>(recordedInstances());
    // The mark of this save, even when another save began within the four frames: that one's files then
    // disagree with these until its own instances land.
    call_later(4, [roomAtCall, playerAtCall, early, save, held] {
        bool keepEarly = world().room() != roomAtCall || (playerAtCall && !any("objPlayer"));
        save_area().writeTextLater(kInstancesFile,
                                   keepEarly ? early->text(save->id) : snapshot::writeRecords(recordedInstances(), save->id),
                                   oneOf(save));
        held(true);
    });
}

bool custom_game_load(const std::string& slot) {
    World& w = world();
    // The last save's files are on the disk, and whether they all landed is known.
    save_area().finishWrites();
    if (slotLost(slot)) {
        log_warning("snapshot " + slot + ": the last save could not be written; the older one is not loaded");
        return false;
    }
    auto s = readSlot(slot);
    if (!s) return false;
    std::string globalsMark, instancesMark;
    auto g = readGlobals(slot, &globalsMark);
    if (!g) return false;
    if (slot == kRestartSlot && !sameSave(slot, {s->saveId, globalsMark})) return false;

    if (slot == kRestartSlot) {
        w.views()[0].x = s->viewX;
        w.views()[0].y = s->viewY;
        global.room = s->room;
        global.loaded = 1;
        global.after_game_load = 1;
        w.room_set_persistent(w.room(), false);
        RoomId holding = assets().findRoom("Room148");
        if (holding.valid()) w.room_goto(holding);
        freeSurfacesForLoad();
        applyGlobals(*g);
        json again = *g;
        call_later(2, [again] {
            World& w = world();
            if (save_area().exists("restartmusic1")) {
                sxeasy_stop();
                sxeasy_play(scr_get_music());
                save_area().remove("restartmusic1");
            }
            w.room_set_persistent(w.room(), false);
            auto rooms = global.rooms;
            for (std::size_t k = 0; k < rooms.size(); ++k) {
                RoomId r = rooms[k].first;
                auto visit = [r] {
                    world().room_set_persistent(world().room(), false);
                    world().room_goto(r);
                };
                if (k == 0) visit();
                else call_later(static_cast<int>(k), visit);
            }
            call_later(static_cast<int>(rooms.size()) + 1, [again] {
                World& w = world();
                applyGlobals(again);
                global.rooms = {{w.room(), true}};
                w.room_set_persistent(w.room(), false);
                realcleanmem();
                w.room_goto(global.room);
            });
        });
        return true;
    }

    auto records = readInstances(&instancesMark);
    if (!records) return false;
    if (!sameSave(slot, {s->saveId, globalsMark, instancesMark})) return false;
    if (!recordsFitRoom(*records, s->room)) return false;
    if (s->room == w.room()) return checkpointLoadHere(*s, *records, *g);

    // Recorded in another room: go there first, then restore, so the records meet the room they came from.
    global.after_game_load = 1;
    w.room_goto(s->room);
    auto kept = std::make_shared<std::vector<Record>>(std::move(*records));
    Slot at = *s;
    json gl = *g;
    call_later(1, [kept, at, gl] {
        if (world().room() == at.room) checkpointLoadHere(at, *kept, gl);
    });
    return true;
}

void scrSceneCheckpoint() {
    global.loaded = global.after_game_load = 1;
    const std::vector<double> fingers = global.device_used_figers;
    std::fill(global.device_used_figers.begin(), global.device_used_figers.end(), 0.0);
    custom_game_save(kCheckpointSlot);
    global.device_used_figers = fingers;
    global.loaded = global.after_game_load = 0;
}

void scrCheckpoint() {
    if (global.after_game_load != 0) return;
    if (!any("objEnemy") && !any("objSwat")) return;
    if (!any("objPlayer")) return;
    // One moment takes one checkpoint, however many controllers a damaged room holds to ask for it at its
    // start: each more would only write the same moment again and keep its own hold on the room.
    const std::pair moment(world().room_entry(), world().frame());
    if (g_lastCheckpoint == moment) return;
    g_lastCheckpoint = moment;
    custom_game_save(kCheckpointSlot);
}
