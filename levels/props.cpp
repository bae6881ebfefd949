/*
 * Runs the rooms' props from rows of numbers: the shared create, step, alarm, animation-end and
 * draw handlers of `objProp` read whatever the virtual `row()` returns, so a plain prop needs
 * nothing but its row. Props with a rule of their own usually call the base create first and then
 * overwrite what it set, or replace the draw. Draws that add or subtract light put the blend mode
 * back to normal before they end. Breakable props react in their step, leaving pieces or playing
 * their break frames.
 */
#include "levels/props.hpp"

#include <cmath>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/surfaces.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "player/biker.hpp"
#include "player/player.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objProp)
VM_REGISTER(objFurniture)
VM_REGISTER(objFlies)
VM_REGISTER(objToilet)
VM_REGISTER(objFoodTray)
VM_REGISTER(objWineBottle)
VM_REGISTER(objAquarium)
VM_REGISTER(objAquariumBreak)
VM_REGISTER(objAquariumWater)
VM_REGISTER(objBannerV)
VM_REGISTER(objPoliceTape)
VM_REGISTER(objGlimmer)
VM_REGISTER(objVexaPodH)
VM_REGISTER(objVexaPodV)

namespace {

// The whole part of a random real below n + 1: each of 0 to n equally likely.
double wholeUpTo(int n) { return std::floor(random(n + 1)); }
}  // namespace

// ---- the shared rules

const PropRow& objProp::row() const {
    // The plain prop has only the default row. Rows are function statics shared by all instances
    // of a type, so nothing that differs between two instances can live in them.
    static const PropRow r{};
    return r;
}

void objProp::create() {
    const PropRow& r = row();
    // The room file sets a look and a frame before the prop is made; what it gave wins.
    const bool placedSprite = sprite_index.valid();
    // A frame of 0 cannot be told from no frame: a prop placed at frame 0 still gets the row's
    // rolled one. Both tests must come before the lines that write the sprite and the frame.
    const bool placedFrame = image_index != 0;
    if (!placedSprite && r.sprite.valid())
        sprite_index = r.altSprite.valid() && random(2) < 1 ? r.altSprite : r.sprite;
    double frame = image_index;
    // This range includes both ends: from 1 to 4 it rolls 0 to 3 and adds 1; from 100 to 100 it
    // always gives 100.
    if (r.frameTo >= 0) frame = r.frameFrom + wholeUpTo(r.frameTo - r.frameFrom);
    // This range leaves its end out: 3 gives frame 0, 1 or 2. It replaces the result of the range
    // above when a row sets both.
    if (r.frameBelow > 0) frame = std::floor(random(r.frameBelow));
    if (!placedFrame) image_index = frame;
    if (r.randomAngle) image_angle = random(360);
    image_alpha = r.alpha;
    switch (r.kind) {
        // The random part keeps neighbours out of step: a burning trashcan runs at 0.17 to just
        // under 0.23.
        case PropRow::Looping: image_speed = r.speed + (r.speedBelow > 0 ? random(r.speedBelow) : 0); break;
        case PropRow::Occasional:
            image_speed = r.playsAtOnce ? r.speed : 0;
            // The added 1 keeps the alarm above zero even when the roll is 0. The prop stands
            // still until then unless its row plays at once.
            alarm[0] = 1 + random(r.firstDelay);
            break;
        // All other kinds come here. With `holdFrame` false the speed is left as it was and the
        // sprite goes on animating.
        default: image_speed = r.holdFrame ? 0 : image_speed;
    }
}

// `solid` is what makes a prop block movement and `place_free`. A furniture type with its own
// create must come through here or set it itself.
void objFurniture::create() {
    objProp::create();
    solid = true;
}

// Baking waits for the first step because create is too early: `objVHSDoorMat`, for one, sets its
// angle after the base create has returned. `baked_` lets the decal be stamped into the surface
// once.
void objProp::step() {
    if (row().kind == PropRow::Baked && !baked_) {
        baked_ = true;
        addToSurface(*this, global.surf3, row().bakedShadow);
    }
}

// The alarm is set again as the play starts, so the interval includes the play itself: with 200
// and a random 200, plays begin 200 to 400 steps apart. Other alarm numbers are left to the
// derived types.
void objProp::alarmEvent(int n) {
    const PropRow& r = row();
    if (n != 0 || r.kind != PropRow::Occasional) return;
    image_speed = r.speed;
    alarm[0] = r.interval + (r.intervalBelow > 0 ? random(r.intervalBelow) : 0);
}

// Stops the play after one round and rests on frame 0 until alarm 0 starts it again. An override
// that skips this call would leave the figure looping.
void objProp::animationEnd() {
    if (row().kind == PropRow::Occasional) {
        image_speed = 0;
        image_index = 0;
    }
}

// The shadow is the prop's own sprite in black at half its alpha, so a faded prop casts a fainter
// one. A row with both offsets at 0 casts none.
void objProp::drawShadowed() {
    const PropRow& r = row();
    if (r.shadowX != 0 || r.shadowY != 0)
        draw_sprite_ext(sprite_index, image_index, x + r.shadowX, y + r.shadowY, image_xscale, image_yscale,
                        image_angle, c_black, 0.5 * image_alpha);
    draw_self(*this);
}
// A prop that got a sprite neither from its row nor from the room draws nothing.
void objProp::draw() {
    if (sprite_index.valid()) drawShadowed();
}

// ---- plain props, one row each

#define PROP(T, BASE, ...)                             \
    struct T : BASE {                                  \
        VM_CLASS(T, BASE)                              \
        const PropRow& row() const override {          \
            static const PropRow r{__VA_ARGS__};       \
            return r;                                  \
        }                                              \
    };                                                 \
    VM_REGISTER(T)

