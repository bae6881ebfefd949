// The cost of the geometry: line tests and overlap tests in a walled room, paths on the grid, and a whole
// frame of a floor of enemies that look along lines and ask for routes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/collision.hpp"
#include "engine/path.hpp"
#include "engine/spatial.hpp"
#include "engine/world.hpp"

namespace {

using namespace vm;

constexpr int kCells = 100;  // the room is 100 by 100 cells of 16 px
// The room's side in pixels, 1600. Floor writes the same number out in its room size, so a change
// to kCells has to be made there too.
constexpr double kRoom = kCells * 16;

struct objGeoBenchWall : Instance {
    VM_CLASS(objGeoBenchWall, Instance)
    void create() override {
        sprite_index = assets().findSprite("sprGeoBenchWall");
        solid = true;
    }
};
VM_REGISTER(objGeoBenchWall)

// Wanders and turns back at walls and at others of its kind.
struct objGeoBenchMover : Instance {
    VM_CLASS(objGeoBenchMover, Instance)
    void create() override {
        sprite_index = assets().findSprite("sprGeoBenchBody");
        direction = random(360);
        speed = 1.5;
    }
    void step() override {
        if (!place_free(x + hspeed, y + vspeed)) move_bounce_solid();
        if (place_meeting(x + hspeed, y + vspeed, obj<objGeoBenchMover>())) direction = direction + 180;
    }
};
VM_REGISTER(objGeoBenchMover)

struct objGeoBenchPlayer : Instance {
    VM_CLASS(objGeoBenchPlayer, Instance)
    void create() override { sprite_index = assets().findSprite("sprGeoBenchBody"); }
};
VM_REGISTER(objGeoBenchPlayer)

MpGrid* g_grid = nullptr;
int g_turn = 0;  // which enemy asks for a route this frame

// Looks at the player and along two more lines every frame; one enemy a frame plans a route to the player.
struct objGeoBenchEnemy : Instance {
    VM_CLASS(objGeoBenchEnemy, Instance)
    int number = 0;
    double seen = 0;
    Path route;
    void create() override {
        sprite_index = assets().findSprite("sprGeoBenchBody");
        direction = random(360);
        speed = 1;
    }
    void step() override {
        // Every step needs a player in the world; BM_EnemyFrame creates it ahead of the enemies.
        Instance* p = world().first<objGeoBenchPlayer>();
        const ObjectType walls = obj<objGeoBenchWall>();
        seen += !collision_line_any(x, y, p->x, p->y, walls, true, this);
        seen += !collision_line_any(x, y, x + lengthdir_x(220, direction), y + lengthdir_y(220, direction), walls,
                                    true, this);
        seen += !collision_line_any(x, y, xstart, ystart, walls, true, this);
        // The tests run cheapest first: with 100 enemies, 99 stop at the number and make no
        // search. path_start runs only on a route that was found, so a failed search leaves the
        // enemy moving as it was.
        if (number == g_turn && g_grid && g_grid->path(route, x, y, p->x, p->y, true)) path_start(route, 2);
        // An enemy on a route skips the wall test and the bounce, which would turn it off its
        // path; they serve the straight walk it makes otherwise.
        if (!path.running() && !place_free(x + hspeed, y + vspeed)) move_bounce_solid();
    }
};
VM_REGISTER(objGeoBenchEnemy)

// A floor of 10 by 10 rooms, 160 px each, with two doorways in every wall, and furniture to make 2,000
// wall pieces in all.
std::set<std::pair<int, int>> floorPlan() {
    // A set, because wall lines cross and furniture can be drawn twice: a repeated cell is
    // dropped, so size() counts distinct pieces.
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < kCells; ++i) {
        for (int line = 0; line <= kCells; line += 10) {
            const int l = std::min(line, kCells - 1);
            const int within = i % 10;
            const bool door = line != 0 && line != kCells && (within == 4 || within == 5);
            if (!door) {
                cells.insert({i, l});
                cells.insert({l, i});
            }
        }
    }
    // A generator of its own with a fixed seed: the plan comes out the same for every Floor and
    // uses up no draws of the world's.
    Random rng(99);
    // The walls take 1,719 cells: 11 lines each way, 920 cells a direction, less 121 crossings
    // counted twice. That leaves 281 pieces of furniture to find among 3,600 allowed cells, so the
    // loop ends.
    while (cells.size() < 2000) {
        const int x = static_cast<int>(rng.irandom(kCells - 1)), y = static_cast<int>(rng.irandom(kCells - 1));
        // Offsets 2 to 7 keep a free ring inside each room's walls, so furniture cannot block a
        // doorway.
        if (x % 10 >= 2 && x % 10 <= 7 && y % 10 >= 2 && y % 10 <= 7) cells.insert({x, y});
    }
    return cells;
}

