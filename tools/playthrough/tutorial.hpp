// The tutorial played by the machine player on one input path: the keyboard and pointer, a pad, or the touch
// controls with fingers on their sticks and buttons. It follows the host's stages: the man in the hall, the
// bat and the man of the red room, the shotgun and the man of the yellow room, paging every talk, until the
// part title. The replay in tests/story/tutorial_test.cpp boots the run the same way.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "core/touch_controller.hpp"
#include "engine/world.hpp"

// Plays the tutorial frame by frame through the inputs of one path, writing every change of input as a
// timeline line to `out` and applying it as a replay will.
class TutorialPilot {
public:
    TutorialPilot(vm::World& w, StartPath path, std::ostream& out);
    // One frame in the tutorial room: decides, records and applies the inputs; the caller steps the world.
    void frame(std::uint64_t f);
    // Lets go of everything it holds, for whoever plays on from frame `f`.
    void letGo(std::uint64_t f);

private:
    void emit(const std::string& input, const std::string& values);
    static std::string num(double v);
    void move(double dx, double dy);
    void aim(const vm::Instance& me, double tx, double ty);
    // attack, pickup, finish, page
    void button(const char* what, bool down);
    // A press on one frame, let go on the next.
    void tap(const char* what, bool want);

    vm::World& w_;
    StartPath path_;
    std::ostream& out_;
    std::uint64_t f_ = 0;
    std::map<std::string, std::string> last_;
    std::map<std::string, bool> tapped_;
    std::string finger3_;  // the button the fourth finger holds
};

// Plays from the start of the tutorial with `seed` for at most `frames` frames; writes the timeline and
// returns 0 once the part title is reached, 1 when the run failed.
int playTutorial(StartPath path, long seed, long frames, std::string& timeline);
