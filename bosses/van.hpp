// The office ambush: once the three floors are clear and the player is back in the upper lobby, a van
// crashes in through the glass, skids to a stop and fights from its doors: a gunner with a rifle and
// molotovs, and five men let out one by one, 60 frames apart. When the last of them (knocked down or
// burning too) is gone the boss walks out, kneels and gives up, and the player ends him in four stages
// behind screen static: the head bash, the arm, the lighter, and the burning body. Then the way to the car.
//
// objVan `state`: 0 driving in and opening the side door, 1 the gunner and the first two men, 3 the last
// three men, 5 waiting for the room to be clear, 6 parked (the boss is out). Everything it needs to resume
// lives in its fields, so the checkpoint it takes on arrival brings the fight back to its start.
#pragma once

#include "engine/object.hpp"

struct objGlassPanelH;
struct objGlassPanelV;
struct objGlassPanelHBroken;
struct objGlassPanelVBroken;
struct objDoorV;

// Placed in the lobby: it calls the van once the floors are done and the player is in the upper part.
struct objBoss3Spawn : vm::Instance {
    VM_CLASS(objBoss3Spawn, vm::Instance)
    void step() override;
};

struct objVan : vm::Instance {
    VM_CLASS(objVan, vm::Instance)
    double state = 0;
    double brake = 0;      // 1 once the skid has begun
    double doorangle = 0;  // the side door's swing, 0 to 90 degrees
    double reload = 0;     // shared by the rifle (2 after a shot) and the men's release (60 after one)
    double enemies = 5;    // men still in the van
    vm::ObjectType enemy;  // the kind let out last
    double headdir = 90;   // the gunner's head, relative to the van
    double headx = 0, heady = 0;
    double thrown = 0;     // 1 once this door cycle's molotov has left
    double dir = 0, dist = 0;
    double doorx = 0, doory = 0;
    double viewx = 0, viewy = 0;
    double test = 0;
    VM_FIELDS(state, brake, doorangle, reload, enemies, enemy, headdir, headx, heady, thrown, dir, dist, doorx,
              doory, viewx, viewy, test)

    void create() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;

    void smashH(vm::Instance& panel, bool whole);
    void smashV(vm::Instance& panel, bool whole);
    void tearDoorH(objDoorV& door);
    void tearDoorH2(objDoorV& door);

private:
    void headPoint();
    void doorCycle(bool lastMen);
    void bossOut();
};

// The parked van's floor and wheels, left under the open top; and the empty frames of smashed glass.
struct objVanBottom : vm::Instance {
    VM_CLASS(objVanBottom, vm::Instance)
    void create() override;
};
struct objGlassPanelDestroyedH : vm::Instance {
    VM_CLASS(objGlassPanelDestroyedH, vm::Instance)
    void create() override;
};
struct objGlassPanelDestroyedV : vm::Instance {
    VM_CLASS(objGlassPanelDestroyedV, vm::Instance)
    void create() override;
};

// The boss walking 20 px out of the van before he kneels.
struct objBoss3 : vm::Instance {
    VM_CLASS(objBoss3, vm::Instance)
    void create() override;
    void alarmEvent(int n) override;
    void draw() override;
};

// Kneeling, giving up: once the talk is closed and he is down, the player walks into him.
struct objBoss3Kneel : vm::Instance {
    VM_CLASS(objBoss3Kneel, vm::Instance)
    void create() override;
    void step() override;
    void draw() override;
};

// The end of him; `sprite_index` is the stage: sprBoss3Bash, sprBoss3BreakArm, sprBoss3Dead (the
// lighter), sprBoss3Burning. Every stage opens behind 10 frames of static.
struct objBoss3Dead : vm::Instance {
    VM_CLASS(objBoss3Dead, vm::Instance)
    double wait = 40;  // frames of head bashing once the first static is over
    double index = 0;  // the lighter's frame, 0 to 18
    double addx = 0;   // the mask's height above him while he is bashed
    VM_FIELDS(wait, index, addx)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
};
