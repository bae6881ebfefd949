// A player's hands on the pad or on the touch controls, for scenes played on either: the same moves
// (turn a page, walk, aim, fire) reach the game through the pad's buttons and sticks or through fingers on
// the on-screen buttons and sticks.
#pragma once

#include <gtest/gtest.h>

#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/touch_controller.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"

namespace vm::test {

class Hands {
public:
    // The run must already be on that path, or the hands would move nothing.
    Hands(World& w, StartPath path) : w_(w), path_(path) {
        EXPECT_NE(path, StartPath::Keyboard) << "hands are for the pad or the touch controls";
        EXPECT_EQ(liveInput(), path == StartPath::Pad ? LiveInput::Pad : LiveInput::Touch)
            << "the run is not on the " << startPathName(path) << " path";
    }

    // Presses or lets go the page-turning button: the pad's A, the touch shot button.
    void page(bool down) {
        if (path_ == StartPath::Pad) return w_.input().setPadButton(0, PadButton::A, down);
        button(TouchAction::Shot, kPageFinger, down);
    }
    // Holds or lets go the trigger: the pad's right trigger, the touch shot button.
    void fire(bool down) {
        if (path_ == StartPath::Pad) return w_.input().setPadAxis(0, PadAxis::TriggerRight, down ? 1 : 0);
        button(TouchAction::Shot, kFireFinger, down);
    }
    // Leans the walking stick, each axis -1..1; both 0 lets it go.
    void walk(double ax, double ay) { stick(false, kWalkFinger, ax, ay, PadAxis::LeftX, PadAxis::LeftY); }
    // Leans the aiming stick, each axis -1..1; both 0 lets it go.
    void aim(double ax, double ay) { stick(true, kAimFinger, ax, ay, PadAxis::RightX, PadAxis::RightY); }

private:
    static constexpr int kPageFinger = 0, kFireFinger = 1, kWalkFinger = 2, kAimFinger = 3;
    static constexpr double kReach = 16;  // how far a finger pushes a knob at full lean

    void button(TouchAction a, int finger, bool down) {
        for (obj_mobile_buttons* b : w_.all<obj_mobile_buttons>())
            if (b->action() == a) return w_.input().setFinger(finger, down, b->first_x, b->first_y);
        ADD_FAILURE() << "no touch button for that action";
    }
    void stick(bool right, int finger, double ax, double ay, PadAxis px, PadAxis py) {
        Input& in = w_.input();
        if (path_ == StartPath::Pad) {
            in.setPadAxis(0, px, ax);
            in.setPadAxis(0, py, ay);
            return;
        }
        for (obj_mobile_stick* s : w_.all<obj_mobile_stick>()) {
            if ((s->right != 0) != right) continue;
            const bool down = ax != 0 || ay != 0;
            // A stick takes a finger that lands on it; the finger then leans the knob.
            if (down && !in.fingers[finger].touch.down) {
                in.setFinger(finger, true, s->x, s->y);
                w_.step();
            }
            in.setFinger(finger, down, s->x + ax * kReach, s->y + ay * kReach);
            return;
        }
        ADD_FAILURE() << "no touch stick on screen";
    }

    World& w_;
    StartPath path_;
};

}  // namespace vm::test
