// What the game core offers the other subsystems: the adapters that map the game's drawing, sound and room
// calls onto the engine, and the small shared helpers (angle turning, nearest search, the movement bracket,
// the execution camera).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

// An object type named by a subsystem that may not be built yet: the one way to name a kind that has no
// type to use. It resolves by name once its owner has registered it; until then it is "no type", which every
// query treats as a kind with no instances. Every name is recorded, and a test fails for each one that is
// built (use its type) or that is neither built nor on the list of kinds still to come
// (core/kinds_to_come.hpp), so a misspelt or renamed kind is caught. Make them at namespace scope, where the
// test sees them, from string literals.
class LateType {
public:
    explicit LateType(std::string_view name);
    vm::ObjectType get() const;
    std::string_view name() const { return name_; }
    // Declares that `kind` hands over to this one and cannot run to its end until it is built: rooms and
    // checkpoints leave `kind` out until then. True, for a namespace-scope constant beside the kind.
    bool neededBy(const vm::TypeInfo& kind) const;

private:
    std::string_view name_;
    mutable const vm::TypeInfo* info_ = nullptr;
};
// Every name a LateType was made with so far in this program.
const std::vector<std::string_view>& lateTypeNames();

// A field reached by its name, on an instance whose kind has no type to use here: a kind still to come, or
// any of the kinds that carry such a field. Every name is recorded, and a test fails for each one that no
// built kind has and that is not on the list of fields still to come (core/fields_to_come.hpp), so a
// misspelt or renamed field is caught. Make them at namespace scope, where the test sees them, from string
// literals.
class LateField {
public:
    explicit LateField(std::string_view name);
    std::string_view name() const { return name_; }
    // Whether the instance's kind has the field.
    bool on(const vm::Instance& inst) const;
    // The field's value, or nothing where the kind lacks it.
    std::optional<vm::Value> value(const vm::Instance& inst) const;
    // The field's number, or `fallback` where the kind lacks it or it holds no number.
    double get(const vm::Instance& inst, double fallback = 0) const;
    // Sets the field; false where the kind lacks it or the value does not fit it.
    bool set(vm::Instance& inst, const vm::Value& v) const;
    bool set(vm::Instance& inst, double v) const { return set(inst, vm::Value(v)); }

private:
    std::string_view name_;
};
// Every name a LateField was made with so far in this program.
const std::vector<std::string_view>& lateFieldNames();

// The two chance tests of the game, named for what they compute. round(random(n)) == 2 holds one time in n
// for n of 3 or more (one in four for n = 2); random(n) < 1 holds one time in n for any n of 1 or more.
bool randomRoundsToTwo(double n);
bool randomBelowOne(double n);

// ---- adapters
// draw_set_blend_mode, d3d_set_fog, set_automatic_draw, texture_set_interpolation and
// d3d_set_projection_ortho are the engine's own drawing calls under the same names (engine/draw.hpp).

// Asks for a change to `room` at the end of the current event.
void custom_room_goto(vm::RoomId room);
// Plays a sound once at priority 10, not looped.
void sound_play(vm::SoundId sound);
// Whether the instance has a field of that name (built-ins included).
bool variable_local_exists(const vm::Instance& self, std::string_view field);
// Blocks the whole game for `ms` milliseconds. The int overload keeps sleep(250) from reaching the C
// library's sleep, which counts seconds.
void sleep(double ms);
void sleep(int ms);
// The clock of the pieces that count milliseconds: the frame clock at 60 frames a second, so that a
// headless run or a replayed timeline sees the same times as play at full speed.
double current_time();
// Rumble is not driven; nothing depends on it.
int setrumble(int pad, double leftMotor, double rightMotor);
void screen_refresh();
void surface_alpha();

// ---- helpers

// Turns `current` toward `target` by at most `step` degrees the short way round. The current angle is
// clamped (above 359 counts as 0, below 0 as 359), not wrapped, and the result is left unnormalised.
double scrRotate(double current, double target, double step);

// What scrInstanceNearest gives when nothing is found.
inline constexpr vm::Id kNearestNone{-12324};
// Every instance of `type` from the nearest to the caller to the farthest, each once; among equal distances
// the later in instance order comes first. One standing on the caller's very position is kNearestNone.
std::vector<vm::Id> scrInstancesByDistance(const vm::Instance& self, vm::ObjectType type);
// Rank n (from 0) of that order: kNearestNone when there is none, n is out of range, or its distance is 0.
vm::Id scrInstanceNearest(const vm::Instance& self, vm::ObjectType type, int n);

// The movement bracket: soft walls, glass and brick walls solid for movement and sight tests, then soft
// walls, glass and the seated fat men non-solid again. Brick walls are never made non-solid.
void scrMoveSolidOn();
void scrMoveSolidOff();

// The execution camera, run by the caller every step: eases view 0 toward a point a fifth of the way from
// the caller to the room centre and tilts it by the caller's offset from the centre.
void scr_basic_camera(const vm::Instance& self);
