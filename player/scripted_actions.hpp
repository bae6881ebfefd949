// Short scripted player actions: each stands in for the player while its animation plays and then hands
// control back by making the next player object. Here: prising the sewer grate, opening a window and walking
// along the wall outside it or the ledge, climbing in at the window's foot, ripping the police tape, climbing
// down into the sewer and up its ladder, and being sick after a gruesome finish. Each is a kind of player, so
// the room does not take the player for dead meanwhile.
#pragma once

#include "engine/object.hpp"
#include "player/player.hpp"

// The crowbar in the sewer grate: the lid comes off partway through, then the combat player is back.
struct objPlayerOpenGrate : objPlayer {
    VM_CLASS(objPlayerOpenGrate, objPlayer)
    void create() override;
    void step() override;
    void roomEnd() override;
    void draw() override;
};

// Opening a window: out onto the hotel's ledge (the creator gives it sprPClimbWindow), or the hospital
// window, which the patient walks down outside.
struct objPlayerOpenWindow : objPlayer {
    VM_CLASS(objPlayerOpenWindow, objPlayer)
    void create() override;
    void step() override;
    void draw() override;
};

// Walking along the wall outside a window (sprPWalkWindow, y 368 to 528, in at the foot) or the hotel's
// ledge (sprPWalkLedge, y 192 to 464, where it climbs over the ledge back inside). `active` 0 freezes the
// walk but not the way in.
struct objPWalkWindow : objPlayer {
    VM_CLASS(objPWalkWindow, objPlayer)
    vm::SpriteId last_sprite;  // the pose the mask offsets were filled for
    VM_FIELDS(last_sprite)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
};
// The walker's pad halves: the way in by either trigger at the foot, and the walk on the left stick.
void scrXboxPlayerMouseWindow(objPWalkWindow& self);
void scrXboxPlayerMoveWindow(objPWalkWindow& self);

// In through the hospital window at the foot of the walk; it becomes the hospital patient without moving
// the view.
struct objPlayerEnterWindow : objPlayer {
    VM_CLASS(objPlayerEnterWindow, objPlayer)
    void create() override;
    void step() override;
    void draw() override;
};

// Tearing through the police tape; it ends in the story player beyond it, and leaves the torn tape.
struct objPlayerRipTape : objPlayer {
    VM_CLASS(objPlayerRipTape, objPlayer)
    double ripped = 0;  // 1 once the tearing sound has played
    VM_FIELDS(ripped)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};

// Down into the opened sewer (the crowbar thrown away) and up the sewer's ladder: each turns to face up,
// waits, and asks the room controller for its room in every step until the room changes.
struct objPlayerClimbDown : objPlayer {
    VM_CLASS(objPlayerClimbDown, objPlayer)
    double wait = 5;  // steps still to wait once facing up
    VM_FIELDS(wait)
    void create() override;
    void step() override;
    void roomEnd() override;
    void draw() override;
};
struct objPlayerClimbUp : objPlayerClimbDown {
    VM_CLASS(objPlayerClimbUp, objPlayerClimbDown)
    void create() override;
    void step() override;
};

// The player doubled over: 250 steps, the sound halfway, then a bare-faced player holding nothing and a
// puddle where he stood.
struct objPVomit : objPlayer {
    VM_CLASS(objPVomit, objPlayer)
    double vomit = 0;  // 1 once the sound has played
    VM_FIELDS(vomit)
    void create() override;
    void step() override;
    void draw() override;
};

// What is left on the floor.
struct objVomit : vm::Instance {
    VM_CLASS(objVomit, vm::Instance)
    void create() override;
};
