/*
 * Gives each wall its picture and its starting solidity as it is created. Every create() goes
 * through wall() and sets the whole state itself instead of calling its base, so a new kind must
 * do the same. Only the gate does more later: its roomStart() is in levels/transit.cpp.
 */
#include "levels/walls.hpp"

#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objSolid)
VM_REGISTER(objWallHeavyH)
VM_REGISTER(objWallHeavyV)
VM_REGISTER(objWallBrickH)
VM_REGISTER(objWallBrickV)
VM_REGISTER(objWallHospitalH)
VM_REGISTER(objWallHospitalV)
VM_REGISTER(objWindowH)
VM_REGISTER(objShootThrough)
VM_REGISTER(objCorvaneCurtain)
VM_REGISTER(objVexaPillar)
VM_REGISTER(objTruck)
VM_REGISTER(objWallSoftH)
VM_REGISTER(objWallSoftV)
VM_REGISTER(objGlassPanelH)
VM_REGISTER(objGlassPanelV)
VM_REGISTER(objGlassPanelHBroken)
VM_REGISTER(objGlassPanelVBroken)
VM_REGISTER(objGate)

namespace {
// Stops the animation, so the frame changes only when other code sets it; the gate relies on this
// to tell shut from open.
void wall(Instance& w, SpriteId look, bool solid) {
    w.sprite_index = look;
    w.image_speed = 0;
    w.solid = solid;
}
}  // namespace

void objSolid::create() { wall(*this, sprSolid, true); }
void objWallHeavyH::create() { wall(*this, sprWallHeavyH, true); }
void objWallHeavyV::create() { wall(*this, sprWallHeavyV, true); }
void objWallBrickH::create() { wall(*this, sprWallBrickH, true); }
void objWallBrickV::create() { wall(*this, sprWallBrickV, true); }
void objWallHospitalH::create() { wall(*this, sprWallHospitalH, true); }
void objWallHospitalV::create() { wall(*this, sprWallHospitalV, true); }
void objWindowH::create() { wall(*this, sprWindowH, true); }
// Starts non-solid, as the glass and the curtain do; the movement bracket makes them solid.
void objWallSoftH::create() { wall(*this, sprWallSoftH, false); }
void objWallSoftV::create() { wall(*this, sprWallSoftV, false); }
// A look placed by the room stays (a pillar of another shape, a second lorry).
void objVexaPillar::create() { wall(*this, sprite_index.valid() ? sprite_index : sprVexaPillar, true); }
void objTruck::create() { wall(*this, sprite_index.valid() ? sprite_index : sprTruck, true); }
// The placed sprite is read before wall() overwrites it.
void objCorvaneCurtain::create() { wall(*this, sprite_index.valid() ? sprite_index : sprCorvaneCurtain, false); }
void objGlassPanelH::create() { wall(*this, sprGlassPanelH, false); }
void objGlassPanelV::create() { wall(*this, sprGlassPanelV, false); }
void objGlassPanelHBroken::create() { wall(*this, sprGlassPanelHBroken, false); }
void objGlassPanelVBroken::create() { wall(*this, sprGlassPanelVBroken, false); }
void objGate::create() { wall(*this, sprGate, true); }
