/*
 * Builds each laid-out room in a world of its own, copies out what the checks need and then judges
 * the copies. check() takes the room order, load() turns each room into a Loaded record, and
 * checkExits() and checkReach() write problems from those records. The loads all come before the
 * checks, because a room with no placed player takes its starts from the exits of other rooms.
 * Loading goes through shared state (the game state, the log sink, global.grid), so rooms are
 * loaded one at a time and each load resets the game state before and after itself.
 */
#include "tools/rooms/checker.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "enemies/path_grid.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/doors.hpp"
#include "levels/elevator.hpp"
#include "levels/props.hpp"
#include "levels/transit.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "progression/collectibles.hpp"

namespace rooms {
namespace {

namespace fs = std::filesystem;
using vm::Instance;
using vm::RoomId;

// The side of a path grid cell in room units. cellOf() uses it to index the grid taken from
// global.grid, so it has to agree with the cell size of that grid.
constexpr double kCell = 16;

// A plain copy of an exit's values, which stays usable once the world that held the instance is
// gone.
struct Exit {
    std::string kind;
    double x = 0, y = 0;     // where it stands
    double cx = 0, cy = 0;   // the middle of its mask: where a player touching it is
    std::string target;      // "" when it leads nowhere
    bool inOrder = false;
    bool walks = false;      // a walk-off or shifted exit, with a way out
    // addx and addy are the way out that the road's table is compared with; movex and movey are
    // added to the mask's middle to get the spot where the player stands in the next room.
    double addx = 0, addy = 0, movex = 0, movey = 0;
};

struct Thing {
    std::string what;  // kind and place, for messages
    double x = 0, y = 0;
    std::string inside;  // the wall or furniture its mask meets, if any
};

// What is kept of a room after its world is destroyed. It holds strings, numbers and a grid but no
// instance pointers, so the records can be compared with one another later.
struct Loaded {
    std::string name;
    // False for a room loaded just for the exits it may have into others.
    bool reported = false;
    // Stays false when an override could not be read as a room; the exits, targets and grid are
    // then unfilled and just the warnings count.
    bool built = false;
    std::vector<std::string> warnings;
    std::vector<Exit> exits;
    std::vector<std::pair<double, double>> players;
    std::vector<Thing> targets;  // hostiles, tokens, hidden masks
    vm::MpGrid grid;
};

// The road's exits where the rows fix them: target and way out.
struct Way {
    std::string target;
    int addx = 0, addy = 0;
    // The order the multiset in checkExits() needs; two ways are equal when target and both steps
    // agree.
    bool operator<(const Way& o) const { return std::tie(target, addx, addy) < std::tie(o.target, o.addx, o.addy); }
};

struct Fixed {
    const char* room;
    std::vector<Way> ways;  // empty: the room has no exit
};

// A row with no ways says the room must have no walking exit, while a room without a row goes on
// to the name rules in fixedWays(). A target listed twice with different steps, as for
// rmApartment2Entrance, needs two exits, one for each direction.
const Fixed kRoad[] = {
    {"rmTutorial", {}},
    {"rmTrainstationEntrance", {{"rmTrainstationDownstairs", 0, -1}}},
    {"rmTrainstationDownstairs", {{"rmTrainstationEntrance", 0, 1}}},
    {"rmAlley", {}},
    {"rmApartment1Entrance", {{"rmApartment1Upstairs", 1, 0}}},
    {"rmApartment1Upstairs", {{"rmApartment1Entrance", -1, 0}}},
    {"rmApartment2Entrance", {{"rmApartment2Upstairs", -1, 0}, {"rmApartment2Upstairs", 1, 0}}},
    {"rmApartment2Upstairs", {{"rmApartment2Entrance", 1, 0}, {"rmApartment2Entrance", -1, 0}}},
    {"rmHouse1Downstairs", {{"rmHouse1Upstairs", 0, -1}}},
    {"rmHouse1Upstairs", {{"rmHouse1Downstairs", 0, 1}}},
    {"rmHouse5Downstairs", {{"rmHouse5Upstairs", 0, -1}}},
    {"rmHouse5Upstairs", {{"rmHouse5Downstairs", 0, 1}}},
    {"rmHouse3Basement", {{"rmHouse3Downstairs", 0, -1}}},
    {"rmHouse3Downstairs", {{"rmHouse3Basement", 0, 1}, {"rmHouse3Upstairs", 0, 1}}},
    {"rmHouse3Upstairs", {{"rmHouse3Downstairs", 0, -1}}},
    {"rmSequence12c", {}},  // the second state of its flat has no way out of its own
};

bool secondCharacter(const std::string& room) { return room.rfind("rmMCSequence", 0) == 0; }

// What the road fixes for a room, if anything: the table above, a first character's home (out to the room
// below, walking left) or the car room below one (back up, walking right). Each way must have its exit.
std::optional<std::vector<Way>> fixedWays(const std::string& room) {
    // The table comes first, so a room listed here never reaches the rules below, even if its name
    // ends in "Downstairs".
    for (const Fixed& f : kRoad)
        if (room == f.room) return f.ways;
    const RoomId id = vm::assets().findRoom(room);
    if (startRoom(id) && !secondCharacter(room))
        return std::vector<Way>{{std::string(vm::assets().name(downstairsOf(id))), -1, 0}};
    const std::string suffix = "Downstairs";
    // The strict size test keeps a room named just "Downstairs" from being cut to an empty name.
    if (room.size() > suffix.size() && room.compare(room.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string above = room.substr(0, room.size() - suffix.size());
        if (startRoom(vm::assets().findRoom(above)) && !secondCharacter(above)) return std::vector<Way>{{above, 1, 0}};
    }
    // No value means the road fixes nothing and the exits are free; an empty list would mean that
    // no exit is allowed.
    return std::nullopt;
}

// The text begins with the type's name, and checkExits() relies on that when it looks for
// "objHospitalElevator" at the start of an exit's kind.
std::string place(const Instance& i) {
    std::ostringstream s;
    s << i.typeInfo().name << " at (" << i.x << "," << i.y << ")";
    return s.str();
}

// Up is a negative addy, as y grows downwards. Steps other than the four unit ones are printed as
// numbers, so an odd setting shows as it is.
std::string wayName(double addx, double addy) {
    if (addx == 1 && addy == 0) return "walking right";
    if (addx == -1 && addy == 0) return "walking left";
    if (addx == 0 && addy == -1) return "walking up";
    if (addx == 0 && addy == 1) return "walking down";
    std::ostringstream s;
    s << "with the way out (" << addx << "," << addy << ")";
    return s.str();
}

// No value means the file could not be opened, which load() takes as "no override"; an empty file
// gives an empty string instead.
std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The kinds the player must get to: what keeps the exits shut, the letter and the masks.
bool isTarget(const Instance& i) {
    return i.isKind(vm::obj<objEnemy>()) || i.isKind(vm::obj<objKnockedOut>()) ||
           i.isKind(vm::obj<objEHideM16>()) || i.isKind(vm::obj<objESubwayStatic>()) ||
           i.isKind(vm::obj<objToken>()) || i.isKind(vm::obj<objSecretMask>()) ||
           i.isKind(vm::obj<objMaskCorpse>());
}

// Falls back to the instance's own position when it has no mask.
void middleOf(const Instance& i, double& cx, double& cy) {
    cx = i.x;
    cy = i.y;
    if (auto shape = vm::mask_shape(i, i.x, i.y)) {
        cx = (shape->bounds.x0 + shape->bounds.x1) / 2;
        cy = (shape->bounds.y0 + shape->bounds.y1) / 2;
    }
}

// Rounds down and not towards zero, so a point just left of the room stays outside it: -1 gives
// cell -1, where a plain cast would give 0.
int cellOf(double v) { return static_cast<int>(std::floor(v / kCell)); }

// Runs one room headless and returns its record. Messages logged meanwhile are caught in `lines`,
// and the world's scope closes before the old sink returns, so those from its teardown are caught
// too.
Loaded load(const std::string& name, const Options& o, const fs::path& saveDir) {
    Loaded out;
    out.name = name;
    resetGameState();
    std::vector<std::string> lines;
    vm::LogSink old = vm::set_log_sink([&](const std::string& l) { lines.push_back(l); });
    {
        vm::World w({.dataDir = o.dataDir, .saveDir = saveDir, .seed = 1});
        const RoomId id = vm::assets().findRoom(name);
        bool built = true;
        if (!o.overrides.empty()) {
            // An override that cannot be opened is passed over, and the room is then started from
            // the data folder's layout.
            if (auto text = readFile(o.overrides / (name + ".room"))) {
                try {
                    w.defineRoom(name, *text);
                } catch (const vm::RoomFileError& e) {
                    // Given the same prefix as a logged warning so that the filter at the end of
                    // load() keeps it.
                    lines.push_back(std::string("warning: ") + e.what());
                    built = false;
                }
            }
        }
        if (built) {
            out.built = true;
            // The order matters: the room is started, its path grid built, and the grid taken from
            // the global before resetGameState() runs again below.
            w.start(id);
            scrInitPathFinding();
            out.grid = global.grid;
            // Every locked door opens in play (a key, the tutorial's host, a scene), so the walk goes through.
            for (objDoorV* d : w.all<objDoorV>())
                if (d->solid)
                    if (auto shape = vm::mask_shape(*d, d->x, d->y))
                        for (int cy = cellOf(shape->bounds.y0); cy * kCell < shape->bounds.y1; ++cy)
                            for (int cx = cellOf(shape->bounds.x0); cx * kCell < shape->bounds.x1; ++cx)
                                out.grid.clear_cell(cx, cy);
            for (Instance* i : w.everything()) {
                if (i->isKind(vm::obj<objPlayer>())) out.players.emplace_back(i->x, i->y);
                if (isTarget(*i)) {
                    // Walls are tried before furniture and the first hit is kept, so a target is
                    // reported as standing inside one thing at most.
                    Thing t{place(*i), i->x, i->y, ""};
                    for (vm::ObjectType k : {vm::obj<objSolid>(), vm::obj<objFurniture>()})
                        if (Instance* in = i->instance_place(i->x, i->y, k); in && t.inside.empty()) t.inside = place(*in);
                    out.targets.push_back(std::move(t));
                }
                Exit e;
                vm::RoomId to;
                if (auto* t = dynamic_cast<objTransitioner*>(i)) {
                    to = t->nextroom;
                    // Set for transitioners alone, so the road's fixed ways are matched against
                    // these, while elevators are held just to the rule about the room order.
                    e.walks = true;
                    e.addx = t->addx;
                    e.addy = t->addy;
                    if (auto* s = dynamic_cast<objTeleporter*>(i)) {
                        e.movex = s->movex;
                        e.movey = s->movey;
                    }
                } else if (auto* el = dynamic_cast<objElevator*>(i)) {
                    to = el->nextroom;
                    e.movex = el->movex;
                    e.movey = el->movey;
                } else if (auto* he = dynamic_cast<objHospitalElevator*>(i)) {
                    to = he->nextroom;
                    e.movex = he->movex;
                    e.movey = he->movey;
                } else {
                    // Anything that is no exit stops here; a player or target was already recorded
                    // above.
                    continue;
                }
                e.kind = place(*i);
                e.x = i->x;
                e.y = i->y;
                middleOf(*i, e.cx, e.cy);
                // An exit without a valid room keeps its empty target, which checkExits() reports.
                if (to.valid()) {
                    e.target = std::string(vm::assets().name(to));
                    const auto& order = vm::assets().rooms();
                    e.inOrder = std::find(order.begin(), order.end(), e.target) != order.end();
                }
                out.exits.push_back(std::move(e));
            }
        }
    }
    // The temporary sink refers to the local `lines`, so the old one must be back before this
    // function returns.
    vm::set_log_sink(old);
    resetGameState();
    // The prefix is nine characters long, which is what substr(9) cuts off. Other log lines are
    // dropped.
    for (const std::string& l : lines)
        if (l.rfind("warning: ", 0) == 0) out.warnings.push_back(l.substr(9));
    return out;
}

// The free cells a walker can reach from any of the starts (4-way steps: a diagonal step of the grid never
// cuts a blocked corner, so this is the same set).
std::vector<bool> reachable(const vm::MpGrid& g, const std::vector<std::pair<int, int>>& starts) {
    const int w = g.hcells(), h = g.vcells();
    // One flag a cell, row by row: on a grid 20 cells wide, cell (3,2) is at 2 * 20 + 3 = 43.
    // checkReach() indexes the result the same way.
    std::vector<bool> seen(static_cast<std::size_t>(w) * h, false);
    std::deque<std::pair<int, int>> open;
    for (auto [x, y] : starts)
        if (!g.blocked(x, y) && !seen[y * w + x]) {
            // Cells are marked when queued, not when taken out, so none is queued twice, even if
            // two starts share a cell.
            seen[y * w + x] = true;
            open.emplace_back(x, y);
        }
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            // Neighbours are not range-checked here, so blocked() has to answer true outside the
            // grid; it is asked first, before `seen` is indexed.
            if (g.blocked(nx, ny) || seen[ny * w + nx]) continue;
            seen[ny * w + nx] = true;
            open.emplace_back(nx, ny);
        }
    }
    return seen;
}

// The free cell nearest a point within two cells of it, for a start that stands on a cell's edge.
std::optional<std::pair<int, int>> freeCellNear(const vm::MpGrid& g, double x, double y) {
    // Searches in square rings: the point's own cell, then the 8 around it, then the 16 around
    // those. The test on the larger offset skips cells of inner rings already tried, so a nearer
    // ring wins; within a ring the upper row goes first, from left to right.
    const int cx = cellOf(x), cy = cellOf(y);
    for (int r = 0; r <= 2; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == r && !g.blocked(cx + dx, cy + dy))
                    return std::make_pair(cx + dx, cy + dy);
    return std::nullopt;
}

// Holds every exit to the room order first, then crosses the walking exits off against the ways
// the road fixes. What is left on either side is a problem.
void checkExits(const Loaded& r, std::vector<Problem>& out) {
    for (const Exit& e : r.exits) {
        // The entrance's lift is only where the patient arrives; he leaves by the front doors.
        const bool arrival = r.name == "rmHospitalEntrance" && e.kind.rfind("objHospitalElevator", 0) == 0;
        if (e.target.empty()) {
            if (!arrival) out.push_back({r.name, e.kind + " leads to no room"});
        } else if (!e.inOrder) out.push_back({r.name, e.kind + " leads to " + e.target + ", which is not in the room order"});
    }
    const auto fixing = fixedWays(r.name);
    if (!fixing) return;
    const std::vector<Way>* ways = &*fixing;
    // A multiset, so that a way listed twice would need two exits; each matching exit uses up one
    // entry.
    std::multiset<Way> wanted(ways->begin(), ways->end());
    std::vector<const Exit*> extra;
    for (const Exit& e : r.exits) {
        if (!e.walks) continue;
        auto it = wanted.find({e.target, static_cast<int>(e.addx), static_cast<int>(e.addy)});
        // The lookup casts the steps to int, so the real values are compared again: an addx of 1.5
        // is found as 1 but then fails here and counts as extra.
        if (it != wanted.end() && e.addx == it->addx && e.addy == it->addy) wanted.erase(it);
        else extra.push_back(&e);
    }
    if (ways->empty()) {
        for (const Exit* e : extra) out.push_back({r.name, e->kind + " is an exit in a room the road leaves by no exit"});
        return;
    }
    // An exit with the wrong target can bring two messages: one here for the exit itself, and one
    // below for the way it left unmatched.
    for (const Exit* e : extra) {
        std::string should;
        for (const Way& w : *ways) should += (should.empty() ? "" : " or ") + w.target + " " + wayName(w.addx, w.addy);
        out.push_back({r.name, e->kind + " leads to " + (e->target.empty() ? "nowhere" : e->target) + " " +
                                   wayName(e->addx, e->addy) + "; the road leaves here to " + should});
    }
    for (const Way& w : wanted)
        out.push_back({r.name, "no exit leads to " + w.target + " " + wayName(w.addx, w.addy)});
}

// Where the player starts: a placed player, else wherever an exit of another room leaves him.
std::vector<std::pair<double, double>> startsOf(const Loaded& r, const std::vector<Loaded>& all) {
    // A placed player rules out the exits. Otherwise an exit with its middle at (100,200) and a
    // shift of (0,-32) gives a start at (100,168). Exits leading back into their own room do not
    // count.
    std::vector<std::pair<double, double>> starts = r.players;
    if (starts.empty())
        for (const Loaded& q : all)
            for (const Exit& e : q.exits)
                if (e.target == r.name && q.name != r.name) starts.emplace_back(e.cx + e.movex, e.cy + e.movey);
    return starts;
}

// `drawing` is null unless this room's grid was asked for; a room without targets is then skipped,
// as there is nothing to walk to.
void checkReach(const Loaded& r, const std::vector<Loaded>& all, std::vector<Problem>& out, std::string* drawing) {
    if (r.targets.empty() && !drawing) return;
    const std::vector<std::pair<double, double>> starts = startsOf(r, all);
    if (starts.empty()) {
        out.push_back({r.name, "has hostiles or pick-ups but no player start: no placed player and no exit leads in"});
        return;
    }
    std::vector<std::pair<int, int>> cells;
    for (auto [x, y] : starts) {
        // A walled-in start is reported and left out, while the others still count. If none is
        // left, nothing is reachable and each target is reported as well.
        if (auto c = freeCellNear(r.grid, x, y)) cells.push_back(*c);
        else {
            std::ostringstream s;
            s << "the player's start (" << x << "," << y << ") is walled in on the path grid";
            out.push_back({r.name, s.str()});
        }
    }
    const std::vector<bool> seen = reachable(r.grid, cells);
    const int w = r.grid.hcells();
    // Stays empty when no drawing is wanted.
    std::vector<std::string> rows;
    if (drawing)
        for (int y = 0; y < r.grid.vcells(); ++y) {
            rows.emplace_back();
            for (int x = 0; x < w; ++x) rows.back() += r.grid.blocked(x, y) ? '#' : seen[y * w + x] ? 'o' : '.';
        }
    // Points outside the drawing are ignored, since a target or a start may stand beyond the grid.
    auto mark = [&](double px, double py, char c) {
        const int x = cellOf(px), y = cellOf(py);
        if (y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < w) rows[y][x] = c;
    };
    for (const Thing& t : r.targets) {
        if (!t.inside.empty()) out.push_back({r.name, t.what + " stands inside " + t.inside});
        // A target counts as reached when its own cell or one of the 8 around it is, because its
        // own cell may be blocked. One at (40,40) is in cell (2,2), so any reachable cell from
        // (1,1) to (3,3) will do.
        const int cx = cellOf(t.x), cy = cellOf(t.y);
        bool ok = false;
        for (int dy = -1; dy <= 1 && !ok; ++dy)
            for (int dx = -1; dx <= 1 && !ok; ++dx) {
                const int x = cx + dx, y = cy + dy;
                ok = !r.grid.blocked(x, y) && seen[y * w + x];
            }
        if (!ok) {
            if (drawing) mark(t.x, t.y, 'X');
            std::ostringstream s;
            s << t.what << " cannot be reached from the player's start";
            if (!starts.empty()) s << " (" << starts.front().first << "," << starts.front().second << ")";
            out.push_back({r.name, s.str()});
        }
    }
    if (drawing) {
        // Starts are drawn last, so an S covers an X in the same cell.
        for (auto [x, y] : starts) mark(x, y, 'S');
        for (const std::string& row : rows) *drawing += row + "\n";
    }
}

}  // namespace

