// The second character: the helmeted biker in his fights, with his cleaver, his throwing knives and his own
// finishes; his form in the story rooms, which walks, takes secret masks and answers the phone; and the pose
// he holds at a computer while a hack runs.
#pragma once

#include "controls/controls.hpp"
#include "player/player.hpp"

struct objEBullet;

// In his fights. He always holds the cleaver (ammo counts his knives) and never takes a floor weapon.
struct objPlayerBiker : objPlayer {
    VM_CLASS(objPlayerBiker, objPlayer)
    PRESS_LATCHES
    double clear = 0;   // 1 once "STAGE CLEAR" was raised in this room, or where it must not be
    double aimfar = 0;  // the look-far button is held this frame
    double lastx = 0, lasty = 0;            // where he stood before this frame's lunge
    double xview = 0, yview = 0;            // the camera, kept for the next room when carried
    double addx = 0, addy = 0;              // written by an exit: the walk while the fade-out runs
    double movex = 0, movey = 0, move = 0;  // written by an exit: the shift at the end of the room left
    VM_FIELDS(PRESS_LATCH_FIELDS, clear, aimfar, lastx, lasty, xview, yview, addx, addy, movex, movey, move)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void globalMouseHeld(int button) override;
    void keyPressed(int key) override;
    void animationEnd() override;
    void roomEnd() override;
    void roomStart() override;
    void draw() override;
    void hitByBullet(objEBullet& bullet);

protected:
    // The camera, the kept view, and the walk out of a room while carried; true while carried (the step ends).
    bool followAndCarry();
    // Legs, light disc, shadows and the body turned to `dir`, which is aimed anew when `aim`.
    void drawBody(bool aim);
};

// In the story rooms: no hit test, no banner, no harm from bullets; scenes freeze it and turn it.
struct objPlayerBikerHouse : objPlayerBiker {
    VM_CLASS(objPlayerBikerHouse, objPlayerBiker)
    double aimon = 1;  // 0 keeps the `dir` a scene gave it
    VM_FIELDS(aimon)
    void create() override;
    void step() override;
    void globalMouseHeld(int button) override;
    void draw() override;
    void hitByBullet(objEBullet&) {}  // bullets fly through him
};

// Seated at a computer while a hack runs; it holds the player's place (whoever comes for him brings the
// view to himself).
struct objPlayerBikerHack : objPlayer {
    VM_CLASS(objPlayerBikerHack, objPlayer)
    void create() override;
};

// The swing, when the cleaver is ready.
void scrXboxBikerAttack(objPlayerBiker& self);
// Every secret mask of the room, when one lies 10 px ahead; true when they were taken.
bool scrBikerTakeSecretMask(objPlayerBiker& self);
// The secret masks ahead, else a knife thrown when one is in hand and the last action is over.
void scrXboxBikerKnife(objPlayerBiker& self);
// The pad: swing, knife, finish, lock-on.
void scrXboxBikerMouse(objPlayerBiker& self);
// The cleaver's hit test, every frame of the swing.
void scrBikerCleaverHits(objPlayerBiker& self);
