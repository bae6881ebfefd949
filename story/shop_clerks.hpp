// The shops between the chapters: a clerk behind the counter talks to the player from one side, then hands
// something over, which the player may take away (or not: the car leaves either way, and nothing is kept).
#pragma once

#include "combat/combat.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct objPlayer;

// What every clerk shares: the talk from its side, the release after it, the cue arrow.
struct ShopClerk : vm::Instance {
    double talked = 0;  // 0 before the talk, 1 after it (the last store visit counts 0 to 4)
    double served = 0;  // the bar: 0 not yet, 1 serving, 2 the drink is out
    double dir = 0;     // the arrow's swing
    COMBAT_FIELDS_OF(ShopClerk, talked, served, dir)

    enum class Side { Below, Above, Right };
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The talk press of both paths.
    virtual void talk();
    virtual Side side() const = 0;
    // What the clerk hands over, every frame after the talk with no conversation open.
    virtual void handOver() {}
    // The scene work of the step, before the pad half.
    virtual void scene() {}
    // The clerk's pad half.
    virtual void padHalf() = 0;
    bool sideTest(const objPlayer& p) const;

protected:
    void setUp(vm::SpriteId sprite, double speed);
    void drawClerk();
};

#define SHOP_CLERK(T)                                                                       \
    VM_CLASS(T, vm::Instance)                                                               \
    static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }                 \
    void create() override;                                                                 \
    Side side() const override;                                                             \
    void padHalf() override;

struct objUlvarBar : ShopClerk {
    SHOP_CLERK(objUlvarBar)
    void scene() override;
    void animationEnd() override;
};
struct objUlvarPizza : ShopClerk {
    SHOP_CLERK(objUlvarPizza)
    void handOver() override;
};
struct objUlvarStore : ShopClerk {
    SHOP_CLERK(objUlvarStore)
    void scene() override;
};
struct objUlvarVHS : ShopClerk {
    SHOP_CLERK(objUlvarVHS)
    void handOver() override;
};
// The last store visit: the talk turns into the corpse's scene, the visitor shows up, and static follows.
struct objUlvarStoreSpecial : ShopClerk {
    SHOP_CLERK(objUlvarStoreSpecial)
    void talk() override;
    void scene() override;
    void draw() override;
};

void scrXboxUlvieTalkBar(objUlvarBar& self);
void scrXboxUlvieTalkPizza(objUlvarPizza& self);
void scrXboxUlvieTalkStore(objUlvarStore& self);
void scrXboxUlvieTalkVHS(objUlvarVHS& self);
void scrXboxUlvieTalkSpecial(objUlvarStoreSpecial& self);

// ---- what the clerks hand over

// An item to take away: dark until its clerk switches it on, then it glints under an arrow and the player
// takes it from 12 px in front.
struct TakeAway : vm::Instance {
    double on = 0;    // 1: it may be taken and shows its cues
    double dir = 45;  // the glint's, the wobble's and the arrow's phase
    COMBAT_FIELDS_OF(TakeAway, on, dir)

    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    void take();
    // Where its arrow stands: the offset from the item and the arrow's angle.
    virtual void arrow(double& dx, double& dy, double& angle) const = 0;

protected:
    // The item's look; `frames` picks a random whole frame 0 to 8.
    void setUp(vm::SpriteId sprite, bool frames);
};

#define TAKE_AWAY(T)                                                                  \
    VM_CLASS(T, vm::Instance)                                                         \
    static void reflectFields(::vm::FieldTable& t) { reflectShared(t); }           \
    void create() override;                                                           \
    void arrow(double& dx, double& dy, double& angle) const override;

struct objChipsBag : TakeAway {
    TAKE_AWAY(objChipsBag)
};
struct objSixpack : TakeAway {
    TAKE_AWAY(objSixpack)
};
struct objPizzaTake : TakeAway {
    TAKE_AWAY(objPizzaTake)
};
struct objVHSTake : TakeAway {
    TAKE_AWAY(objVHSTake)
};
// The bar's drink slides down the counter from the clerk and switches itself on once it stops.
struct objDrink : TakeAway {
    TAKE_AWAY(objDrink)
    void step() override;
};

// The items' pad half: either trigger above 100.
void scrXboxItemTake(TakeAway& self);
