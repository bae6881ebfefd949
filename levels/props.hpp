// Props: the furniture and dressing of the rooms. Most only choose a look when they are made (a random frame,
// angle, mirroring or sprite); some animate all the time or now and then, glow, bake themselves into the floor,
// break, swing or move. Each kind's numbers are one `PropRow`; the few with a rule of their own override a
// handler.
//
// Furniture (`objFurniture` and its kinds) is solid: it blocks walkers, is an obstacle of the path grid and
// turns a swinging door back, while bullets, thrown weapons and sight pass over it. Other props block nothing.
//
// A look given by the room file wins over the one the prop would choose: a placed sprite is kept, and so is a
// placed frame other than 0 (the file sets both before the prop is made); angles and scales are set after it.
#pragma once

#include "engine/object.hpp"
#include "engine/value.hpp"

struct PropRow {
    enum Kind { Still, Baked, Looping, Occasional, Other };
    Kind kind = Still;
    vm::SpriteId sprite{};     // the look it is made with
    vm::SpriteId altSprite{};  // chosen instead with even odds, when given
    int frameTo = -1;          // a whole frame 0 to this, at even odds
    int frameFrom = 0;         // ... starting here instead of 0
    double frameBelow = 0;     // a real frame below this (when above 0)
    bool holdFrame = true;     // animation stopped at creation
    bool randomAngle = false;  // an angle below 360
    double speed = 0;          // Looping: the animation speed; Occasional: the speed of each play
    double speedBelow = 0;     // ... plus a random amount below this
    double firstDelay = 0;     // Occasional: 1 + random below this before the first play
    double interval = 0;       // Occasional: then this + random below `intervalBelow` between plays
    double intervalBelow = 0;
    bool playsAtOnce = false;  // Occasional: it plays from creation too
    bool bakedShadow = false;  // Baked: with a drop shadow
    int shadowX = 0, shadowY = 0;  // the drop shadow's offset when it draws one (0, 0: none)
    double alpha = 1;
};

struct objProp : vm::Instance {
    VM_CLASS(objProp, vm::Instance)
    double h = 0, dir = 0, index = 0, amount = 0, on = 0, diradd = 0;
    VM_FIELDS(h, dir, index, amount, on, diradd)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void animationEnd() override;
    void draw() override;
    virtual const PropRow& row() const;

protected:
    bool baked_ = false;
    void drawShadowed();
};

struct objFurniture : objProp {
    VM_CLASS(objFurniture, objProp)
    void create() override;
};

// Declared here for the objects that create or look for them.
struct objDriveSmoke : objProp {  // a tinted puff behind a bike, gone after one play
    VM_CLASS(objDriveSmoke, objProp)
    void create() override;
    void animationEnd() override { instance_destroy(); }
};
struct objFlies : objProp {  // the tutorial's flies: nothing to see
    VM_CLASS(objFlies, objProp)
    void create() override;
    void draw() override {}
};
struct objToilet : objFurniture {
    VM_CLASS(objToilet, objFurniture)
    const PropRow& row() const override;
};
// The booths of the show hall, which routes go round.
struct objVexaPodH : objFurniture {
    VM_CLASS(objVexaPodH, objFurniture)
    const PropRow& row() const override;
};
struct objVexaPodV : objVexaPodH {
    VM_CLASS(objVexaPodV, objVexaPodH)
    const PropRow& row() const override;
};
// A tray or bottle a waiter drops: thrown out spinning, it stops 15 frames later and spills or breaks.
struct objFoodTray : objProp {
    VM_CLASS(objFoodTray, objProp)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    const PropRow& row() const override;
    virtual double lastFrame() const { return 7; }
    virtual void breakSound();
};
struct objWineBottle : objFoodTray {
    VM_CLASS(objWineBottle, objFoodTray)
    const PropRow& row() const override;
    double lastFrame() const override { return 3; }
    void breakSound() override;
};
// The aquarium breaks at the first bullet or thrown weapon, into a wreck, spilt water and shards.
struct objAquarium : objFurniture {
    VM_CLASS(objAquarium, objFurniture)
    void step() override;
    const PropRow& row() const override;
};
struct objAquariumBreak : objProp {
    VM_CLASS(objAquariumBreak, objProp)
    double frames = 0;
    VM_FIELDS(frames)
    void create() override;
    void step() override;
    const PropRow& row() const override;
};
struct objAquariumWater : objAquariumBreak {
    VM_CLASS(objAquariumWater, objAquariumBreak)
    void create() override;
    const PropRow& row() const override;
};
// A hanging banner that people swing as they pass under it.
struct objBannerV : objProp {
    VM_CLASS(objBannerV, objProp)
    void create() override;
    void step() override;
    const PropRow& row() const override;
};
// Tape across a doorway; the player tears it by crossing its middle.
struct objPoliceTape : objProp {
    VM_CLASS(objPoliceTape, objProp)
    void step() override;
    const PropRow& row() const override;
};
// Glints of the glass floors.
struct objGlimmer : objProp {
    VM_CLASS(objGlimmer, objProp)
    double angle = 0;
    VM_FIELDS(angle)
    void create() override;
    void step() override;
    const PropRow& row() const override;
};
// A window pane shot through: the glass falls to the floor below it.
struct objBrokenWindowH : objProp {
    VM_CLASS(objBrokenWindowH, objProp)
    void create() override;
};
