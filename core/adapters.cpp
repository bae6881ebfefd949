#include <chrono>
#include <thread>

#include "core/core.hpp"
#include "engine/audio.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {
// A function-local static is built on first use, so LateType objects constructed during static
// initialization can append whatever the order of the source files. The views don't own their
// text, so the names must outlive the list; duplicates are kept.
std::vector<std::string_view>& recordedLateNames() {
    static std::vector<std::string_view> names;
    return names;
}
}  // namespace

LateType::LateType(std::string_view name) : name_(name) { recordedLateNames().push_back(name); }

const std::vector<std::string_view>& lateTypeNames() { return recordedLateNames(); }

bool LateType::neededBy(const vm::TypeInfo& kind) const {
    vm::declare_need(kind, name_);
    return true;
}

// A failed lookup isn't cached: the caller gets an empty ObjectType and the next call searches
// again.
vm::ObjectType LateType::get() const {
    // Registered types live for the whole run, so a type once found is kept.
    if (!info_) info_ = findType(name_);
    return info_ ? info_->handle() : ObjectType{};
}

namespace {
std::vector<std::string_view>& recordedFieldNames() {
    static std::vector<std::string_view> names;
    return names;
}
}  // namespace

LateField::LateField(std::string_view name) : name_(name) { recordedFieldNames().push_back(name); }

const std::vector<std::string_view>& lateFieldNames() { return recordedFieldNames(); }

bool LateField::on(const Instance& inst) const { return inst.typeInfo().findField(name_) != nullptr; }

std::optional<Value> LateField::value(const Instance& inst) const {
    const FieldInfo* f = inst.typeInfo().findField(name_);
    if (!f) return std::nullopt;
    return f->get(&inst);
}

// The fallback covers both a missing field and one whose value is not a double.
double LateField::get(const Instance& inst, double fallback) const {
    const std::optional<Value> v = value(inst);
    const double* d = v ? std::get_if<double>(&*v) : nullptr;
    return d ? *d : fallback;
}

bool LateField::set(Instance& inst, const Value& v) const {
    const FieldInfo* f = inst.typeInfo().findField(name_);
    return f && setField(*f, &inst, v);
}

void custom_room_goto(RoomId room) { room_goto(room); }

void sound_play(SoundId sound) { audio_play_sound(sound, 10, false); }

bool variable_local_exists(const Instance& self, std::string_view field) {
    return self.typeInfo().findField(field) != nullptr;
}

void sleep(double ms) {
    // Written as a negation so that NaN returns at once too, along with zero and negative waits.
    if (!(ms > 0)) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    // sleep_until may wake early on some systems; the caller is promised the whole wait.
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}
void sleep(int ms) { sleep(static_cast<double>(ms)); }

// Time derived from the frame count at 60 frames per second, not from a clock: frame 90 gives 1500
// ms.
double current_time() { return static_cast<double>(vm::world().frame()) * 1000.0 / 60.0; }

int setrumble(int, double, double) { return 0; }
void screen_refresh() {}
void surface_alpha() {}