namespace {
using K = PropRow;
// Beds, desks, counters, cabinets and cars: solid furniture.
PROP(objQuorlBed, objFurniture, .sprite = sprQuorlBed)
PROP(objQuorlDesk, objFurniture, .kind = K::Looping, .sprite = sprQuorlDesk, .speed = 0.25)
PROP(objBarricade1, objFurniture, .sprite = sprBarricade1, .frameTo = 4)
PROP(objBarTable, objFurniture, .sprite = sprBarTable, .frameTo = 6)
PROP(objBlackTub, objFurniture, .sprite = sprBlackTub, .frameTo = 1)
PROP(objBossCar1, objFurniture, .sprite = sprBossCar1, .frameTo = 8)
PROP(objBowlingEnd, objFurniture, .sprite = sprBowlingEnd, .frameTo = 2)
PROP(objBubbleBath, objFurniture, .kind = K::Looping, .sprite = sprBubbleBath, .frameTo = 99, .speed = 0.15)
PROP(objBurningTrashcan, objFurniture, .kind = K::Looping, .sprite = sprBurningTrashcan, .frameBelow = 10,
     .speed = 0.17, .speedBelow = 0.06)
PROP(objCandleTable, objFurniture, .sprite = sprCandleTable, .frameTo = 2)
PROP(objCandleTableBurning, objFurniture, .kind = K::Looping, .sprite = sprCandleTableBurning, .speed = 0.2)
PROP(objCarcade, objFurniture, .kind = K::Looping, .sprite = sprCarcade, .speed = 0.5)
PROP(objDrawerH24, objFurniture, .sprite = sprDrawerH24, .frameTo = 99)
PROP(objEnormousFountain, objFurniture, .kind = K::Looping, .sprite = sprEnormousFountain, .speed = 0.125)
PROP(objVexaFenceH, objFurniture, .sprite = sprVexaFenceH, .frameBelow = 3)
PROP(objExamTable, objFurniture, .sprite = sprExamTable, .frameTo = 3)
PROP(objHospitalBed, objFurniture, .sprite = sprHospitalBed, .frameTo = 5)
PROP(objHospitalReception, objFurniture, .kind = K::Looping, .sprite = sprHospitalReception, .frameTo = 3,
     .speed = 0.5)
PROP(objMCComputer, objFurniture, .kind = K::Looping, .sprite = sprMCComputer, .speed = 0.35)
PROP(objOrskFridge, objFurniture, .sprite = sprOrskFridge, .frameTo = 100, .frameFrom = 100)
PROP(objNoodleTable, objFurniture, .sprite = sprNoodleTable, .frameTo = 2)
PROP(objOldBed, objFurniture, .kind = K::Looping, .sprite = sprOldBed, .speed = 0.11)
PROP(objOwnerDesk, objFurniture, .sprite = sprOwnerDesk, .frameTo = 4)
PROP(objPhoneHom, objFurniture, .sprite = sprPhoneHom, .frameTo = 11)
PROP(objPizzaOven, objFurniture, .kind = K::Looping, .sprite = sprPizzaOven, .frameTo = 6, .speed = 0.2)
PROP(objPoliceSofa, objFurniture, .sprite = sprPoliceSofa, .frameTo = 1)
PROP(objSquareTable, objFurniture, .sprite = sprSquareTable, .frameTo = 4)
PROP(objStatueFence, objFurniture, .sprite = sprStatueFence)
PROP(objTruckFence, objFurniture, .sprite = sprTruckFence)
PROP(objVHSCounter, objFurniture, .kind = K::Looping, .sprite = sprVHSCounter, .frameTo = 6, .speed = 0.5)
PROP(objClubSafePapers, objProp, .sprite = sprClubSafePapers)
// Loose things on the floor and on the tables: they block nothing.
PROP(objBarPlant, objProp, .sprite = sprBarPlant, .randomAngle = true)
PROP(objVexaIce, objProp, .sprite = sprVexaIce, .frameTo = 1)
PROP(objMCSkateboard, objProp, .sprite = sprMCSkateboard, .frameTo = 1, .randomAngle = true)
PROP(objPellamPlate, objProp, .sprite = sprPellamPlate)
PROP(objPaperbin, objProp, .sprite = sprPaperbin, .frameTo = 4, .frameFrom = 1)
PROP(objPhoneHomPainting, objProp, .sprite = sprPhoneHomPainting, .frameTo = 11, .randomAngle = true)
PROP(objPizza, objProp, .sprite = sprPizza, .frameTo = 4, .randomAngle = true)
PROP(objPlant, objProp, .sprite = sprPlant1, .altSprite = sprPlant2, .randomAngle = true)
PROP(objVinylRecord, objProp, .sprite = sprVinylRecord, .frameTo = 6, .randomAngle = true)
PROP(objSewerWaterLarge, objProp, .kind = K::Looping, .sprite = sprSewerWaterLarge, .speed = 0.25, .alpha = 0.6)
PROP(objTibbet, objProp, .kind = K::Looping, .sprite = sprTibbet, .speed = 0.135)
PROP(objDrummet, objProp, .kind = K::Looping, .sprite = sprDrummet, .speed = 0.135)
// Decals baked into the floor in their first step.
PROP(objAssassinsBreed, objProp, .kind = K::Baked, .sprite = sprAssassinsBreed)
PROP(objHomelessBed, objProp, .kind = K::Baked, .sprite = sprHomelessBed, .frameTo = 7, .bakedShadow = true)
PROP(objJackets, objProp, .kind = K::Baked, .sprite = sprJackets, .frameTo = 7, .randomAngle = true,
     .bakedShadow = true)
PROP(objMCTigerCarpet, objProp, .kind = K::Baked, .sprite = sprMCTigerCarpet, .bakedShadow = true)
PROP(objShirts, objProp, .kind = K::Baked, .sprite = sprShirts, .frameTo = 11, .randomAngle = true)
// Idle figures that play their animation now and then.
PROP(objMarrowbeat, objProp, .kind = K::Occasional, .sprite = sprMarrowbeat, .speed = 0.1, .firstDelay = 600,
     .interval = 500, .intervalBelow = 200)
PROP(objPaleWarden, objProp, .kind = K::Occasional, .sprite = sprPaleWarden, .speed = 0.15, .firstDelay = 200,
     .interval = 200, .intervalBelow = 200)
PROP(objPellam, objProp, .kind = K::Occasional, .sprite = sprPellam, .speed = 0.15, .firstDelay = 600,
     .interval = 500, .intervalBelow = 200, .playsAtOnce = true)
PROP(objGlissander, objProp, .kind = K::Occasional, .sprite = sprGlissander, .speed = 0.1, .firstDelay = 1500,
     .interval = 900, .intervalBelow = 500)
PROP(objTessaloop, objProp, .kind = K::Occasional, .sprite = sprTessaloop, .speed = 0.3, .firstDelay = 600,
     .interval = 500, .intervalBelow = 200)
}  // namespace

