// The run-long touch controller, which makes the touch controls in each room and picks the auto-aim target;
// the button that switches touch on; and the two link buttons. It reads the player and the enemies, so it
// lives with the game, above the touch controls it makes.
#pragma once

#include "engine/object.hpp"
#include "engine/world.hpp"

// Lives for the whole run: sets up the language, the touch layout and the touch state at start, keeps the
// gamepad path on, picks the auto-aim target, makes the touch controls in each room once they are switched
// on, and records every room entered.
struct obj_mobilecontroller : vm::Instance {
    VM_CLASS(obj_mobilecontroller, vm::Instance)

    void create() override;
    void beginStep() override;
    void step() override;
    void roomStart() override;
    void gameStart() override;
    void draw() override;
    // Fills the screen with black before anything is drawn.
    void preDraw() override;

private:
    void autoAim();
    void makeTouchControls();
    void standAsideForTalk();
};

// Starts a run in `first` as the game starts one with a pad connected: the run-long controller is made in a
// room of its own and steps once, then the run goes on to `first` on the pad path. Whatever replays pad input
// boots so, for the replay to meet the world its recording met.
void startWithPad(vm::World& w, vm::RoomId first);

// "ENABLE MOBILE TOUCH CONTROLLER": a press switches the touch controls on for the rest of the run.
struct object853 : vm::Instance {
    VM_CLASS(object853, vm::Instance)
    void create() override;
    void draw() override;
    void mousePressed(int button) override;
};

// The two link buttons to the studio's pages. Each room start removes the first and moves the second to the
// top-left corner.
struct object851 : vm::Instance {
    VM_CLASS(object851, vm::Instance)
    void create() override;
    void mousePressed(int button) override;
};
struct object852 : vm::Instance {
    VM_CLASS(object852, vm::Instance)
    void create() override;
    void mousePressed(int button) override;
};
