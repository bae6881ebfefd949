// Mission completion and the banners that mark it.
//
// A level is over when its objective is met: in most levels its last room's hostiles are all dealt with,
// in some a target must lie dead, files be taken or several rooms be cleared. The rules are per room; a
// room without a rule never completes through them (objects of its own end such levels). Completing
// creates one "CHAPTER CLEAR" banner and sets `global.done`, only while it is 0 and no hostile bullet flies.
#pragma once

#include <string>

#include "engine/object.hpp"

struct objEffector;

// Run by the room controller every step while a player exists: the current room's rule.
void scrCheckMissionComplete(objEffector& self);
// The pad Start button in a gameplay room: with no player (the player is dead) the death reload starts.
void scrXboxEffectorStart(objEffector& self);
// No enemy, knocked-down body or crouching rifleman is left.
bool roomIsClear();

// The letters of a banner rise into red-to-yellow stacks whose height runs as a wave along the text.
struct WaveBanner {
    std::string text;
    double dir = 0;   // the wave's phase, degrees
    double dir2 = 0;  // the life phase, degrees, to 360
};

// The banners' wave: the letters centred on the view, each with a black outline of `outlineAlpha` and a stack
// of up to nine copies scaled by `factor`; the screen is the view's own rectangle, so the banner neither moves
// nor turns with the camera.
void drawWave(const std::string& text, int font, double dir, double factor, double outlineAlpha);

// "STAGE CLEAR" when a room is emptied: 73 frames, gone at once while a "CHAPTER CLEAR" banner exists.
struct objCheckpoint : vm::Instance {
    VM_CLASS(objCheckpoint, vm::Instance)
    std::string text = "STAGE CLEAR";
    double dir = 0, dir2 = 0;
    VM_FIELDS(text, dir, dir2)
    void create() override;
    void draw() override;
};

// "CHAPTER CLEAR": it starts the level-clear music and leaves the marker that the level restart reads.
struct objLevelComplete : vm::Instance {
    VM_CLASS(objLevelComplete, vm::Instance)
    std::string text = "CHAPTER CLEAR";
    double dir = 0, dir2 = 0, factor = 0;
    VM_FIELDS(text, dir, dir2, factor)
    void create() override;
    void draw() override;
};

// While one exists the story-room controller shows the prompt back to the car.
struct objGoToCar : vm::Instance {
    VM_CLASS(objGoToCar, vm::Instance)
    double dir = 0, ammoy = -32;
    VM_FIELDS(dir, ammoy)
    void create() override;
    void draw() override {}
};
