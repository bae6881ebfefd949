#include "core/snapshot.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/surfaces.hpp"
#include "engine/log.hpp"
#include "engine/value_json.hpp"
#include "engine/world.hpp"
#include "levels/music_table.hpp"

using namespace vm;
using nlohmann::json;

namespace {

constexpr const char* kInstancesFile = "instances1.json";
constexpr int kRecordedAlarms = 9;  // alarm0 to alarm8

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

json record(const Instance& inst) {
    json o = json::object();
    for (const FieldInfo* f : inst.typeInfo().allFields())
        o[f->name] = to_json_value(f->get(static_cast<const Instance*>(&inst)));
    o["__id"] = std::to_string(inst.id.v);
    o["object_index"] = inst.typeInfo().name;
    for (int a = 0; a < kRecordedAlarms; ++a) o["alarm" + std::to_string(a)] = inst.alarm[a];
    return o;
}

json recordRoom() {
    json all = json::object();
    for (Instance* i : world().everything())
        if (!isTouchControl(*i)) all[std::to_string(i->id.v)] = record(*i);
    return all;
}

// A record's id, or nothing when its key is not a whole number.
std::optional<std::int64_t> recordId(const std::string& key) {
    std::int64_t v = 0;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size()) return std::nullopt;
    return v;
}

// The instances file, checked whole before anything is touched.
struct Record {
    std::int64_t id;
    const TypeInfo* type;
    const json* values;
};
std::optional<std::vector<Record>> readInstances(const json& file) {
    if (!file.is_object()) return std::nullopt;
    std::vector<Record> out;
    for (auto it = file.begin(); it != file.end(); ++it) {
        auto id = recordId(it.key());
        if (!id || !it->is_object()) return std::nullopt;
        auto obj = it->find("object_index");
        if (obj == it->end() || !obj->is_string()) return std::nullopt;
        const TypeInfo* t = findType(obj->get<std::string>());
        if (!t || !t->make) {
            log_warning(std::string(kInstancesFile) + ": unknown object type " + obj->get<std::string>());
            return std::nullopt;
        }
        out.push_back({*id, t, &*it});
    }
    // Records in creation order, as the ids were handed out.
    std::sort(out.begin(), out.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
    return out;
}

void applyRecord(Instance& inst, const json& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& name = it.key();
        if (name == "object_index" || name == "__id") continue;
        if (name.size() == 6 && name.rfind("alarm", 0) == 0 && name[5] >= '0' && name[5] < '0' + kRecordedAlarms) {
            if (it->is_number()) inst.alarm[name[5] - '0'] = it->get<double>();
            continue;
        }
        const FieldInfo* f = inst.typeInfo().findField(name);
        if (!f) continue;  // a field this build no longer has
        if (auto v = from_json_value(f->kind, *it)) setField(*f, static_cast<Instance*>(&inst), *v);
    }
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
            const json& v = *r.values;
            double x = v.contains("x") && v["x"].is_number() ? v["x"].get<double>() : 0;
            double y = v.contains("y") && v["y"].is_number() ? v["y"].get<double>() : 0;
            inst = w.create(r.type->handle(), x, y);
            if (!inst) continue;
        }
        if (inst->alive()) applyRecord(*inst, *r.values);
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

void save_instances_data(const std::string&) {
    if (!save_area().writeJson(kInstancesFile, recordRoom())) log_warning("snapshot: " + save_area().lastError());
}

bool load_instances_data(const std::string&) {
    auto file = save_area().readJson(kInstancesFile);
    if (!file) {
        log_warning(std::string("snapshot ") + kInstancesFile + ": " + file.error);
        return false;
    }
    auto records = readInstances(*file);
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
    auto early = std::make_shared<json>(recordRoom());
    call_later(2, [] {
        global.after_game_load = 0;
        global.loaded = 0;
    });
    call_later(4, [roomAtCall, playerAtCall, early] {
        bool keepEarly = world().room() != roomAtCall || (playerAtCall && !any("objPlayer"));
        json records = keepEarly ? *early : recordRoom();
        if (!save_area().writeJson(kInstancesFile, records)) log_warning("snapshot: " + save_area().lastError());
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

    auto file = save_area().readJson(kInstancesFile);
    if (!file) {
        log_warning(std::string("snapshot ") + kInstancesFile + ": " + file.error);
        return false;
    }
    auto records = readInstances(*file);
    if (!records) return false;
    if (s->room == w.room()) return checkpointLoadHere(*s, *records, *g);

    // Recorded in another room: go there first, then restore, so the records meet the room they came from.
    global.after_game_load = 1;
    w.room_goto(s->room);
    auto keepFile = std::make_shared<json>(std::move(*file));
    Slot at = *s;
    json gl = *g;
    call_later(1, [keepFile, at, gl] {
        if (world().room() != at.room) return;
        auto again = readInstances(*keepFile);
        if (again) checkpointLoadHere(at, *again, gl);
    });
    return true;
}

void scrCheckpoint() {
    if (global.after_game_load != 0) return;
    if (!any("objEnemy") && !any("objSwat")) return;
    if (!any("objPlayer")) return;
    custom_game_save(kCheckpointSlot);
}