// ---- props with a rule of their own

namespace {

// Looks that are more than one row's numbers.
struct objArcadeCabinet : objFurniture {
    VM_CLASS(objArcadeCabinet, objFurniture)
    void create() override {
        // The base create also makes the cabinet solid. Its frame and speed are replaced below, so
        // a frame given by the room does not survive here.
        objFurniture::create();
        image_index = std::floor(random(3));
        image_speed = 0.5 + random(0.1);
        if (room() == rmArcadeUpstairs) {
            static const SpriteId looks[] = {sprArcadeCabinet1, sprArcadeCabinet2, sprArcadeCabinet3,
                                             sprArcadeCabinet4, sprArcadeCabinet5, sprArcadeCabinet6,
                                             sprArcadeCabinet7, sprArcadeCabinet8, sprArcadeCabinet9,
                                             sprArcadeCabinet10, sprArcadeCabinet11};
            // Truncating a random real below 11 gives 0 to 10, one for each of the eleven looks; a
            // sprite given by the room is replaced too.
            sprite_index = looks[static_cast<int>(random(11))];
        }
    }
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprArcadeCabinet1};
        return r;
    }
};
VM_REGISTER(objArcadeCabinet)

struct objClawMachine : objFurniture {
    VM_CLASS(objClawMachine, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Looping, .sprite = sprClawMachine, .speed = 0.15, .shadowX = 1, .shadowY = 1};
        return r;
    }
    void draw() override {
        drawShadowed();
        // The glass goes on last and mostly transparent, so the machine shows through it; it
        // shares the frame number and stays in step.
        draw_sprite_ext(sprClawMachineGlass, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 0.3);
    }
};
VM_REGISTER(objClawMachine)

struct objClubSafe : objFurniture {
    VM_CLASS(objClubSafe, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprClubSafe};
        return r;
    }
    void create() override {
        objFurniture::create();
        // The papers are a prop of their own at the safe's place, and unlike the safe they do not
        // block.
        world().create<objClubSafePapers>(x, y);
    }
};
VM_REGISTER(objClubSafe)

struct objCocaineBox : objProp {
    VM_CLASS(objCocaineBox, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprCocaineBox, .frameBelow = 7};
        return r;
    }
    // The turn is taken from the placed angle, which is set after creation: it is applied at room start.
    void roomStart() override {
        // Room start adds to the angle rather than setting it, so running twice would tilt the box
        // further; the flag allows a single turn of -4 to 4 degrees.
        if (turned_) return;
        turned_ = true;
        image_angle += -4 + random(8);
    }
    bool turned_ = false;
};
VM_REGISTER(objCocaineBox)

}  // namespace

void objDriveSmoke::create() {
    sprite_index = sprDriveSmoke;
    image_blend = make_colour_hsv(25, 100, 150);
    image_angle = random(360);
    image_speed = 0.25;
}
VM_REGISTER(objDriveSmoke)

namespace {

struct objGymLocker : objFurniture {
    VM_CLASS(objGymLocker, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprGymLocker, .frameTo = 3};
        return r;
    }
    void create() override {
        // This must be read before the base create, which writes a rolled frame into
        // `image_index`.
        const bool placed = image_index != 0;
        objFurniture::create();
        // Half of the unplaced lockers are forced to frame 0 and the rest keep a roll of 0 to 3,
        // so frame 0 comes up five times in eight and each other frame once in eight.
        if (!placed && random(2) < 1) image_index = 0;
    }
};
VM_REGISTER(objGymLocker)

struct objLaptopTable : objFurniture {
    VM_CLASS(objLaptopTable, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprLaptopTable, .holdFrame = false};
        return r;
    }
    void create() override {
        objFurniture::create();
        // Half turns and mirrorings keep the table square to the room. A half turn looks the same
        // as both mirrorings together, so the eight outcomes give four different looks, equally
        // often.
        image_angle = random(2) < 1 ? 0 : 180;
        image_xscale = random(2) < 1 ? -1 : 1;
        image_yscale = random(2) < 1 ? -1 : 1;
    }
};
VM_REGISTER(objLaptopTable)

