// Mission completion and the level-clear banner.
#pragma once

#include "engine/object.hpp"

struct objEffector;

// Run by the room controller every step: once no hostile and no enemy bullet is left while a player
// exists, the room is done and the level-clear banner appears at the controller.
void scrCheckMissionComplete(objEffector& self);
// The pad Start button in a gameplay room: with no player (the player is dead) the death reload starts.
void scrXboxEffectorStart(objEffector& self);

// The level-clear banner: it starts the level-clear music and leaves the marker that the reloads read.
struct objLevelComplete : vm::Instance {
    VM_CLASS(objLevelComplete, vm::Instance)
    void create() override;
};
