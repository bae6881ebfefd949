// The pause menu's side of the room controllers.
#pragma once

struct objEffector;

// The pad Back button (and the touch pause button) in a gameplay room: the pause capture in the
// controller's name, once its fade-in is complete.
void scrXboxEffectorPause(objEffector& self);
