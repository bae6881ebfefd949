// The run-long touch controller, which makes the touch controls in each room and picks the auto-aim target;
// the button that switches touch on; and the two link buttons. It reads the player and the enemies, so it
// lives with the game, above the touch controls it makes.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/object.hpp"
#include "engine/world.hpp"

// Lives for the whole run: sets up the language, the touch layout and the touch state at start, decides the
// live input path each frame (scrInputPath), picks the auto-aim target, makes the touch controls in each room once they are switched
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

// The input path a run is played on.
enum class StartPath { Keyboard, Pad, Touch };

// "keyboard", "pad" or "touch"; false for any other name.
bool startPathOf(std::string_view name, StartPath& out);
const char* startPathName(StartPath path);

// How a tool or a test starts a run as a player's game starts.
struct PlayerStart {
    std::optional<vm::RoomId> room{};    // the room to go on to from the title; none: the run stays there
    StartPath path = StartPath::Keyboard;  // a pad is plugged in, or the title's touch button clicked
    std::function<void()> beforeRoom{};  // run once the title has set the run up, before `room` is entered
};

// Starts the run at the first room of the order, as the game starts: the run-long controller is made there,
// "skip" in the save area takes the splashes past at once, and the title reads the settings and the progress;
// then the run goes on to `room`. Whatever replays a recorded run boots so, for the replay to meet the world
// its recording met. Returns false (and says why) when the title is never reached.
bool startAsPlayer(vm::World& w, const PlayerStart& how = {});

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