struct Floor {
    std::unique_ptr<World> world;
    std::set<std::pair<int, int>> walls;

    explicit Floor(const char* room) {
        world = std::make_unique<World>(World::Config{
            .dataDir = VELMORA_DATA_DIR, .saveDir = std::filesystem::temp_directory_path() / "velmora-bench-geo",
            .seed = 7});
        addSprite("sprGeoBenchWall", 0, 0);
        addSprite("sprGeoBenchBody", 8, 8);
        world->start(world->defineRoom(room, "size 1600 1600\n"));
        walls = floorPlan();
        // Cell to pixel by the top left corner, which is the wall sprite's origin: cell (99, 0)
        // goes to (1584, 0) and ends at the room's edge.
        for (auto [x, y] : walls) world->create<objGeoBenchWall>(x * 16.0, y * 16.0);
    }
    static void addSprite(const char* name, double ox, double oy) {
        SpriteInfo s;
        s.name = name;
        s.width = s.height = 16;
        s.xorigin = ox, s.yorigin = oy;
        s.mask = {0, 0, 16, 16};
        assets().addSprite(s);
    }
    // The centre of a random cell with no wall in it.
    std::pair<double, double> freeSpot() {
        // Draws until a cell is free; with 2,000 of 10,000 cells walled, about one draw in five is
        // thrown away. Spots handed out are not remembered, so two calls can give the same one.
        for (;;) {
            const int x = static_cast<int>(world->rng().irandom(kCells - 1));
            const int y = static_cast<int>(world->rng().irandom(kCells - 1));
            if (!walls.count({x, y})) return {x * 16 + 8.0, y * 16 + 8.0};
        }
    }
};

// Queries run as they do in play, inside a phase of event handlers.
struct InEvents {
    SpatialIndex& index;
    explicit InEvents(World& w) : index(w.spatial()) { index.enterEvents(); }
    ~InEvents() { index.leaveEvents(); }
};

