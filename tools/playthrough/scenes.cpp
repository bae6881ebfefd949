// The scenes that the fight and the story rooms do not cover, each played by its own handler. A handler
// returns true when it played the frame (the caller then steps the world); the first that does wins.
#include "tools/playthrough/pilot.hpp"

namespace pilot {

bool playScene(Run& run, long f) {
    objPlayerMouse* me = world().first<objPlayerMouse>();
    if (me && playStation(run, *me, f)) return true;
    if (alleyStep(run, f)) return true;
    if (bossStep(run, f)) return true;
    if (cleaverStep(run, f)) return true;
    if (rescueStep(run, f)) return true;
    if (grateStep(run, f)) return true;
    if (hotelStep(run, f)) return true;
    if (buildingStep(run, f)) return true;
    if (raidStep(run, f)) return true;
    if (clubStep(run, f)) return true;
    if (vanStep(run, f)) return true;
    return false;
}

}  // namespace pilot
