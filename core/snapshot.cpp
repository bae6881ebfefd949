#include "core/snapshot.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/snapshot_records.hpp"
#include "core/surfaces.hpp"
#include "engine/log.hpp"
#include "engine/value_json.hpp"
#include "engine/world.hpp"
#include "levels/music_table.hpp"

using namespace vm;
using nlohmann::json;

namespace {

constexpr const char* kInstancesFile = "instances1.json";

bool g_restoring = false;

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
bool isTouchControl(const Instance& i) {
    for (const char* n : {"obj_mobilecontroller", "obj_mobile_stick", "obj_mobile_buttons"})
        if (ObjectType k = kind(n); k.valid() && i.isKind(k)) return true;
    return false;
}

std::string globalsFile(const std::string& slot) { return slot == kRestartSlot ? "globals.json" : "globals1.json"; }

std::string real(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::optional<double> parseReal(const std::string& s) {
    double v = 0;
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    auto r = std::from_chars(s.data() + b, s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Slot {
    RoomId room;
    double viewX = 0, viewY = 0;
};

std::optional<Slot> readSlot(const std::string& slot) {
    auto lines = save_area().readLines(slot);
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
    if (*r != std::floor(*r) || *r < 0 || *r >= static_cast<double>(assets().rooms().size())) {
        log_warning("snapshot " + slot + ": no room " + real(*r) + " in the room order");
        return std::nullopt;
    }
    return Slot{RoomId{static_cast<int>(*r)}, *x, *y};
}

// The room's instances as the instances file's text; the touch controls are left out.
std::string recordRoom() {
    std::vector<const Instance*> kept;
    for (Instance* i : world().everything())
        if (!isTouchControl(*i)) kept.push_back(i);
    return snapshot::writeRecords(kept);
}

using snapshot::Record;

bool writeInstances(const std::string& text) {
    if (save_area().writeText(kInstancesFile, text)) return true;
    log_warning("snapshot: " + save_area().lastError());
    return false;
}

std::optional<std::vector<Record>> readInstances() {
    auto text = save_area().readText(kInstancesFile);
    if (!text) {
        log_warning(std::string("snapshot ") + kInstancesFile + ": " + text.error);
        return std::nullopt;
    }
    bool notJson = false;
    auto records = snapshot::readRecords(*text, kInstancesFile, &notJson);
    if (notJson) log_warning(std::string("snapshot ") + kInstancesFile + ": not valid JSON");
    return records;
}

void applyGlobals(const json& g) {
    for (auto it = g.begin(); it != g.end(); ++it) {
        if (snapshot_excludes_global(it.key())) continue;
        auto e = globals().find(it.key());
        if (!e) continue;
        if (auto v = from_json_value(e->field->kind, *it)) setField(*e->field, e->base, *v);
    }
}

std::optional<json> readGlobals(const std::string& slot) {
    auto g = save_area().readJson(globalsFile(slot));
    if (!g || !g->is_object()) {
        log_warning("snapshot " + globalsFile(slot) + ": " + (g ? std::string("not an object") : g.error));
        return std::nullopt;
    }
    return *g;
}

void restoreInstances(const std::vector<Record>& records) {
    World& w = world();
    destroyAll("objVan");
    std::unordered_map<std::int64_t, const TypeInfo*> recorded;
    for (const Record& r : records) recorded[r.id] = r.type;
    for (Instance* i : w.everything()) {
        if (isTouchControl(*i)) continue;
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
    scrFreeSurfaces();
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

bool snapshot_restoring() { return g_restoring; }

bool snapshot_excludes_global(const std::string& name) {
    static const char* const kExcluded[] = {"currentsong", "@@",          "live",          "rooms", "bonuslist",
                                            "sprite",      "surf1",       "surf2",         "surf3", "surfacesprites",
                                            "surfacesprite", "room",      "loaded",        "after_game_load"};
    for (const char* e : kExcluded)
        if (name.find(e) != std::string::npos) return true;
    return false;
}

void save_globals_data(const std::string& slot) {
    json o = json::object();
    for (const auto& e : globals().list())
        if (!snapshot_excludes_global(e.field->name)) o[e.field->name] = to_json_value(e.field->get(e.base));
    if (!save_area().writeJson(globalsFile(slot), o)) log_warning("snapshot: " + save_area().lastError());
}

bool load_globals_data(const std::string& slot) {
    auto g = readGlobals(slot);
    if (!g) return false;
    applyGlobals(*g);
    return true;
}

void save_instances_data(const std::string&) { writeInstances(recordRoom()); }

bool load_instances_data(const std::string&) {
    auto records = readInstances();
    if (!records) return false;
    restoreInstances(*records);
    return true;
}

void custom_game_save(const std::string& slot) {
    World& w = world();
    const View& v = w.views()[0];
    if (!save_area().writeLines(slot, {real(w.room().index), real(v.x), real(v.y)}))
        log_warning("snapshot: " + save_area().lastError());
    global.after_game_load = 0;
    global.loaded = 0;
    save_globals_data(slot);

    // The instances are recorded four frames from now. Should the room change or the player die in those
    // frames, the records of this moment are written instead, so a snapshot never lands in another room or
    // without the player it was taken with.
    RoomId roomAtCall = w.room();
    bool playerAtCall = any("objPlayer");
    auto early = std::make_shared<std::string>(recordRoom());
    call_later(2, [] {
        global.after_game_load = 0;
        global.loaded = 0;
    });
    call_later(4, [roomAtCall, playerAtCall, early] {
        bool keepEarly = world().room() != roomAtCall || (playerAtCall && !any("objPlayer"));
        writeInstances(keepEarly ? *early : recordRoom());
    });
}

bool custom_game_load(const std::string& slot) {
    World& w = world();
    auto s = readSlot(slot);
    if (!s) return false;
    auto g = readGlobals(slot);
    if (!g) return false;

    if (slot == kRestartSlot) {
        w.views()[0].x = s->viewX;
        w.views()[0].y = s->viewY;
        global.room = s->room;
        global.loaded = 1;
        global.after_game_load = 1;
        w.room_set_persistent(w.room(), false);
        RoomId holding = assets().findRoom("Room148");
        if (holding.valid()) w.room_goto(holding);
        scrFreeSurfaces();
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

    auto records = readInstances();
    if (!records) return false;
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

void scrCheckpoint() {
    if (global.after_game_load != 0) return;
    if (!any("objEnemy") && !any("objSwat")) return;
    if (!any("objPlayer")) return;
    custom_game_save(kCheckpointSlot);
}
