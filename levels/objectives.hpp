// The objectives of a floor that are not won by killing: a briefcase to carry off, keys and a keycard that
// open the doors `global.locked` keeps shut, police files to take, a sewer grate to prise open; and the pad
// handlers by which a dead player restarts.
//
// The pick-up press is the left trigger rising above 100 (the touch throw button), once per press. Within
// reach means the item's shape moved 12 px back along the player's facing overlaps him: he must stand close
// and face it.
#pragma once

#include "controls/controls.hpp"
#include "engine/object.hpp"

// The briefcase a subway passenger drops: taking it ends the floor.
struct objBriefcase : vm::Instance {
    VM_CLASS(objBriefcase, vm::Instance)
    double dir = 0;          // glint phase
    double angle_speed = 1;  // spin sense while it slides
    PRESS_LATCHES
    VM_FIELDS(dir, angle_speed, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
};
void scrXboxBag(objBriefcase& self);

// Keys a butcher drops: taking them unlocks every door.
struct objClubKeys : vm::Instance {
    VM_CLASS(objClubKeys, vm::Instance)
    double dir = 0;
    VM_FIELDS(dir)
    void create() override;
    void draw() override;
    void globalMousePressed(int button) override;
};

// The police files: takeable once a conversation switches them on.
struct objFiles : vm::Instance {
    VM_CLASS(objFiles, vm::Instance)
    double on = 0;
    double dir = 45;
    PRESS_LATCHES
    VM_FIELDS(on, dir, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
};
void scrXboxPoliceFile(objFiles& self);

struct objKeycard : vm::Instance {
    VM_CLASS(objKeycard, vm::Instance)
    double dir = 0;
    PRESS_LATCHES
    VM_FIELDS(dir, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
};
void scrXboxKeycard(objKeycard& self);

struct objKeys : vm::Instance {
    VM_CLASS(objKeys, vm::Instance)
    double dir = 0;
    PRESS_LATCHES
    VM_FIELDS(dir, PRESS_LATCH_FIELDS)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
};
void scrXboxKeys(objKeys& self);

// The hidden way down of a house level: once the level is done, the crowbar prises it open.
struct objSecretSewer : vm::Instance {
    VM_CLASS(objSecretSewer, vm::Instance)
    double open = 0, enter = 0, dir = 0;
    VM_FIELDS(open, enter, dir)
    void create() override;
    void step() override;
    void draw() override;
    void roomStart() override;
};
// The grate's lid, sliding away once it is prised open; its opener sets its speed.
struct objSewerGrate : vm::Instance {
    VM_CLASS(objSewerGrate, vm::Instance)
    void create() override;
};
struct objSecretSewerShadow : vm::Instance {
    VM_CLASS(objSecretSewerShadow, vm::Instance)
    void draw() override;
};

// Run every step by the bosses and encounters: Start held with no player alive starts the death reload.
void scrXboxRestart();
