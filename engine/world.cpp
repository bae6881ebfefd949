/*
 * Runs the game's one live world: it owns the instances, takes them through the phases of a frame
 * and carries out room changes. Handlers do not change rooms on the spot; they leave a request in
 * pending_, which cuts the remaining phases short and is carried out at the start or end of a
 * step. A destroyed instance leaves the id map and the counts at once, but stays in the lists and
 * in memory until compact() may sweep them. Tiles, views and hidden layers belong to the current
 * room and are stashed with its instances when a persistent room is left.
 */
#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/backend.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/outside_file.hpp"
#include "engine/motion.hpp"
#include "engine/spatial.hpp"

namespace vm {

namespace {
// The list is built on first use, so static initializers in other source files can register resets
// whatever order they run in. The room code table below works the same way.
std::vector<void (*)()>& runResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void on_run_restart(void (*reset)()) { runResets().push_back(reset); }

namespace {

World* g_world = nullptr;

std::unordered_map<std::string, RoomCode>& roomCodes() {
    static std::unordered_map<std::string, RoomCode> codes;
    return codes;
}

// Hops a chain of room changes may take inside one frame (a room whose start moves on at once).
constexpr int kMaxChangesPerFrame = 64;

}  // namespace

World& world() {
    if (!g_world) throw std::logic_error("no world is running");
    return *g_world;
}
bool has_world() { return g_world != nullptr; }

// Registering a second code under the same room name replaces the first.
void register_room_code(std::string roomName, RoomCode code) { roomCodes()[std::move(roomName)] = std::move(code); }

World::World(Config cfg)
    : cfg_(std::move(cfg)), rng_(cfg_.seed), save_(cfg_.saveDir), spatial_(std::make_unique<SpatialIndex>(*this)) {
    if (g_world) throw std::logic_error("a world is already running");
    // Set before the assets load, so that code run from here on can already call world().
    g_world = this;
    if (cfg_.loadAssets && !cfg_.dataDir.empty()) assets().load(cfg_.dataDir);
    // A backend given in the config is used as it is; without one the world makes and owns a null
    // backend, so backend_ is set either way.
    if (cfg_.backend) {
        backend_ = cfg_.backend;
    } else {
        ownedBackend_ = std::make_unique<NullBackend>();
        backend_ = ownedBackend_.get();
    }
}

World::~World() {
    // The instances are freed while g_world still points here, so their destructors can still
    // reach world().
    alive_.clear();
    stashes_.clear();
    if (g_world == this) g_world = nullptr;
}

// ---- instances

const std::vector<Instance*>& World::kindList(const TypeInfo& t) {
    // Both tables grow together to the number of known types, so an index that fits one fits the
    // other. link() calls this first and then indexes them directly for the ancestors too.
    if (static_cast<std::size_t>(t.index) >= byKind_.size()) {
        byKind_.resize(allTypes().size());
        aliveCount_.resize(allTypes().size());
    }
    return byKind_[t.index];
}

void World::link(std::unique_ptr<Instance> inst) {
    Instance* i = inst.get();
    kindList(i->typeInfo());
    everything_.push_back(i);
    // Filing the instance under its whole ancestry is what lets count(), nth() and all() of a
    // parent type include its children.
    for (const TypeInfo* t : i->typeInfo().ancestry) {
        byKind_[t->index].push_back(i);
        ++aliveCount_[t->index];
    }
    byId_[i->id.v] = i;
    alive_.push_back(std::move(inst));
    spatial_->add(*i);
}

// The instance is linked before its creation handler runs, so the handler can already find it by
// id and in the lists.
Instance* World::create(ObjectType t, double x, double y) {
    Instance* i = place(t, x, y);
    if (i) i->create();
    return i;
}

Instance* World::place(ObjectType t, double x, double y) {
    if (!t.info || !t.info->make) {
        log_warning("instance_create: no such object type");
        return nullptr;
    }
    auto up = t.info->make();
    Instance* i = up.get();
    i->id = Id(nextId_++);
    i->order_ = nextOrder_++;
    // Start and previous position equal the creation point, so a new instance does not appear to
    // have moved.
    i->x = i->xstart = i->xprevious = x;
    i->y = i->ystart = i->yprevious = y;
    link(std::move(up));
    return i;
}

void World::destroy(Instance* inst) {
    if (!inst || inst->dead_) return;
    // Marked first: if the destroy handler destroys the same instance again, the call returns at
    // the top and the handler runs once.
    inst->dead_ = true;
    spatial_->remove(*inst);
    byId_.erase(inst->id.v);
    for (const TypeInfo* t : inst->typeInfo().ancestry) --aliveCount_[t->index];
    needsCompact_ = true;
    // Runs last, when find() no longer knows the id and the counts have dropped. The object itself
    // is still there, so the handler can use its fields.
    inst->destroy();
}

Instance* World::find(Id id) const {
    auto it = byId_.find(id.v);
    return it == byId_.end() ? nullptr : it->second;
}

int World::count(ObjectType t) const {
    if (!t.info || static_cast<std::size_t>(t.info->index) >= aliveCount_.size()) return 0;
    return aliveCount_[t.info->index];
}

// Dead instances may still be in the list and are passed over without using up n: in [A, dead, B],
// n = 1 gives B.
Instance* World::nth(ObjectType t, int n) const {
    if (!t.info || static_cast<std::size_t>(t.info->index) >= byKind_.size() || n < 0) return nullptr;
    for (Instance* i : byKind_[t.info->index])
        if (i->alive() && n-- == 0) return i;
    return nullptr;
}

Range<Instance> World::all(ObjectType t) {
    // The range takes a pointer to its list, so the empty one has to outlive the call.
    static const std::vector<Instance*> none;
    if (!t.info) return Range<Instance>(*this, &none);
    return Range<Instance>(*this, &kindList(*t.info));
}

Range<Instance> World::everything() { return Range<Instance>(*this, &everything_); }

void World::compact() {
    // While an iteration is open, loops hold raw pointers and positions in these lists, so nothing
    // is removed or freed; needsCompact_ stays set for a later call.
    if (iterating_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    auto dead = [](Instance* i) { return !i->alive(); };
    everything_.erase(std::remove_if(everything_.begin(), everything_.end(), dead), everything_.end());
    for (auto& l : byKind_) l.erase(std::remove_if(l.begin(), l.end(), dead), l.end());
    // The owners go last: the sweeps above call alive() through raw pointers, which would dangle
    // if the instances were freed first.
    alive_.erase(std::remove_if(alive_.begin(), alive_.end(), [](const auto& p) { return !p->alive(); }),
                 alive_.end());
}

// Empties the world's indexes and hands the living instances to the caller. With keepPersistent
// the persistent ones stay, in their old relative order and with their ids. Dead ones are freed
// here, and no destroy handler runs.
void World::unlinkAll(std::vector<std::unique_ptr<Instance>>& out, bool keepPersistent) {
    spatial_->clear();
    std::vector<std::unique_ptr<Instance>> stay;
    for (auto& p : alive_) {
        if (!p->alive()) continue;
        if (keepPersistent && p->persistent) stay.push_back(std::move(p));
        else out.push_back(std::move(p));
    }
    alive_.clear();
    everything_.clear();
    for (auto& l : byKind_) l.clear();
    std::fill(aliveCount_.begin(), aliveCount_.end(), 0);
    byId_.clear();
    needsCompact_ = false;
    // Linked again only after the lists, counts and id map are empty; otherwise the staying
    // instances would be listed and counted twice.
    for (auto& p : stay) link(std::move(p));
}

// ---- frames

template <class F>
bool World::dispatch(F&& f) {
    // Keeps compact() from freeing instances while handlers destroy them.
    beginIteration();
    spatial_->enterEvents();
    // The count is fixed up front, so an instance created by a handler first takes part in the
    // next phase. The loop goes by index because such a creation may reallocate the list.
    const std::size_t n = everything_.size();
    bool whole = true;
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = everything_[k];
        if (!i->alive()) continue;
        f(*i);
        spatial_->touched(*i);
        // A requested room change stops the phase after the current instance, and the false result
        // tells the caller to skip the rest of the frame.
        if (pending_) {
            whole = false;
            break;
        }
    }
    spatial_->leaveEvents();
    endIteration();
    return whole;
}

// The delay is at least one frame: called in frame 10, 3 is due in frame 13, and 0 or a negative
// number in frame 11. A function that schedules itself again therefore cannot keep takeDue()
// looping.
void World::call_later(int frames, std::function<void()> fn) {
    deferred_.emplace(frame_ + static_cast<std::uint64_t>(std::max(1, frames)), std::move(fn));
}

void World::takeDue() {
    while (!deferred_.empty() && deferred_.begin()->first <= frame_) {
        // Moved out and erased before the call, so the function can schedule others without
        // disturbing its own entry.
        auto fn = std::move(deferred_.begin()->second);
        deferred_.erase(deferred_.begin());
        fn();
    }
}

void World::start(std::optional<RoomId> first) {
    if (started_) return;
    started_ = true;
    // Guarantees that room 0, the default first room, exists.
    if (assets().rooms().empty()) assets().addRoom("rmEmpty");
    enterRoom(first.value_or(RoomId{0}), true, true);
    // Start handlers may already ask for another room; that is settled before the first frame.
    carryOutChange();
}

void World::step() {
    if (ended_) return;
    save_.pollWrites();  // the saves written since the last frame: a failure is told on this thread
    if (!started_) start();
    // Settles requests made outside a step before any handler of this frame runs. Such a request
    // may end the game, hence the second check of ended_.
    carryOutChange();
    if (ended_) return;
    ++frame_;
    takeDue();
    // A deferred function may have asked for a room change. From here on, whole turns false at the
    // first cut and the later phases are skipped.
    bool whole = !pending_ && dispatch([](Instance& i) { i.beginStep(); });
    if (whole) whole = dispatch([](Instance& i) {
        for (int a = 0; a < kAlarmCount && i.alive(); ++a) {
            // Zero or less means idle. An alarm of 2 goes to 1 in the first frame and fires in the
            // second; 0.5 fires in the first.
            if (i.alarm[a] > 0) {
                i.alarm[a] -= 1;
                if (i.alarm[a] <= 0) {
                    // Disarmed before the event, so the handler can set the same alarm again and
                    // the new value stands.
                    i.alarm[a] = -1;
                    i.alarmEvent(a);
                }
            }
        }
    });
    if (whole) {
        inputEvents();
        whole = !pending_;
    }
    if (whole) whole = dispatch([](Instance& i) { i.step(); });
    if (whole) {
        // These two phases do not go through dispatch(), so the iteration is opened by hand to
        // hold off compact().
        beginIteration();
        motion_phase(*this);
        collision_phase(*this);
        endIteration();
        whole = !pending_;
    }
    if (whole) whole = dispatch([](Instance& i) { i.endStep(); });
    if (whole) {
        animate();
        whole = !pending_;
    }
    if (whole) drawPhase();
    carryOutChange();
    input_.endFrame();
}

void World::inputEvents() {
    // The active keys are gathered once, so that instances loop over those few and see the same
    // set even if a handler alters the input. A key both pressed and down is in two lists and
    // raises both events.
    std::vector<int> pressed, held, released;
    for (int k = 0; k < Input::kKeys; ++k) {
        const auto& s = input_.keys[k];
        if (s.pressed) pressed.push_back(k);
        if (s.down) held.push_back(k);
        if (s.released) released.push_back(k);
    }
    const auto& m = input_.mouse;
    bool anyMouse = false;
    for (const auto& b : m) anyMouse = anyMouse || b.down || b.pressed || b.released;
    if (pressed.empty() && held.empty() && released.empty() && !anyMouse) return;
    double mx = input_.mouseRoomX, my = input_.mouseRoomY;
    dispatch([&](Instance& i) {
        for (int k : pressed)
            if (i.alive()) i.keyPressed(k);
        for (int k : held)
            if (i.alive()) i.keyHeld(k);
        for (int k : released)
            if (i.alive()) i.keyReleased(k);
        for (int b = 0; b < 3 && i.alive(); ++b) {
            if (m[b].pressed) {
                i.globalMousePressed(b);
                // The global press comes first and may destroy the instance, so it is checked
                // again before its own press, which also needs the pointer inside its mask.
                if (i.alive() && point_in_mask(i, mx, my)) i.mousePressed(b);
            }
            if (m[b].down && i.alive()) i.globalMouseHeld(b);
            if (m[b].released && i.alive()) i.globalMouseReleased(b);
        }
    });
}

void World::animate() {
    dispatch([](Instance& i) {
        const SpriteInfo* s = assets().sprite(i.sprite_index);
        // Without a sprite the image index stands still and no animation end is raised.
        if (!s) return;
        const double n = s->frames;
        i.image_index += i.image_speed;
        if (i.image_index >= n) {
            // Keeps the fraction beyond the end: with 4 frames, 3.75 + 0.5 = 4.25 becomes 0.25.
            i.image_index = std::fmod(i.image_index, n);
            i.animationEnd();
        } else if (i.image_index < 0) {
            // Playing backwards wraps to the far end: with 4 frames, -0.25 becomes 3.75.
            i.image_index = n + std::fmod(i.image_index, n);
            // An exact multiple lands on n itself: -4 with 4 frames has remainder zero and gives
            // 4, which is out of range, so it becomes 0.
            if (i.image_index >= n) i.image_index = 0;
            i.animationEnd();
        }
    });
}

void World::drawPhase() {
    std::vector<Instance*> order;
    order.reserve(everything_.size());
    for (Instance* i : everything_)
        if (i->alive() && i->visible) order.push_back(i);
    // Greater depth is drawn first and so lies underneath; equal depths keep their list order. The
    // order is taken once for all views, so an instance created while drawing waits for the next
    // frame.
    std::stable_sort(order.begin(), order.end(), [](Instance* a, Instance* b) { return a->depth > b->depth; });

    backend_->beginDraw(*this);
    // The order list holds raw pointers, so nothing may be freed until the views are done.
    beginIteration();
    spatial_->enterEvents();
    // With a view, the room's tile areas are drawn in the same depth order, behind the instances of their
    // own depth.
    auto each = [&](auto&& handler, std::optional<int> tilesOfView = std::nullopt) {
        std::size_t nextTile = 0;
        for (Instance* i : order) {
            if (!i->alive()) continue;
            // Draws the tiles at or behind this instance's depth that are not drawn yet, so they
            // end up under it.
            if (tilesOfView) drawTiles(nextTile, i->depth, *tilesOfView);
            handler(*i);
            spatial_->touched(*i);
            if (pending_) return false;
        }
        // Minus infinity lets through whatever tiles remain: those in front of the last instance,
        // or the whole room's when there is no visible instance.
        if (tilesOfView) drawTiles(nextTile, -std::numeric_limits<double>::infinity(), *tilesOfView);
        return true;
    };
    // The pre-draw phase: once a frame, under every view, in screen pixels.
    backend_->beginView(*this, -1);
    bool whole = each([](Instance& i) { i.preDraw(); });
    backend_->endView(*this, -1);
    if (whole && viewsEnabled_) {
        for (int v = 0; v < kViews && whole; ++v) {
            if (!views_[v].visible) continue;
            backend_->beginView(*this, v);
            // Holds the view's number only while its draw handlers run; outside them it is -1.
            currentView_ = v;
            whole = each([](Instance& i) { i.draw(); }, v);
            currentView_ = -1;
            backend_->endView(*this, v);
        }
    } else if (whole) {
        // With views off, the room is drawn once as view -1, which drawTiles() takes as the whole
        // room.
        backend_->beginView(*this, -1);
        whole = each([](Instance& i) { i.draw(); }, -1);
        backend_->endView(*this, -1);
    }
    spatial_->leaveEvents();
    endIteration();
    if (whole) {
        backend_->beginGui(*this);
        // The GUI phases go in list order, not by depth, and do not look at visible.
        whole = dispatch([](Instance& i) { i.drawGuiBegin(); }) && dispatch([](Instance& i) { i.drawGui(); }) &&
                dispatch([](Instance& i) { i.drawGuiEnd(); });
    }
    // A frame cut short by a room change would show the room without what is drawn after the cut (the
    // touch controls among it): the last whole frame stays on the screen instead.
    if (whole) {
        backend_->endDraw(*this);
        ++framesShown_;
    } else {
        backend_->dropDraw(*this);
    }
}

// Relies on tiles_ being sorted from deepest to nearest. next is the caller's cursor and only
// moves forward, so a view draws an area at most once: with tiles at 100, 50 and 10 and instances
// at 50 and 0, the first call draws 100 and 50, the second 10.
void World::drawTiles(std::size_t& next, double aboveDepth, int view) {
    if (next >= tiles_.size() || tiles_[next].depth < aboveDepth) return;
    // What the view shows, widened to its bounding square when it is turned.
    double left = 0, top = 0, right = roomWidth_, bottom = roomHeight_;
    if (view >= 0) {
        const View& v = views_[view];
        // Half the diagonal is enough for any angle: a turned view of 640 by 480 is widened by 400
        // on each side.
        const double pad = v.angle == 0 ? 0 : std::hypot(v.w, v.h) / 2;
        left = v.x - pad, top = v.y - pad, right = v.x + v.w + pad, bottom = v.y + v.h + pad;
    }
    for (; next < tiles_.size() && tiles_[next].depth >= aboveDepth; ++next) {
        const TileArea& t = tiles_[next];
        // Hidden layers are skipped, but the cursor still passes them.
        if (!tile_layer_visible(t.depth)) continue;
        const double x0 = std::max(t.x, left), y0 = std::max(t.y, top);
        const double x1 = std::min(t.x + t.w, right), y1 = std::min(t.y + t.h, bottom);
        if (x0 < x1 && y0 < y1) backend_->renderer().tileArea(t, x0, y0, x1, y1);
    }
}

// Gives the parts of the area that no visible, opaque tile nearer than depth covers. For an area
// of 100 by 100 and a tile over its right half, the edges are x 0, 50, 100 and y 0, 100; the
// second of the two cells is closed and the result is one rectangle of 50 by 100.
std::vector<Rect> World::uncovered_by_tiles(const Rect& area, double depth) const {
    // Written as a negated test so that a NaN size also gives an empty result.
    if (!(area.w > 0 && area.h > 0)) return {};
    const double ax1 = area.x + area.w, ay1 = area.y + area.h;
    std::vector<Rect> covers;
    Renderer& r = backend_->renderer();
    for (const TileArea& t : tiles_) {
        // Areas of the instance's own depth are drawn before it, under it.
        if (!(t.depth < depth) || !tile_layer_visible(t.depth) || !r.frameOpaque(t.sprite, t.frame)) continue;
        const double x0 = std::max(t.x, area.x), y0 = std::max(t.y, area.y);
        const double x1 = std::min(t.x + t.w, ax1), y1 = std::min(t.y + t.h, ay1);
        if (x0 < x1 && y0 < y1) covers.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (covers.empty()) return {area};
    // A grid on every edge: each cell is covered whole or not at all.
    std::vector<double> xs{area.x, ax1}, ys{area.y, ay1};
    for (const Rect& c : covers) {
        xs.insert(xs.end(), {c.x, c.x + c.w});
        ys.insert(ys.end(), {c.y, c.y + c.h});
    }
    for (auto* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        // Shared edges are merged, so no cell has zero width or height.
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    const std::size_t nx = xs.size() - 1, ny = ys.size() - 1;
    const auto at = [](const std::vector<double>& e, double v) {
        // Finds the exact entry because the callers compute an edge with the same expression, such
        // as c.x + c.w, that put it in the list. Changing one of the two places could round
        // differently and miss it.
        return std::size_t(std::lower_bound(e.begin(), e.end(), v) - e.begin());
    };
    // Row by row, nx cells to a row; 1 is still open, 0 is covered.
    std::vector<std::uint8_t> open(nx * ny, 1);
    for (const Rect& c : covers)
        for (std::size_t j = at(ys, c.y), j1 = at(ys, c.y + c.h); j < j1; ++j)
            for (std::size_t i = at(xs, c.x), i1 = at(xs, c.x + c.w); i < i1; ++i) open[j * nx + i] = 0;
    std::vector<Rect> out;
    for (const CellRect& c : set_cells_as_rects(open, nx))
        out.push_back({xs[c.x0], ys[c.y0], xs[c.x1] - xs[c.x0], ys[c.y1] - ys[c.y0]});
    return out;
}

void World::tile_layer_hide(double depth) {
    // The check keeps a depth in the list once. Layers are matched by exact depth.
    if (tile_layer_visible(depth)) hiddenTileDepths_.push_back(depth);
}
bool World::tile_delete_at(double depth, double x, double y) {
    const auto hit = std::find_if(tiles_.begin(), tiles_.end(), [&](const TileArea& t) {
        // The far edges are excluded, so of two areas side by side only one holds a point on their
        // common edge.
        return t.depth == depth && x >= t.x && y >= t.y && x < t.x + t.w && y < t.y + t.h;
    });
    if (hit == tiles_.end()) return false;
    // Removes one area from the room's working copy. The layout keeps it, so the area is back when
    // the room is built anew.
    tiles_.erase(hit);
    return true;
}
void World::tile_layer_show(double depth) { std::erase(hiddenTileDepths_, depth); }
bool World::tile_layer_visible(double depth) const {
    return std::find(hiddenTileDepths_.begin(), hiddenTileDepths_.end(), depth) == hiddenTileDepths_.end();
}

// ---- rooms

RoomId World::room_next(RoomId r) const {
    // Past the last room this gives an invalid handle, which room_goto() answers with a warning
    // and no change.
    int n = r.index + 1;
    return n < static_cast<int>(assets().rooms().size()) ? RoomId{n} : RoomId{};
}
RoomId World::room_previous(RoomId r) const { return r.index > 0 ? RoomId{r.index - 1} : RoomId{}; }

void World::room_goto(RoomId r) {
    if (r.index < 0 || r.index >= static_cast<int>(assets().rooms().size())) {
        log_warning("room_goto: no room " + std::to_string(r.index));
        return;
    }
    // Requests have ranks: a goto replaces only another goto, a room restart replaces a goto, a
    // game restart replaces both, and a game end replaces anything. Among gotos the last one wins.
    if (pending_ && pending_->kind != ChangeKind::Goto) return;
    pending_ = Change{ChangeKind::Goto, r};
}
void World::room_goto_next() { room_goto(room_next(room_)); }
void World::room_goto_previous() { room_goto(room_previous(room_)); }
void World::room_restart() {
    if (!pending_ || pending_->kind == ChangeKind::Goto) pending_ = Change{ChangeKind::Restart, room_};
}
void World::game_restart() {
    if (!pending_ || pending_->kind != ChangeKind::GameEnd) pending_ = Change{ChangeKind::GameRestart, RoomId{0}};
}
void World::game_end() { pending_ = Change{ChangeKind::GameEnd, room_}; }

bool World::roomIsPersistent(RoomId r) const {
    if (r.index < 0) return false;
    // An override of 0 or 1 set at run time beats the layout; -1 means none was set. Without one,
    // a room whose layout is not loaded yet counts as not persistent.
    if (static_cast<std::size_t>(r.index) < persistentOverride_.size() && persistentOverride_[r.index] >= 0)
        return persistentOverride_[r.index] == 1;
    auto it = layouts_.find(r.index);
    return it != layouts_.end() && it->second.persistent;
}
bool World::room_persistent() const { return roomIsPersistent(room_); }
void World::room_set_persistent(RoomId r, bool p) {
    if (r.index < 0) return;
    if (static_cast<std::size_t>(r.index) >= persistentOverride_.size())
        persistentOverride_.resize(static_cast<std::size_t>(r.index) + 1, -1);
    persistentOverride_[r.index] = p ? 1 : 0;
}

// The result is cached, an empty room after a failure included, so a problem is warned about once
// and the file is not tried again.
const RoomLayout& World::layout(RoomId r) {
    auto it = layouts_.find(r.index);
    if (it != layouts_.end()) return it->second;
    std::string name(assets().name(r));
    RoomLayout l;
    auto path = cfg_.dataDir / "rooms" / (name + ".room");
    if (!validRoomName(name)) {
        log_warning("room \"" + name + "\" is not a room name; it is an empty room");
        l.empty = true;
    } else if (std::error_code ec; !std::filesystem::exists(path, ec)) {
        log_warning("room " + name + " has no layout file yet; it is an empty room");
        l.empty = true;
    } else if (auto text = read_outside_file(path, kMaxRoomFileBytes); !text) {
        log_warning(text.error + "; it is an empty room");
        l.empty = true;
    } else {
        try {
            l = parseRoomLayout(*text, path.string());
        } catch (const RoomFileError& e) {
            log_warning(e.what());
            l = RoomLayout{};
            l.empty = true;
        }
    }
    return layouts_.emplace(r.index, std::move(l)).first->second;
}

RoomId World::defineRoom(const std::string& name, const std::string& text) {
    // Parsed before the room is added, so text that fails to parse throws without leaving a room
    // behind. Storing the layout here keeps layout() from looking for a file.
    RoomLayout l = parseRoomLayout(text, name);
    RoomId r = assets().addRoom(name);
    layouts_[r.index] = std::move(l);
    return r;
}

bool World::carryOutChange() {
    bool any = false;
    // The request is taken out before it is carried out, so one made by the handlers on the way is
    // seen as the next hop. The limit ends the loop when two rooms keep sending the game to each
    // other.
    for (int hop = 0; pending_ && hop < kMaxChangesPerFrame; ++hop) {
        Change c = *pending_;
        pending_.reset();
        any = true;
        switch (c.kind) {
            case ChangeKind::GameEnd:
                dispatch([](Instance& i) { i.gameEnd(); });
                // A request made by a game end handler is dropped, since the game is over.
                pending_.reset();
                ended_ = true;
                return true;
            case ChangeKind::GameRestart: {
                std::vector<std::unique_ptr<Instance>> gone;
                // Takes the persistent instances too, with no room end or destroy events. They are
                // freed before the resets run, so no old instance is left when room 0 is built.
                unlinkAll(gone, false);
                gone.clear();
                stashes_.clear();
                persistentOverride_.clear();
                deferred_.clear();
                for (auto* reset : runResets()) reset();
                enterRoom(RoomId{0}, true, true);
                break;
            }
            case ChangeKind::Restart:
                leaveRoom(false);
                enterRoom(c.target, true, false);
                break;
            case ChangeKind::Goto:
                // A goto to the current room passes through here as well: a persistent room is
                // stashed and brought straight back, another is built anew.
                leaveRoom(room_persistent());
                enterRoom(c.target, false, false);
                break;
        }
    }
    if (pending_) {
        log_warning("too many room changes in one frame; the last one waits for the next frame");
    }
    return any;
}

void World::leaveRoom(bool keep) {
    // dispatch() would stop after one instance if a request were still pending, so it is set aside
    // during the room end handlers.
    auto saved = pending_;
    pending_.reset();
    dispatch([](Instance& i) { i.roomEnd(); });
    // A restart or game end asked for by a room end handler is kept and carried out in the next
    // hop, after the target room is entered.
    if (!pending_ || pending_->kind == ChangeKind::Goto) pending_ = saved;  // a room end cannot redirect the change
    std::vector<std::unique_ptr<Instance>> out;
    unlinkAll(out, true);
    if (keep) {
        Stash s;
        s.instances = std::move(out);
        s.views = views_;
        s.viewsEnabled = viewsEnabled_;
        s.hiddenTileDepths = hiddenTileDepths_;
        s.tiles = tiles_;
        stashes_[room_.index] = std::move(s);
    } else {
        stashes_.erase(room_.index);
    }
}

void World::enterRoom(RoomId r, bool fresh, bool gameStart) {
    // Static, so the numbers go on rising across worlds in one process and two entries do not
    // share one.
    static std::uint64_t entries = 0;
    roomEntry_ = ++entries;
    room_ = r;
    const RoomLayout& L = layout(r);
    roomWidth_ = L.width;
    roomHeight_ = L.height;
    background_ = L.background;
    tiles_ = L.tiles;
    // drawTiles() depends on this order. Stashed tiles were sorted on their first entry and need
    // no second sort.
    std::stable_sort(tiles_.begin(), tiles_.end(), [](const TileArea& a, const TileArea& b) { return a.depth > b.depth; });
    hiddenTileDepths_.clear();
    auto st = stashes_.find(r.index);
    // A kept room comes back as it was left: its code ran when it was built and does not run again.
    const bool restored = !fresh && st != stashes_.end() && roomIsPersistent(r);
    if (restored) {
        views_ = st->second.views;
        viewsEnabled_ = st->second.viewsEnabled;
        hiddenTileDepths_ = st->second.hiddenTileDepths;
        tiles_ = std::move(st->second.tiles);
        // Linked with their old ids, behind the persistent instances that came along from the room
        // just left.
        for (auto& p : st->second.instances) link(std::move(p));
        stashes_.erase(st);
    } else {
        // Drops what was stashed earlier when the room is built anew, be it for a restart or
        // because the room is no longer persistent.
        if (st != stashes_.end()) stashes_.erase(st);
        views_ = L.views;
        viewsEnabled_ = L.viewsEnabled;
        if (viewRule_) viewRule_(r, views_, viewsEnabled_);
        buildRoom(L);
    }
    backend_->roomChanged(*this);
    // A creation handler may have asked to leave already; the start events are then skipped and
    // carryOutChange() goes on to the next room.
    if (pending_) return;
    if (gameStart && !dispatch([](Instance& i) { i.gameStart(); })) return;
    // The room's code runs once its instances exist and the game start events are over, but before
    // the room start events.
    if (auto it = roomCodes().find(std::string(assets().name(r))); !restored && it != roomCodes().end()) {
        it->second();
        if (pending_) return;
    }
    dispatch([](Instance& i) { i.roomStart(); });
}

void World::buildRoom(const RoomLayout& L) {
    // The loop does not look at pending_: the room is built to the end even if a handler asks for
    // a change. An unknown type or a setting that does not fit costs a warning, not the rest of
    // the room.
    for (const PlacedInstance& p : L.instances) {
        const TypeInfo* t = findType(p.type);
        if (!t) {
            log_warning(L.file + ":" + std::to_string(p.line) + ": unknown object type \"" + p.type + "\"");
            continue;
        }
        Instance* i = place(t->handle(), p.x, p.y);
        if (!i) continue;
        const auto apply = [&](const std::string& name, const Value& value) {
            const FieldInfo* f = t->findField(name);
            if (!f || !setField(*f, static_cast<Instance*>(i), value))
                log_warning(L.file + ":" + std::to_string(p.line) + ": cannot set " + name);
        };
        // A look or frame given in the layout is set before the creation handler, which reads it (an
        // enemy's rounds follow its weapon, a floor weapon's its frame) and may roll from it; every other
        // setting applies after the handler, over what it did.
        const auto early = [](const std::string& name) { return name == "sprite_index" || name == "image_index"; };
        for (const auto& [name, value] : p.settings)
            if (early(name)) apply(name, value);
        // A creation handler may destroy its own instance, and a loop it ran may free it at once.
        const Id made = i->id;
        i->create();
        // Looked up by id because the old pointer may no longer be valid; find() gives null once
        // the instance is destroyed.
        i = find(made);
        if (!i || !i->alive()) continue;
        for (const auto& [name, value] : p.settings)
            if (!early(name)) apply(name, value);
    }
}

}  // namespace vm