struct objMCBottle : objProp {
    VM_CLASS(objMCBottle, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprMCBottle, .holdFrame = false, .randomAngle = true};
        return r;
    }
    void create() override {
        objProp::create();
        image_blend = merge_colour(c_white, c_aqua, 0.5);
    }
};
VM_REGISTER(objMCBottle)

struct objTrashbag : objProp {
    VM_CLASS(objTrashbag, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprTrashbag, .frameTo = 2, .randomAngle = true};
        return r;
    }
    void create() override {
        objProp::create();
        // An opened bag animates while a closed one holds its frame. `image_index` is not set
        // again here, so the roll made for the closed bag is not replaced by this code.
        if (randomRoundsToTwo(3)) {
            sprite_index = sprOpenTrashbag;
            image_speed = 0.25;
        }
    }
};
VM_REGISTER(objTrashbag)

struct objVenusCandle : objProp {
    VM_CLASS(objVenusCandle, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprVenusCandle};
        return r;
    }
    void create() override {
        objProp::create();
        // Any start below 360 and a speed of 0.2 to 0.3 keep several candles from flickering
        // together; a frame given by the room is overwritten.
        image_index = random(360);
        image_speed = 0.2 + random(0.1);
    }
};
VM_REGISTER(objVenusCandle)

// Named for the mat's look in the rooms that place it; a decal baked into the floor.
struct objVHSDoorMat : objProp {
    VM_CLASS(objVHSDoorMat, objProp)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Baked, .sprite = sprVHSDoorMat, .frameTo = 11};
        return r;
    }
    void create() override {
        objProp::create();
        // The tilt of -3 to 3 degrees has to be in place before the first step, when the mat is
        // baked into the floor.
        image_angle = -3 + random(6);
    }
};
VM_REGISTER(objVHSDoorMat)

// Figures with a smoke puff or a scream between their plays.
struct objWexlor : objProp {
    VM_CLASS(objWexlor, objProp)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Occasional, .sprite = sprWexlor, .speed = 0.1, .firstDelay = 900,
                               .interval = 900, .intervalBelow = 400};
        return r;
    }
    // The angle from the figure's `direction` to its puff. A derived figure with its mouth
    // elsewhere changes just this, as `objFennick` does with 35.
    virtual double puffTurn() const { return -180; }
    // The base call ends the play; alarm 1 then brings the puff 100 steps later. Alarm 0 remains
    // the timer of the next play.
    void animationEnd() override {
        objProp::animationEnd();
        alarm[1] = 100;
    }
    void alarmEvent(int n) override {
        objProp::alarmEvent(n);
        if (n != 1) return;
        // With `direction` 0 the turn of -180 puts the puff 7 px to the left, and the puff is
        // turned the same way.
        const double d = direction + puffTurn();
        auto* puff = world().create<objSmokeHit>(x + lengthdir_x(7, d), y + lengthdir_y(7, d));
        puff->image_speed = 0.1;
        puff->image_angle = d;
        puff->image_alpha = 0.7;
    }
};
VM_REGISTER(objWexlor)
struct objFennick : objWexlor {
    VM_CLASS(objFennick, objWexlor)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Occasional, .sprite = sprFennick, .speed = 0.1, .firstDelay = 900,
                               .interval = 900, .intervalBelow = 400};
        return r;
    }
    double puffTurn() const override { return 35; }
};
VM_REGISTER(objFennick)

struct objVorrelScream : objProp {
    VM_CLASS(objVorrelScream, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprVorrelTalk, .shadowX = 1, .shadowY = 1};
        return r;
    }
    void create() override {
        objProp::create();
        // This comes after the base create because that writes `image_speed` itself.
        image_speed = 0.15;
        // The first scream comes after 100 to 500 steps; from then on alarm 0 sets itself to 600
        // each time.
        alarm[0] = 100 + random(400);
    }
    void alarmEvent(int n) override {
        if (n != 0) return;
        sprite_index = sprVorrelScream;
        image_index = 0;
        alarm[0] = 600;
    }
    void animationEnd() override {
        // This event also ends each round of talking, which simply goes on; only a finished scream
        // changes the sprite back.
        if (sprite_index == sprVorrelScream) sprite_index = sprVorrelTalk;
    }
};
VM_REGISTER(objVorrelScream)

// ---- glows and lights

int hue(double h) { return make_colour_hsv(h, 255, 255); }

// The glow is added over the cabinet and the glass is laid on top of it. Its hue moves one step a
// draw and is whitened by a new random amount below 0.75 each time, which makes it flicker.
struct objJukebox : objFurniture {
    VM_CLASS(objJukebox, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Looping, .sprite = sprJukebox, .speed = 0.2, .shadowX = 1, .shadowY = 2};
        return r;
    }
    void draw() override {
        drawShadowed();
        // The hue counter is not wrapped here: the colour wheel takes it modulo 256.
        const int glow = merge_colour(hue(std::fmod(h, 256)), c_white, random(0.25 + random(0.5)));
        draw_set_blend_mode(bm_add);
        draw_sprite_ext(sprJukeboxGlow, index, x, y, image_xscale, image_yscale, image_angle, glow, 1);
        draw_set_blend_mode(bm_normal);
        draw_sprite_ext(sprJukeGlass, 0, x, y, image_xscale, image_yscale, image_angle, c_white, 0.25);
        index += 0.2;
        h += 1;
    }
};
VM_REGISTER(objJukebox)

