// A scripted input timeline: which inputs change at which frame. The headless runs of the simulator and the
// playthrough tests feed the game through it.
//
// One event a line, "FRAME INPUT VALUE...", "#" starts a comment line:
//   12  key:W           1        a key by letter or digit, by name (enter, escape, space, shift, control,
//   40  key:W           0        left, up, right, down, f1..f12) or by code (key:82)
//   20  mouse:left      1        left, right, middle
//   20  pointer         120 80   the pointer in room coordinates
//   30  pad0:A          1        pad 0 or 1: a button (A B X Y Back Guide Start LeftStick RightStick
//   30  pad0:LeftX      -0.5     LeftShoulder RightShoulder DpadUp DpadDown DpadLeft DpadRight), an axis
//   30  pad0:connected  1        (LeftX LeftY RightX RightY TriggerLeft TriggerRight) or its presence
//   50  finger:0        1 100 50 a finger down (1) or up (0) at GUI coordinates
// An input keeps its value until a later event changes it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.hpp"

namespace vm {

inline constexpr std::size_t kMaxTimelineBytes = 64u << 20;
inline constexpr double kMaxTimelineValue = 1e6;

class TimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Timeline {
public:
    struct Event {
        std::uint64_t frame = 0;
        std::string input;
        std::vector<double> values;
        int line = 0;
    };
    // Throws TimelineError "file:line: what is wrong".
    static Timeline parse(const std::string& text, const std::string& file);
    static Timeline load(const std::string& path);
    // Applies the events of one frame, in file order.
    void apply(std::uint64_t frame, Input& in) const;
    std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;  // sorted by frame, file order within a frame
};

// A key code from its timeline name ("W", "enter", "82"); -1 when unknown.
int key_code(const std::string& name);

}  // namespace vm
