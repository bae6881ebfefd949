// The walls of a room. objSolid and its kinds stop bullets and thrown weapons and are always solid;
// objShootThrough and its kinds (soft walls and glass) let bullets and sight through and are solid only
// inside the movement bracket (scrMoveSolidOn / scrMoveSolidOff). A gate is solid while it is shut.
#pragma once

#include "engine/object.hpp"

struct objSolid : vm::Instance {
    VM_CLASS(objSolid, vm::Instance)
    void create() override;
};
struct objWallHeavyH : objSolid {
    VM_CLASS(objWallHeavyH, objSolid)
    void create() override;
};
struct objWallHeavyV : objSolid {
    VM_CLASS(objWallHeavyV, objSolid)
    void create() override;
};
struct objWallBrickH : objSolid {
    VM_CLASS(objWallBrickH, objSolid)
    void create() override;
};
struct objWallBrickV : objSolid {
    VM_CLASS(objWallBrickV, objSolid)
    void create() override;
};

// The hospital's plastered partitions.
struct objWallHospitalH : objSolid {
    VM_CLASS(objWallHospitalH, objSolid)
    void create() override;
};
struct objWallHospitalV : objSolid {
    VM_CLASS(objWallHospitalV, objSolid)
    void create() override;
};

// A pane set in an outer wall: solid to walk and shoot at, broken by the sniper's shot through it.
struct objWindowH : objSolid {
    VM_CLASS(objWindowH, objSolid)
    void create() override;
};

// The show hall's columns and the lorry parked in its yard: solid to walk and shoot at, and routes go round.
struct objVexaPillar : objSolid {
    VM_CLASS(objVexaPillar, objSolid)
    void create() override;
};
struct objTruck : objSolid {
    VM_CLASS(objTruck, objSolid)
    void create() override;
};

struct objShootThrough : vm::Instance {
    VM_CLASS(objShootThrough, vm::Instance)
};
// A heavy stage curtain of the boat bar: nobody walks through it and routes go round it, but bullets and
// sight pass the cloth.
struct objCorvaneCurtain : objShootThrough {
    VM_CLASS(objCorvaneCurtain, objShootThrough)
    void create() override;
};
struct objWallSoftH : objShootThrough {
    VM_CLASS(objWallSoftH, objShootThrough)
    void create() override;
};
struct objWallSoftV : objShootThrough {
    VM_CLASS(objWallSoftV, objShootThrough)
    void create() override;
};
// A glass panel; a projectile that breaks it writes `add`, the side its shards fly to (1 down or right).
struct objGlassPanelH : objShootThrough {
    VM_CLASS(objGlassPanelH, objShootThrough)
    double add = 0;
    VM_FIELDS(add)
    void create() override;
};
struct objGlassPanelV : objShootThrough {
    VM_CLASS(objGlassPanelV, objShootThrough)
    double add = 0;
    VM_FIELDS(add)
    void create() override;
};
struct objGlassPanelHBroken : objShootThrough {
    VM_CLASS(objGlassPanelHBroken, objShootThrough)
    void create() override;
};
struct objGlassPanelVBroken : objShootThrough {
    VM_CLASS(objGlassPanelVBroken, objShootThrough)
    void create() override;
};

// Bars: frame 0 and solid while shut, frame 1 and not solid once a scene opens them. A room entered after
// the level is done shows them open.
struct objGate : vm::Instance {
    VM_CLASS(objGate, vm::Instance)
    void create() override;
    void roomStart() override;
};
