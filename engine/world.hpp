// The world: the instances of the room in play, the frame, rooms and their order, deferred calls, views,
// the random generator, the save area and the input. One world runs at a time; `world()` reaches it.
#pragma once

#include <array>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/render.hpp"
#include "engine/room_file.hpp"
#include "engine/save_area.hpp"

namespace vm {

class Backend;
class SpatialIndex;
class World;

World& world();
bool has_world();

// Iterates the instances of one kind (descendants included) that existed when the iteration began, in
// creation order, skipping those destroyed since.
template <class T>
class Range {
public:
    Range(World& w, const std::vector<Instance*>* list);
    Range(Range&& o) noexcept : w_(o.w_), list_(o.list_), n_(o.n_) { o.w_ = nullptr; }
    Range(const Range&) = delete;
    ~Range();
    class iterator {
    public:
        iterator(const std::vector<Instance*>* l, std::size_t i, std::size_t n) : l_(l), i_(i), n_(n) { skip(); }
        T* operator*() const { return static_cast<T*>((*l_)[i_]); }
        iterator& operator++() {
            ++i_;
            skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

    private:
        void skip() {
            while (i_ < n_ && !(*l_)[i_]->alive()) ++i_;
        }
        const std::vector<Instance*>* l_;
        std::size_t i_, n_;
    };
    iterator begin() const { return iterator(list_, 0, n_); }
    iterator end() const { return iterator(list_, n_, n_); }

private:
    World* w_;
    const std::vector<Instance*>* list_;
    std::size_t n_;
};

// A room's code: runs after its placed instances are made, before the room-start handlers.
using RoomCode = std::function<void()>;
void register_room_code(std::string roomName, RoomCode code);

class World {
public:
    struct Config {
        std::filesystem::path dataDir;  // holds rooms/, sprites/, sounds/, fonts/
        std::filesystem::path saveDir;
        std::uint64_t seed = 1;
        Backend* backend = nullptr;  // null: the headless backend
        bool loadAssets = true;
    };
    explicit World(Config cfg);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- instances
    Instance* create(ObjectType t, double x, double y);
    template <class T>
    T* create(double x, double y) {
        return static_cast<T*>(create(obj<T>(), x, y));
    }
    void destroy(Instance* inst);  // runs the destroy handler
    Instance* find(Id id) const;
    template <class T>
    T* find(Id id) const {
        Instance* i = find(id);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }
    bool exists(Id id) const { return find(id) != nullptr; }
    bool exists(ObjectType t) const { return count(t) > 0; }
    int count(ObjectType t) const;
    Instance* nth(ObjectType t, int n) const;  // n-th alive instance of the kind in creation order
    template <class T>
    T* first() const {
        return static_cast<T*>(nth(obj<T>(), 0));
    }
    Range<Instance> all(ObjectType t);
    template <class T>
    Range<T> all() {
        return Range<T>(*this, &kindList(T::type()));
    }
    Range<Instance> everything();
    std::size_t instanceCount() const { return alive_.size(); }

    // ---- the run and its frames
    void start(std::optional<RoomId> first = std::nullopt);  // game start in the first room of the order
    void step();
    void run(int frames) {
        for (int i = 0; i < frames && !ended_; ++i) step();
    }
    std::uint64_t frame() const { return frame_; }
    // Frames drawn whole and shown; a frame a room change cuts short is not shown.
    std::uint64_t frames_shown() const { return framesShown_; }
    void call_later(int frames, std::function<void()> fn);
    bool started() const { return started_; }
    bool ended() const { return ended_; }

    // ---- rooms
    RoomId room() const { return room_; }
    double room_width() const { return roomWidth_; }
    double room_height() const { return roomHeight_; }
    int background_colour() const { return background_; }
    // The room's tile areas, deepest first; a hidden depth hides every area at it until the room is left.
    const std::vector<TileArea>& tiles() const { return tiles_; }
    void tile_layer_hide(double depth);
    void tile_layer_show(double depth);
    bool tile_layer_visible(double depth) const;
    // Removes the tile area of that depth that holds the point, for the rest of the visit; false when none does.
    bool tile_delete_at(double depth, double x, double y);
    // The parts of the area, as rectangles, that the shown tile areas drawn over an instance of that depth
    // leave to be seen: those whose frame has no see-through pixel hide what is drawn under them.
    std::vector<Rect> uncovered_by_tiles(const Rect& area, double depth) const;
    void room_goto(RoomId r);
    void room_goto_next();
    void room_goto_previous();
    RoomId room_next(RoomId r) const;
    RoomId room_previous(RoomId r) const;
    void room_restart();
    void game_restart();
    void game_end();
    bool room_persistent() const;
    void room_set_persistent(RoomId r, bool p);
    bool roomIsPersistent(RoomId r) const;
    // The layout a room is built from: its file, an inline definition, or empty with a warning.
    const RoomLayout& layout(RoomId r);
    // Defines or replaces a room from layout text (tests, tools); throws RoomFileError on a bad layout.
    RoomId defineRoom(const std::string& name, const std::string& text);
    // Views of the room in play, and whether views are on.
    std::array<View, kViews>& views() { return views_; }
    // The view being drawn, -1 outside the views' draw phase or when views are off.
    int view_current() const { return currentView_; }
    bool& views_enabled() { return viewsEnabled_; }
    // A rule that adjusts the views of every room built afresh from its layout (a rule for small displays);
    // an empty function clears it.
    using ViewRule = std::function<void(RoomId, std::array<View, kViews>&, bool& viewsEnabled)>;
    void setViewRule(ViewRule rule) { viewRule_ = std::move(rule); }
    // A room change requested and not yet carried out.
    bool changePending() const { return pending_.has_value(); }
    // A number of its own for each entry into a room (restarts included), in this world or any world before
    // it in the program: what was done once for a room start is done once for this number.
    std::uint64_t room_entry() const { return roomEntry_; }

