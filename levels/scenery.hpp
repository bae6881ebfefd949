// Scenery that acts: placed objects that stage one moment of a level. The train that pulls into the station once
// the bag is taken and lets out a second wave, the metal-detector gates, the club's wandering spotlights, a
// panning camera, a figure that turns after the pointer, glass floors that glint, windows that open or burst,
// and the victim tied to a shop's wall.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

struct objTrain : vm::Instance {
    VM_CLASS(objTrain, vm::Instance)
    double spawned = 0;  // 1 once it has pulled in; kept while the room keeps its state
    VM_FIELDS(spawned)
    void create() override;
    void roomStart() override;
    void alarmEvent(int n) override;
    void step() override;
};
// The rumble of the arriving train: 40 frames after the bag is taken, five seconds of shaking by the clock.
struct objTrainshake : vm::Instance {
    VM_CLASS(objTrainshake, vm::Instance)
    double on = 0, wait = 40, start_time = 0;
    VM_FIELDS(on, wait, start_time)
    void step() override;
};
// A door of the train: `on` 0 opens with the train, -1 never; 1 opening, 2 done and closing.
struct objSubwayDoor : vm::Instance {
    VM_CLASS(objSubwayDoor, vm::Instance)
    double on = 0, wait = 100, wait2 = 100, spawned = 0;
    VM_FIELDS(on, wait, wait2, spawned)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
};
struct objMetalDetector : vm::Instance {
    VM_CLASS(objMetalDetector, vm::Instance)
    double on = 0, wait = 0;
    VM_FIELDS(on, wait)
    void create() override;
    void step() override;
    void draw() override;
};
// A lamp at its placed spot whose light wanders inside the box the room gives it.
struct objSpotlight : vm::Instance {
    VM_CLASS(objSpotlight, vm::Instance)
    double startx = 0, starty = 0;
    double xlimit1 = 0, ylimit1 = 0, xlimit2 = 640, ylimit2 = 480;
    int color = 0xFFFFFF;
    VM_FIELDS(startx, starty, xlimit1, ylimit1, xlimit2, ylimit2, color)
    void create() override;
    void step() override;
    void draw() override;
};
struct objSurveillanceCamera : vm::Instance {
    VM_CLASS(objSurveillanceCamera, vm::Instance)
    double diradd = 0, on = 0, wait = 0;
    VM_FIELDS(diradd, on, wait)
    void create() override;
    void draw() override;
};
struct objPlayerTurning : vm::Instance {
    VM_CLASS(objPlayerTurning, vm::Instance)
    double lastangle = 0, wait = 0;
    VM_FIELDS(lastangle, wait)
    void create() override;
    void step() override;
    void draw() override;
};
struct objGlassCross : vm::Instance {
    VM_CLASS(objGlassCross, vm::Instance)
    void create() override;
};
struct objGlassFloor : vm::Instance {
    VM_CLASS(objGlassFloor, vm::Instance)
    void create() override;
};
// A window: the right-hand look turned to face in on the room's left half.
struct objWindowV : vm::Instance {
    VM_CLASS(objWindowV, vm::Instance)
    void create() override;
    void draw() override;
};
struct objWindowOpen : vm::Instance {
    VM_CLASS(objWindowOpen, vm::Instance)
    double wait = 15;
    VM_FIELDS(wait)
    void create() override;
    void step() override;
};
struct objWindowExplode : vm::Instance {
    VM_CLASS(objWindowExplode, vm::Instance)
    void create() override;
    void step() override;
};
// The shop's tile layers round the victim: the one at 1001 is hidden while he hangs there (the clerk's scene
// shows it again), the one at 1003 goes with the whole scene when it is not there.
inline constexpr double kVictimTilesDepth = 1001, kVictimSceneTilesDepth = 1003;
struct objVictimWall : vm::Instance {
    VM_CLASS(objVictimWall, vm::Instance)
    void create() override;
    void alarmEvent(int n) override;
    void animationEnd() override;
    void draw() override;
};

// The sprites a player may carry through a metal detector without tripping it.
bool passesMetalDetector(const vm::Instance& player);
