#include "progression/pause.hpp"

#include "core/room_controller.hpp"

void scrXboxEffectorPause(objEffector& self) { effectorPauseCapture(self); }