struct objNeonSign : objProp {
    VM_CLASS(objNeonSign, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprNeonSign};
        return r;
    }
    void draw() override {
        draw_self(*this);
        draw_set_blend_mode(bm_add);
        // The frame runs at 0.2 a draw while the tint jumps at random between light grey and
        // white, so the sign flickers as it plays.
        draw_sprite_ext(sprSignGlow, index, x, y, image_xscale, image_yscale, image_angle,
                        merge_colour(c_ltgray, c_white, random(1)), 1);
        draw_set_blend_mode(bm_normal);
        index += 0.2;
    }
};
VM_REGISTER(objNeonSign)

struct objHaskelCloset : objFurniture {
    VM_CLASS(objHaskelCloset, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprHaskelCloset};
        return r;
    }
    void draw() override {
        // The hue gains 0.5 a draw and wraps by subtraction, 255.5 becoming 0.5, so the colours
        // come round in 510 draws. The same colour tints frame 1 and the light added over it, so
        // it is worked out once.
        h += 0.5;
        if (h > 255) h -= 255;
        const int c = hue(h);
        draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, 1);
        draw_sprite_ext(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle, c, 1);
        draw_set_blend_mode(bm_add);
        draw_sprite_ext(sprClosetGlow, 0, x, y, image_xscale, image_yscale, image_angle, c, 1);
        draw_set_blend_mode(bm_normal);
    }
};
VM_REGISTER(objHaskelCloset)

struct objSaunaSteam : objProp {
    VM_CLASS(objSaunaSteam, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprSaunaSteam};
        return r;
    }
    void create() override {
        objProp::create();
        amount = 1;
        dir = random(360);
    }
    void draw() override {
        // The steam fades from one frame to the next over about 100 draws. When `amount` reaches 0
        // the next frame is at full strength, so moving the index on and returning `amount` to 1
        // shows the same picture and no jump.
        if (amount <= 0) {
            amount = 1;
            image_index += 1;
        }
        const int c2 = merge_colour(c_gray, c_ltgray, 0.5 + 0.5 * geo::dcos(dir));
        dir += 3;
        draw_set_blend_mode(bm_add);
        // Black adds no light, so mixing from black by `amount` and `1 - amount` weighs the two
        // frames against each other with a constant sum.
        draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, 0, merge_colour(c_black, c2, amount), 1);
        draw_sprite_ext(sprite_index, image_index + 1, x, y, 1, 1, 0, merge_colour(c_black, c2, 1 - amount), 1);
        draw_set_blend_mode(bm_normal);
        amount = std::max(0.0, amount - 0.01);
    }
};
VM_REGISTER(objSaunaSteam)

struct objPizzaDisplay : objFurniture {
    VM_CLASS(objPizzaDisplay, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.kind = K::Looping, .sprite = sprPizzaDisplay, .frameTo = 6, .speed = 0.2,
                               .shadowX = 1, .shadowY = 2};
        return r;
    }
    void draw() override {
        drawShadowed();
        // The pane must come after the display and its shadow, or it would lie under the pizzas.
        draw_sprite_ext(sprPizzaGlass, image_index, x, y, image_xscale, image_yscale, image_angle, c_white, 0.5);
    }
};
VM_REGISTER(objPizzaDisplay)

struct objSewerFall1 : objProp {
    VM_CLASS(objSewerFall1, objProp)
    virtual SpriteId water() const { return sprSewerFall1Water; }
    // The two sprites are all that differs between the falls, so `objSewerFall2` overrides only
    // these two getters.
    virtual SpriteId outfall() const { return sprSewerFall1; }
    void create() override {
        // The base create is not called, so no row plays a part: the sprite and the speed come
        // from here alone.
        sprite_index = water();
        image_speed = 0.25;
    }
    void draw() override {
        draw_self(*this);
        // The outfall is drawn over the water with the same frame number, so both move together.
        draw_sprite_ext(outfall(), image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    }
};
VM_REGISTER(objSewerFall1)
struct objSewerFall2 : objSewerFall1 {
    VM_CLASS(objSewerFall2, objSewerFall1)
    SpriteId water() const override { return sprSewerFall2Water; }
    SpriteId outfall() const override { return sprSewerFall2; }
};
VM_REGISTER(objSewerFall2)

struct objPornLight : objProp {
    VM_CLASS(objPornLight, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprPornLight, .shadowX = 2, .shadowY = 3};
        return r;
    }
    void draw() override {
        // The beam is a triangle from the lamp to two points 28 px away, 35 degrees to either
        // side. Its far corners are black, which adds nothing, so the light fades out with
        // distance. The lamp is drawn afterwards and so covers the tip.
        const double a = image_angle;
        draw_set_blend_mode(bm_add);
        draw_triangle_colour(x, y, x + lengthdir_x(28, a - 35), y + lengthdir_y(28, a - 35), x + lengthdir_x(28, a + 35),
                             y + lengthdir_y(28, a + 35), merge_colour(c_gray, c_dkgray, random(0.3)), c_black,
                             c_black, false);
        draw_set_blend_mode(bm_normal);
        drawShadowed();
    }
};
VM_REGISTER(objPornLight)

struct objProjectorLight : objProp {
    VM_CLASS(objProjectorLight, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprProjectorLight};
        return r;
    }
    void draw() override {
        // The sprite is subtracted, so it darkens the picture. The random tint, between white and
        // a slightly greyer white, changes how much at each draw and makes it flicker.
        draw_set_blend_mode(bm_subtract);
        draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle,
                        merge_colour(c_white, merge_colour(c_white, c_ltgray, 0.2), random(1)), image_alpha);
        draw_set_blend_mode(bm_normal);
    }
};
VM_REGISTER(objProjectorLight)