// Works in two passes: load all rooms, then judge those asked for. Problems come out in room
// order, and within a room the load messages come first, then the exits, then the reach.
Report check(const Options& o) {
    Report report;
    // The process id in the name keeps two checkers running at once out of each other's folder.
    const fs::path saveDir = fs::temp_directory_path() / ("velmora-rooms-check-" + std::to_string(::getpid()));
    std::vector<std::string> order;
    {
        // This world is made just to read the room order, which is copied out because load() makes
        // a fresh world for each room.
        vm::World w({.dataDir = o.dataDir, .saveDir = saveDir, .seed = 1});
        order = vm::assets().rooms();
    }
    std::vector<Loaded> all;
    for (const std::string& name : order) {
        // A room counts as laid out if either folder has its file, so a draft can add a room the
        // data folder has no layout for.
        const bool laidOut = fs::exists(o.dataDir / "rooms" / (name + ".room")) ||
                             (!o.overrides.empty() && fs::exists(o.overrides / (name + ".room")));
        if (!laidOut) continue;
        Loaded r = load(name, o, saveDir);
        r.reported = o.only.empty() || std::find(o.only.begin(), o.only.end(), name) != o.only.end();
        all.push_back(std::move(r));
    }
    for (const Loaded& r : all) {
        if (!r.reported) continue;
        report.checked.push_back(r.name);
        // Starts are counted through startsOf(), so for a room without a placed player this is the
        // number of exits leading in.
        report.summaries.push_back({r.name, static_cast<int>(r.targets.size()), static_cast<int>(r.exits.size()),
                                    static_cast<int>(startsOf(r, all).size())});
        for (const std::string& m : r.warnings) report.problems.push_back({r.name, "loads with a message: " + m});
        if (!r.built) continue;  // nothing else to say of a room that cannot be built
        checkExits(r, report.problems);
        checkReach(r, all, report.problems, r.name == o.drawGrid ? &report.grid : nullptr);
    }
    // With an error code, a folder that cannot be removed does not throw and the report is still
    // returned.
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    return report;
}

}  // namespace rooms
