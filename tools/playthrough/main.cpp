// Writes an input timeline that fights through a room on the keyboard-and-pointer path: it plays the room
// headless and, frame by frame, walks to a weapon when empty-handed, then to the nearest hostile, aims at
// it and attacks, recording each change of input. The playthrough tests replay such a timeline.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "combat/combat.hpp"
#include "core/compiled_assets.hpp"
#include "core/core.hpp"
#include "levels/walls.hpp"
#include "enemies/enemies.hpp"
#include "engine/timeline.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

struct Pilot {
    std::ostringstream out;
    bool w = false, a = false, s = false, d = false, left = false, right = false;
    double px = -1, py = -1;

    // Records an input line and applies it exactly as a replay will.
    void emit(std::uint64_t frame, const std::string& input, const std::string& values) {
        std::string line = std::to_string(frame) + " " + input + " " + values + "\n";
        out << line;
        Timeline::parse(line, "pilot").apply(frame, world().input());
    }
    void key(std::uint64_t f, bool& state, const char* name, bool want) {
        if (state == want) return;
        state = want;
        emit(f, std::string("key:") + name, want ? "1" : "0");
    }
    void mouse(std::uint64_t f, bool& state, const char* name, bool want) {
        if (state == want) return;
        state = want;
        emit(f, std::string("mouse:") + name, want ? "1" : "0");
    }
};

double dist(const Instance& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

}  // namespace

int main(int argc, char** argv) {
    std::string room = "rmDevFloor", outPath;
    long seed = 1, frames = 3600;
    double divider = -1, doorX = 0, doorY = 0;  // a wall between two rooms and the doorway through it
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--room") room = argv[i + 1];
        else if (a == "--seed") seed = std::atol(argv[i + 1]);
        else if (a == "--frames") frames = std::atol(argv[i + 1]);
        else if (a == "--out") outPath = argv[i + 1];
        else if (a == "--door") std::sscanf(argv[i + 1], "%lf,%lf,%lf", &divider, &doorX, &doorY);
    }
    auto save = std::filesystem::temp_directory_path() / ("velmora-pilot-" + std::to_string(::getpid()));
    int status = 1;
    {
        World w({.dataDir = VELMORA_DATA_DIR, .saveDir = save, .seed = static_cast<std::uint64_t>(seed)});
        if (const std::string diff = data_differs_from_build(); !diff.empty()) {
            std::fprintf(stderr, "playthrough: the data folder does not match this build:\n%s", diff.c_str());
            return 2;
        }
        RoomId r = assets().findRoom(room);
        if (!r.valid()) {
            std::fprintf(stderr, "playthrough: no room %s\n", room.c_str());
            return 2;
        }
        w.start(r);
        Pilot p;
        p.out << "# Fights through " << room << " with seed " << seed << " on the keyboard and pointer.\n";
        for (long f = 1; f <= frames; ++f) {
            const auto frame = static_cast<std::uint64_t>(f);
            objPlayerMouse* me = w.first<objPlayerMouse>();
            if (!me) {
                std::fprintf(stderr, "playthrough: the player died at frame %ld\n", f);
                break;
            }
            // The nearest hostile, knocked down or standing.
            Instance* target = nullptr;
            for (ObjectType k : {obj<objEnemy>(), obj<objKnockedOut>()})
                for (Instance* e : w.all(k))
                    if (!target || dist(*me, e->x, e->y) < dist(*me, target->x, target->y)) target = e;
            if (!target) {
                std::fprintf(stderr, "playthrough: cleared at frame %ld\n", f);
                status = 0;
                break;
            }
            const int weapon = scrCurrentWeapon();
            const bool gun = weapon == 0 || weapon == 1 || weapon == 6 || weapon == 7 || (weapon >= 9 && weapon <= 12);
            const bool empty = gun && me->ammo <= 0;
            const bool armed = weapon >= 0 && !empty;
            Instance* goal = target;
            if (!armed) {
                Instance* weapon = nullptr;
                for (objWeapon* wp : w.all<objWeapon>())
                    if (!weapon || dist(*me, wp->x, wp->y) < dist(*me, weapon->x, weapon->y)) weapon = wp;
                if (weapon) goal = weapon;
            }
            double gx = goal->x, gy = goal->y;
            if (divider > 0 && (me->x < divider) != (gx < divider) && std::abs(me->y - doorY) > 12) {
                gx = doorX;
                gy = doorY;
            }
            const double dx = gx - me->x, dy = gy - me->y;
            p.key(frame, p.a, "A", dx < -3);
            p.key(frame, p.d, "D", dx > 3);
            p.key(frame, p.w, "W", dy < -3);
            p.key(frame, p.s, "S", dy > 3);
            // The pointer sits on the target, as the room controller reads it (offsets from the display's
            // centre, scaled by the view).
            const View& v = w.views()[0];
            const double tx = 960 + (target->x - me->x) * 1920 / v.w, ty = 540 + (target->y - me->y) * 1080 / v.h;
            if (std::abs(tx - p.px) > 0.5 || std::abs(ty - p.py) > 0.5) {
                p.px = tx;
                p.py = ty;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.1f %.1f", tx, ty);
                p.emit(frame, "pointer", buf);
            }
            // An empty gun is thrown away; an empty hand takes the weapon it stands on.
            const bool take = (!armed && goal != target && dist(*me, goal->x, goal->y) < 10) || empty;
            p.mouse(frame, p.right, "right", take && !p.right);
            scrMoveSolidOn();
            const bool clear = !me->collision_line(me->x, me->y, target->x, target->y, obj<objSolid>(), false, true) &&
                               !me->collision_line(me->x, me->y, target->x, target->y, obj<objShootThrough>(), false, true);
            scrMoveSolidOff();
            const double reach = !armed ? 0 : gun ? (clear ? 200 : 0) : 30;
            p.mouse(frame, p.left, "left", dist(*me, target->x, target->y) < reach && !p.left);
            w.step();
        }
        if (!outPath.empty()) {
            std::ofstream o(outPath);
            o << p.out.str();
        } else {
            std::fputs(p.out.str().c_str(), stdout);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    return status;
}