struct objPool : objFurniture {
    VM_CLASS(objPool, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprPool};
        return r;
    }
    void draw() override {
        // Frame 1 of the pool is drawn whatever `image_index` says, and no shadow is cast.
        draw_sprite_ext(sprPool, 1, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    }
};
VM_REGISTER(objPool)

struct objPlayerLivingRoomTable : objFurniture {
    VM_CLASS(objPlayerLivingRoomTable, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprPlayerLivingRoomTable};
        return r;
    }
    void create() override {
        objFurniture::create();
        if (image_index > 11) solid = false;  // the low frames are the table, the high ones its bare rug
    }
    void draw() override {
        // `solid` also tells the table from the rug here: the flat rug casts no shadow.
        if (solid) draw_sprite_ext(sprite_index, image_index, x + 1, y + 2, image_xscale, image_yscale, image_angle, c_black, 0.5);
        draw_self(*this);
    }
};
VM_REGISTER(objPlayerLivingRoomTable)

struct objFloatingBottle : objProp {
    VM_CLASS(objFloatingBottle, objProp)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprFloatingBottle};
        return r;
    }
    void create() override {
        objProp::create();
        // The drift is 0.05 px a step in a random direction, so both speed parts stay within 0.05.
        motion_set(random(360), 0.05);
        image_angle = random(360);
    }
    void step() override {
        // The turn follows the sideways speed alone: a bottle drifting straight up or down hardly
        // turns.
        image_angle -= std::abs(hspeed);
        // The look-ahead of 20 steps is at most 1 px at this drift. Each axis is tested and
        // reversed by itself, so the bottle rebounds from a wall and keeps its movement along it.
        if (!place_free(x + 20 * hspeed, y)) hspeed = -hspeed;
        if (!place_free(x, y + 20 * vspeed)) vspeed = -vspeed;
    }
};
VM_REGISTER(objFloatingBottle)

// The arcade's coloured lights: drawn only as light, added and taken away.
struct objArcadeLight1 : objProp {
    VM_CLASS(objArcadeLight1, objProp)
    void create() override {
        sprite_index = sprArcadeLight1;
        image_speed = 0;
        // A random hue and phase let each lamp run through its colours apart from the others; the
        // base create is not called, so no row is read.
        h = std::floor(random(255));
        dir = random(360);
    }
    void draw() override {
        dir += 4;
        h += 0.25;
        if (h > 255) h -= 255;
        // The brightness swings between 150 and 210 as `dir` turns, while the hue, at 0.25 a draw,
        // needs 1020 draws to go round.
        const int c = make_colour_hsv(h, 150, 180 + 30 * geo::dcos(dir));
        draw_set_blend_mode(bm_add);
        draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, c, 1);
        // Frame 0 is the light that is added and frame 1 the part taken away again. The
        // subtraction has to follow the addition to cut into it.
        draw_set_blend_mode(bm_subtract);
        draw_sprite_ext(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
        draw_set_blend_mode(bm_normal);
    }
};
VM_REGISTER(objArcadeLight1)

struct objBarRegister : objFurniture {
    VM_CLASS(objBarRegister, objFurniture)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprBarRegister};
        return r;
    }
    // The colour sways between fuchsia and aqua, one round in 720 draws at 0.5 degrees each, and
    // is whitened by a random amount below 0.75.
    virtual int glowColour() {
        const int c = merge_colour(c_fuchsia, c_aqua, 0.5 + 0.5 * geo::dcos(dir));
        return merge_colour(c, c_white, random(0.25 + random(0.5)));
    }
    virtual void drawGlow(int colour) {
        draw_sprite_ext(sprBarRegisterGlow, index, x, y, image_xscale, image_yscale, image_angle, colour, 1);
    }
    // The draw is shared with `objBarShelf`, which replaces only the colour and the glow's sprite.
    // `drawGlow` runs while light is being added, so an override must leave the blend mode alone.
    void draw() override {
        draw_self(*this);
        draw_set_blend_mode(bm_add);
        drawGlow(glowColour());
        draw_set_blend_mode(bm_normal);
        index += 0.2;
        dir += 0.5;
    }
};
VM_REGISTER(objBarRegister)
struct objBarShelf : objBarRegister {
    VM_CLASS(objBarShelf, objBarRegister)
    const PropRow& row() const override {
        static const PropRow r{.sprite = sprBarShelf};
        return r;
    }
    // The same sway as the register's, but pulled 0.25 to 0.75 of the way to grey, so the shelf
    // flickers more dully.
    int glowColour() override {
        const int c = merge_colour(c_fuchsia, c_aqua, 0.5 + 0.5 * geo::dcos(dir));
        return merge_colour(c, c_gray, 0.25 + random(0.5));
    }
    void drawGlow(int colour) override {
        // The glow frame is fixed at 2, so the `index` that the shared draw counts up has no
        // effect on the shelf.
        draw_sprite_ext(sprBarShelfGlow, 2, x, y, image_xscale, image_yscale, image_angle, colour, 1);
    }
};
VM_REGISTER(objBarShelf)