    // ---- services
    Random& rng() { return rng_; }
    SaveArea& saveArea() { return save_; }
    Input& input() { return input_; }
    Backend& backend() { return *backend_; }
    const Config& config() const { return cfg_; }

    // For the engine's own phases and tools.
    const std::vector<Instance*>& kindList(const TypeInfo& t);
    SpatialIndex& spatial() { return *spatial_; }  // the index of masks (engine/spatial.hpp)
    void beginIteration() { ++iterating_; }
    void endIteration() {
        if (--iterating_ == 0 && needsCompact_) compact();
    }

private:
    enum class ChangeKind { Goto, Restart, GameRestart, GameEnd };
    struct Change {
        ChangeKind kind;
        RoomId target;
    };
    struct Stash {
        std::vector<std::unique_ptr<Instance>> instances;
        std::array<View, kViews> views;
        bool viewsEnabled;
        std::vector<double> hiddenTileDepths;
        std::vector<TileArea> tiles;
    };

    template <class F>
    bool dispatch(F&& f);  // false when a room change cut the phase short
    void takeDue();
    bool carryOutChange();
    void leaveRoom(bool keep);
    void enterRoom(RoomId r, bool fresh, bool gameStart);
    void buildRoom(const RoomLayout& layout);
    // A new instance linked into the world, its creation handler not run yet.
    Instance* place(ObjectType t, double x, double y);
    void link(std::unique_ptr<Instance> inst);
    void unlinkAll(std::vector<std::unique_ptr<Instance>>& out, bool keepPersistent);
    void compact();
    void drawPhase();
    void animate();
    void alarms();
    void inputEvents();

    Config cfg_;
    std::unique_ptr<Backend> ownedBackend_;
    Backend* backend_;
    Random rng_;
    SaveArea save_;
    Input input_;

    std::vector<std::unique_ptr<Instance>> alive_;  // creation order; dead ones until compaction
    std::vector<Instance*> everything_;             // creation order
    std::deque<std::vector<Instance*>> byKind_;     // per type index, descendants included; stable addresses
    std::vector<int> aliveCount_;                   // per type index, descendants included
    std::unordered_map<std::int64_t, Instance*> byId_;
    std::int64_t nextId_ = 100000;
    std::uint64_t nextOrder_ = 0;
    int iterating_ = 0;
    bool needsCompact_ = false;

    std::uint64_t frame_ = 0;
    std::uint64_t roomEntry_ = 0;
    std::uint64_t framesShown_ = 0;
    std::multimap<std::uint64_t, std::function<void()>> deferred_;
    bool started_ = false;
    bool ended_ = false;
    std::optional<Change> pending_;

    RoomId room_;
    double roomWidth_ = 640, roomHeight_ = 480;
    int background_ = 0;
    std::vector<TileArea> tiles_;
    std::vector<double> hiddenTileDepths_;
    void drawTiles(std::size_t& next, double aboveDepth, int view);
    std::array<View, kViews> views_{};
    int currentView_ = -1;
    bool viewsEnabled_ = false;
    std::vector<signed char> persistentOverride_;  // -1 as in the layout, 0 or 1 set by the game
    std::unordered_map<int, Stash> stashes_;
    std::unordered_map<int, RoomLayout> layouts_;
    ViewRule viewRule_;
    std::unique_ptr<SpatialIndex> spatial_;  // told of every link, destruction, unlink and handler run
};

// ---- the vocabulary the game is written in

inline Instance* instance_create(double x, double y, ObjectType t) { return world().create(t, x, y); }
inline bool instance_exists(Id id) { return world().exists(id); }
inline bool instance_exists(ObjectType t) { return world().exists(t); }
inline int instance_number(ObjectType t) { return world().count(t); }
inline Instance* instance_find(ObjectType t, int n) { return world().nth(t, n); }
inline RoomId room() { return world().room(); }
inline double room_width() { return world().room_width(); }
inline double room_height() { return world().room_height(); }
inline void room_goto(RoomId r) { world().room_goto(r); }
inline void room_goto_next() { world().room_goto_next(); }
// Game code that keeps state outside the world (its globals, its services) registers how to put it back;
// a run restart calls it before the first room is entered again.
void on_run_restart(void (*reset)());
inline void room_restart() { world().room_restart(); }
inline void game_restart() { world().game_restart(); }
inline void game_end() { world().game_end(); }
inline void room_set_persistent(RoomId r, bool p) { world().room_set_persistent(r, p); }
inline void call_later(int frames, std::function<void()> fn) { world().call_later(frames, std::move(fn)); }
inline double random(double n) { return world().rng().random(n); }
inline long irandom(long n) { return world().rng().irandom(n); }
inline double random_range(double a, double b) { return world().rng().random_range(a, b); }
inline long irandom_range(long a, long b) { return world().rng().irandom_range(a, b); }
template <class T>
T choose(std::initializer_list<T> options) {
    return world().rng().choose(options);
}
inline SaveArea& save_area() { return world().saveArea(); }

// ---- Range

template <class T>
Range<T>::Range(World& w, const std::vector<Instance*>* list) : w_(&w), list_(list), n_(list->size()) {
    w.beginIteration();
}
template <class T>
Range<T>::~Range() {
    if (w_) w_->endIteration();
}

}  // namespace vm