void BM_CollisionLine(benchmark::State& state) {
    Floor f("rmGeoBenchLines");
    std::vector<std::array<double, 4>> lines;
    // Drawn up ahead so that the timed loop holds little but the query. 1,024 is a power of two,
    // which lets & 1023 wrap the index: 1024 gives 0 again.
    for (int k = 0; k < 1024; ++k) {
        auto [x1, y1] = f.freeSpot();
        const double dir = f.world->rng().random(360), len = 50 + f.world->rng().random(250);
        lines.push_back({x1, y1, x1 + lengthdir_x(len, dir), y1 + lengthdir_y(len, dir)});
    }
    const ObjectType walls = obj<objGeoBenchWall>();
    const bool any = state.range(0) == 1;
    InEvents scope(*f.world);
    std::size_t k = 0, hits = 0;
    for (auto _ : state) {
        const auto& l = lines[k++ & 1023];
        hits += any ? collision_line_any(l[0], l[1], l[2], l[3], walls, true)
                    : collision_line(l[0], l[1], l[2], l[3], walls, true) != nullptr;
    }
    state.counters["hit share"] = benchmark::Counter(double(hits) / double(k));
    state.SetLabel(any ? "any hit, 2000 walls" : "first hit, 2000 walls");
}
BENCHMARK(BM_CollisionLine)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_PlaceMeetingMovers(benchmark::State& state) {
    Floor f("rmGeoBenchMovers");
    for (int k = 0; k < state.range(0); ++k) {
        auto [x, y] = f.freeSpot();
        f.world->create<objGeoBenchMover>(x, y);
    }
    f.world->run(3);
    for (auto _ : state) f.world->step();
    state.SetLabel("a frame: every mover tests walls and the others, 2000 walls");
    state.counters["instances"] = static_cast<double>(f.world->instanceCount());
}
BENCHMARK(BM_PlaceMeetingMovers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One test of a mover's mask against the other movers and against the walls, as a mover makes them.
void BM_PlaceMeetingQuery(benchmark::State& state) {
    Floor f("rmGeoBenchQueries");
    std::vector<Instance*> movers;
    for (int k = 0; k < 1000; ++k) {
        auto [x, y] = f.freeSpot();
        movers.push_back(f.world->create<objGeoBenchMover>(x, y));
    }
    f.world->run(3);
    const bool walls = state.range(0) == 1;
    InEvents scope(*f.world);
    std::size_t k = 0, hits = 0;
    for (auto _ : state) {
        // The query moves nobody, so the layout stays as the warm-up frames left it. 1,000 is no
        // power of two, hence the modulo.
        Instance* m = movers[k++ % movers.size()];
        hits += walls ? !m->place_free(m->x + 2, m->y) : m->place_meeting(m->x + 2, m->y, obj<objGeoBenchMover>());
    }
    state.counters["hit share"] = benchmark::Counter(double(hits) / double(k));
    state.SetLabel(walls ? "place_free among 2000 walls and 1000 movers" : "place_meeting with 1000 movers");
}
BENCHMARK(BM_PlaceMeetingQuery)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_PathAcrossTheGrid(benchmark::State& state) {
    Floor f("rmGeoBenchPath");
    if (state.range(0) == 0) {
        // For argument 0 the walls are taken out and a step run before the grid is filled, so the
        // search crosses an empty floor.
        for (Instance* i : f.world->all(obj<objGeoBenchWall>())) i->instance_destroy();
        f.world->step();
    }
    MpGrid grid = MpGrid::forRoom();
    grid.add_instances(obj<objGeoBenchWall>(), true);
    Path p;
    p.set_smooth(true);
    p.set_precision(2);
    bool found = false;
    for (auto _ : state) {
        // 24 is the centre of cell 1 and 1576 that of cell 98, the free cells just inside two
        // opposite corners; 0 and 99 are wall.
        found = grid.path(p, 24, 24, kRoom - 24, kRoom - 24, true);
        benchmark::DoNotOptimize(found);
    }
    state.counters["route px"] = found ? p.length() : -1;
    state.SetLabel(state.range(0) ? "corner to corner through the rooms' doorways" : "corner to corner, open floor");
}
BENCHMARK(BM_PathAcrossTheGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GridBuild(benchmark::State& state) {
    Floor f("rmGeoBenchGrid");
    for (auto _ : state) {
        // Made inside the loop, so each iteration pays for a new grid, its filling and its
        // release.
        MpGrid grid = MpGrid::forRoom();
        grid.add_instances(obj<objGeoBenchWall>(), true);
        benchmark::DoNotOptimize(grid);
    }
    state.SetLabel("100 by 100 cells from 2000 walls, exact shapes");
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMicrosecond);

// The target: 100 enemies each make 3 sight lines, and one of them asks for a route, in one frame.
void BM_EnemyFrame(benchmark::State& state) {
    Floor f("rmGeoBenchFloor");
    MpGrid grid = MpGrid::forRoom();
    grid.add_instances(obj<objGeoBenchWall>(), true);
    g_grid = &grid;
    auto [px, py] = f.freeSpot();
    f.world->create<objGeoBenchPlayer>(px, py);
    for (int k = 0; k < 100; ++k) {
        auto [x, y] = f.freeSpot();
        // Numbers run 0 to 99 to match the modulo 100 on g_turn; with more enemies than that, the
        // rest would get no turn.
        f.world->create<objGeoBenchEnemy>(x, y)->number = k;
    }
    f.world->run(3);
    for (auto _ : state) {
        g_turn = (g_turn + 1) % 100;
        f.world->step();
    }
    // The grid is a local, so the global pointer is cleared before it goes out of scope.
    g_grid = nullptr;
    state.SetLabel("100 enemies x 3 sight lines + 1 route, 2000 walls");
}
BENCHMARK(BM_EnemyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