// One tile of the dance floor; the tiles' phases follow their places, so colour waves run across the floor.
struct objDanceFloor : objProp {
    VM_CLASS(objDanceFloor, objProp)
    double sdir = 0;
    VM_FIELDS(sdir)
    void create() override {
        sprite_index = sprDanceFloor;
        // `h` depends on y alone and makes bands across the floor; `sdir` grows along x and y
        // alike and makes diagonal ones. Both are taken from the tile's place, so neighbours
        // differ slightly and the colours seem to travel.
        h = y * 0.1;
        sdir = (x + y) * 0.25;
        image_index = 0;
        image_speed = 0.25;
        // One of the eight values 0, 0.5 up to 3.5, so the tiles do not all show the same light.
        index = std::floor(random(8)) * 0.5;
        // Creating a tile also tilts the main view by 5 degrees. Every tile writes the same value,
        // so their number does not matter.
        world().views()[0].angle = 5;
    }
    void step() override {
        h += 1;
        sdir += 1;
        // The factor 7 gives 0.7 degrees per pixel of y, a wave about 514 px long that passes in
        // some 51 steps.
        const int c1 = merge_colour(c_aqua, c_fuchsia, 0.5 + 0.5 * geo::dcos(h * 7));
        // The factor 9 gives 2.25 degrees per pixel of x plus y: the pattern repeats every 160 px
        // along an axis and every 40 steps.
        const int c2 = merge_colour(c_white, c_gray, 0.25 + 0.25 * geo::dcos(sdir * 9));
        // The white-grey wave takes at most half of the mix, so the aqua and fuchsia always show
        // through.
        image_blend = merge_colour(c1, c2, 0.25 + 0.25 * geo::dcos(sdir * 0.2));
    }
    void draw() override {
        draw_self(*this);
        draw_sprite_ext(sprDanceFloorFrame, image_index, x, y, image_xscale, image_yscale, image_angle,
                        merge_colour(image_blend, c_white, 0.5 + 0.5 * geo::dcos(sdir * 12)), image_alpha);
        // Two steps of `index` to a light: 0 and 0.5 draw the first, 1 and 1.5 the second, and so on.
        static const SpriteId lights[] = {sprDanceFloorLight0, sprDanceFloorLight1, sprDanceFloorLight2,
                                          sprDanceFloorLight3};
        const int warm = merge_colour(c_yellow, c_red, 0.25 + random(0.25));
        const int tint = merge_colour(image_blend, warm, random(1));
        draw_set_blend_mode(bm_add);
        // The light pulses between black, which adds nothing, and its full tint; at 30 degrees a
        // step one pulse lasts 12 steps.
        draw_sprite_ext(lights[static_cast<int>(index) % 4], image_index, x, y, image_xscale, image_yscale, image_angle,
                        merge_colour(c_black, tint, 0.5 + 0.5 * geo::dcos(sdir * 30)), 1);
        draw_set_blend_mode(bm_normal);
        index += 0.5;
        // `index` runs through its eight values and starts over, so each of the four lights stays
        // for two draws.
        if (index > 3.5) index = 0;
    }
};
VM_REGISTER(objDanceFloor)


}  // namespace

// ---- the props others name

VM_REGISTER(objBrokenWindowH)

void objBrokenWindowH::create() {
    sprite_index = sprBrokenWindowH;
    image_speed = 0;
    // The broken window enters itself in the shared grid, so its place and sprite have to be set
    // before this line.
    global.grid.add_instance(*this, true);
    for (int i = 0; i < 16; ++i) {
        // Sixteen shards start 2 px apart, from x to x + 30, and fly nearly straight up, at 80 to
        // 100 degrees, with speeds below 3.
        auto* s = world().create<objShard>(x + 2 * i, y + 1);
        s->motion_set(80 + random(20), random(3));
    }
}

const PropRow& objVexaPodH::row() const {
    static const PropRow r{.kind = PropRow::Looping, .sprite = sprVexaPodH, .frameBelow = 3, .speed = 1};
    return r;
}
const PropRow& objVexaPodV::row() const {
    static const PropRow r{.kind = PropRow::Looping, .sprite = sprVexaPod2V, .frameBelow = 3, .speed = 1};
    return r;
}


// No base create and so no row: the flies keep the sprite and frame they were given.
void objFlies::create() { image_speed = 0; }

const PropRow& objToilet::row() const {
    static const PropRow r{.sprite = sprToilet};
    return r;
}

const PropRow& objFoodTray::row() const {
    static const PropRow r{.sprite = sprFoodTray};
    return r;
}
const PropRow& objWineBottle::row() const {
    static const PropRow r{.sprite = sprWineBottle};
    return r;
}
void objFoodTray::create() {
    objProp::create();
    image_speed = 0;
    // The tray turns one way or the other for its whole flight, which alarm 0 ends after 15 steps.
    // The flight speed is not set here: whoever creates the tray has to give it.
    diradd = random(2) < 1 ? -1 : 1;
    on = 0;
    alarm[0] = 15;
}
void objFoodTray::step() {
    // At speed 2 it turns 20 degrees a step and is drawn fully white; as the speed falls it turns
    // less and darkens to light grey at rest.
    image_angle += speed * diradd * 10;
    image_blend = merge_colour(c_ltgray, c_white, speed * 0.5);
    // The break frames start only once the flight is over, at a quarter frame a step, and stop at
    // the last one so that the pieces stay lying there.
    if (on == 1 && image_index < lastFrame()) image_index = std::min(lastFrame(), image_index + 0.25);
}
// Ends the flight: `on` lets the step play the break frames. `breakSound` is called rather than a
// fixed sound, so that the bottle can break with glass.
void objFoodTray::alarmEvent(int n) {
    if (n != 0) return;
    on = 1;
    speed = 0;
    breakSound();
}
void objFoodTray::breakSound() { sound_play(sndHitWall); }
void objWineBottle::breakSound() { sound_play(random(2) < 1 ? sndGlass1 : sndGlass2); }

// ---- the aquarium

const PropRow& objAquarium::row() const {
    static const PropRow r{.kind = PropRow::Looping, .sprite = sprAquarium, .speed = 0.2};
    return r;
}
void objAquarium::step() {
    // A bullet or a thrown weapon breaks the tank by touching it; what hit it is not changed here.
    if (!place_meeting(x, y, obj<objBullet>()) && !place_meeting(x, y, obj<objWeaponThrow>())) return;
    // The pieces take over the tank's angle, or those of a turned tank would lie across its place.
    world().create<objAquariumBreak>(x, y)->image_angle = image_angle;
    world().create<objAquariumWater>(x, y)->image_angle = image_angle;
    sound_play(random(2) < 1 ? sndGlass1 : sndGlass2);
    global.shake = 2;
    // The shards start along the tank's front edge, 9 px out from its origin. At angle 0 the first
    // is at y + 28 and each next one 3.5 px higher, so the sixteenth is at y - 24.5; each flies
    // straight away from the origin.
    const double a = image_angle;
    const double sx = x + lengthdir_x(9, a) + lengthdir_x(28, a - 90), sy = y + lengthdir_y(9, a) + lengthdir_y(28, a - 90);
    for (int i = 0; i < 16; ++i) {
        const double px = sx + lengthdir_x(3.5 * i, a + 90), py = sy + lengthdir_y(3.5 * i, a + 90);
        auto* s = world().create<objShard>(px, py);
        s->motion_set(point_direction(x, y, px, py), 1 + random(1));
    }
    // Destroying the tank comes last, since its place is needed until here, and it keeps the tank
    // from breaking again in the next step.
    instance_destroy();
}

const PropRow& objAquariumBreak::row() const {
    static const PropRow r{.sprite = sprAquariumBreak};
    return r;
}
const PropRow& objAquariumWater::row() const {
    static const PropRow r{.sprite = sprAquariumWater, .alpha = 0.5};
    return r;
}
void objAquariumBreak::create() {
    objProp::create();
    // The count must follow the base create, which is what chooses the sprite.
    frames = sprite_get_number(sprite_index);
}
// The same create serves the water: `row()` is virtual, so it picks up the water's sprite and its
// alpha of 0.5.
void objAquariumWater::create() { objAquariumBreak::create(); }
// Plays once at 0.2 a step and then holds the last frame: frames count from 0, so the last is
// `frames - 1`.
void objAquariumBreak::step() { image_index = std::min(frames - 1, image_index + 0.2); }

// ---- the banner

const PropRow& objBannerV::row() const {
    static const PropRow r{.sprite = sprBannerV};
    return r;
}
void objBannerV::create() {
    objProp::create();
    // Frame 3 is the banner hanging straight; lower and higher frames are its swings to the two
    // sides.
    image_index = 3;
    image_speed = 0;
}
void objBannerV::step() {
    // Movement to the right lowers the frame and movement to the left raises it, by 0.3 to 0.4 a
    // step. A push has no effect once the frame has reached 0.3 or 5.7, and standing still moves
    // nothing.
    auto swing = [&](double hs) {
        if (hs > 0 && image_index > 0.3) image_index -= 0.3 + random(0.1);
        else if (hs < 0 && image_index < 5.7) image_index += 0.3 + random(0.1);
    };
    bool touched = false;
    if (auto* e = static_cast<objEnemy*>(instance_place(x, y, obj<objEnemy>()))) {
        swing(e->hspeed);
        touched = true;
    }
    if (Instance* p = instance_place(x, y, obj<objPlayer>())) {
        // Only the biker's own `myxspeed` swings the banner. Another player still counts as
        // touching and so keeps it from falling back.
        if (p->isKind(obj<objPlayerBiker>())) swing(static_cast<objPlayer*>(p)->myxspeed);
        touched = true;
    }
    // While somebody is in it the banner stays where it was pushed.
    if (touched) return;
    // It falls back by 0.15 a step, 18 steps from 5.7. The band from 2.85 to 3 is as wide as one
    // step and snaps to 3, so the banner comes to rest instead of trembling around the middle.
    if (image_index < 2.85) image_index += 0.15;
    else if (image_index > 3) image_index -= 0.15;
    else image_index = 3;
}

// ---- the police tape

const PropRow& objPoliceTape::row() const {
    static const PropRow r{.sprite = sprPoliceTape};
    return r;
}
void objPoliceTape::step() {
    // The test is made 2 px above the tape, so a player counts just before he would touch it at
    // its own place.
    Instance* p = instance_place(x, y - 2, obj<objPlayer>());
    // He must also stand at the middle: strictly between 13 and 19 px right of the tape's x.
    if (!p || !(p->x > x + 13 && p->x < x + 19)) return;
    // The scripted figure takes the players' place, so they all go before it is created; the tape
    // goes last because its position is still needed.
    for (objPlayer* each : world().all<objPlayer>()) each->instance_destroy();
    instance_create(x, y, obj<objPlayerRipTape>());
    instance_destroy();
}

// ---- glints

const PropRow& objGlimmer::row() const {
    static const PropRow r{.sprite = sprGlimmer};
    return r;
}
void objGlimmer::create() {
    objProp::create();
    // A random angle and frame offset for each glint, so that those lying together do not flash at
    // once.
    angle = random(360);
    index = random(1000);
}
void objGlimmer::step() {
    const View& v = world().views()[0];
    // The frame follows the camera: 10 px of scrolling move it on by one, and `index` adds a frame
    // every 20 steps even when the view stands still. Equal moves right and up cancel out.
    image_index = (v.x + v.y) * 0.1 + index;
    // The angle is worked out anew from the stored start, one degree for every 50 px of scrolling,
    // so it does not drift when the view returns.
    image_angle = angle + (v.x + v.y) * 0.02;
    index += 0.05;
}
