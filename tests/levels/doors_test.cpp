/*
 * Tests how doors swing, who may push them, whom they strike and what unlocks or breaks them. Most
 * tests build a small room around one door through the fixture's door helper, set the swing speed,
 * angle and swinger directly or place a walker beside the leaf, then run steps and read the door
 * back. The push functions for shots and the two unlock functions are also called directly,
 * outside a step. One test uses the real room rmHouse3Downstairs, and the last two cover the
 * office door and the splinters of a destroyed door.
 */
#include <cmath>
#include <string>

#include "engine/geometry.hpp"
#include "levels/doors.hpp"
#include "levels/level_globals.hpp"
#include "levels/walls.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class Doors : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        // Set after the base SetUp so that these values are the ones that stand. A factor of 1
        // makes the slam score below 180 + 300 = 480, and the unlock tests raise locked
        // themselves.
        global.locked = 0;
        global.factor = 1;
    }
    // D may be a base of the kind named in the text: door<objDoorV>("objDoorH", ...) returns the
    // horizontal door through its objDoorV part. The extra text ends the door's own line, as in
    // "at 200.000000 200.000000 objDoorV solid=1".
    template <class D>
    D* door(const std::string& kind, double x, double y, const std::string& extra = "") {
        room("at " + std::to_string(x) + " " + std::to_string(y) + " " + kind + " " + extra + "\n");
        return one<D>();
    }
    // The free end of the leaf: where it points by its kind.
    static std::pair<double, double> tip(const objDoorV& d) {
        // Headings run counterclockwise from the right while y grows downward, so 270 points down.
        // At rest an objDoorV at (200, 200) has its tip at (200, 232), and an objDoorH at (232,
        // 200). The exact type is asked for because the other kinds also arrive here as objDoorV.
        double heading = d.image_angle + 270;
        if (d.isExactly(obj<objDoorH>())) heading = d.image_angle;
        if (d.isExactly(obj<objDoorH2>())) heading = d.image_angle + 180;
        if (d.isExactly(obj<objDoorV2>())) heading = d.image_angle + 90;
        return {d.x + lengthdir_x(32, heading), d.y + lengthdir_y(32, heading)};
    }
};

// The plain swings fit a door that turns by its speed and then loses 0.25 of it each step. From 8
// that is 8 + 7.75 + ... + 0.25 = 132 in 32 steps, from 7 it is 101.5 in 28, and from -1 it is
// -2.5 in 4. At -0.1 a single turn is made before the door stops. The forward swings end with
// swinger 0, the backward ones keep 1.
TEST_F(Doors, ASwingRunsItsCourseByTheDampingRules) {
    struct Case {
        const char* why;
        double push;
        double from;  // the angle it starts at
        int steps;
        double angle;     // where it stands after `steps`
        double swinger;   // who it belongs to then, having started as the player's
    } cases[] = {
        {"pushed to 8 it turns 132 degrees in 32 steps and stays open", 8, 0, 40, 132, 0},
        {"pushed to 7 it turns 101.5 degrees", 7, 0, 40, 101.5, 0},
        {"kicked to -12 it bounces off -135 and snaps shut 36 steps later", -12, 0, 36, 0, 1},
        {"a backward swing of a multiple of 0.25 comes to rest keeping its swinger", -1, -60, 10, -62.5, 1},
        {"a slow backward swing never turns round", -0.1, -60, 10, -60.1, 1},
    };
    for (const Case& c : cases) {
        auto* d = door<objDoorV>("objDoorV", 200, 200);
        d->swingspeed = c.push;
        d->image_angle = c.from;
        d->swinger = 1;
        steps(c.steps);
        EXPECT_NEAR(d->image_angle, c.angle, 1e-9) << c.why;
        EXPECT_EQ(d->swingspeed, 0) << c.why;
        EXPECT_EQ(d->swinger, c.swinger) << c.why;
    }
    auto* d = door<objDoorV>("objDoorV", 200, 200);
    d->swingspeed = -12;
    double lowest = 0;
    // Sampled every step because the door bounces back and its last angle would hide the limit.
    // With 0.25 lost a step, the turns from -12 add up to 136.5 by step 13, so 20 steps are enough
    // to reach -135.
    for (int i = 0; i < 20; ++i) {
        steps(1);
        lowest = std::min(lowest, d->image_angle);
    }
    EXPECT_EQ(lowest, -135) << "the limit holds";
}

// The player walks into the middle of the leaf from either side: the free end moves away from him.
TEST_F(Doors, APushSwingsTheLeafAwayFromThePusher) {
    struct Case {
        const char* kind;
        bool vertical;
        double leafDir;  // where the leaf reaches at rest, from the hinge
    } cases[] = {{"objDoorV", true, 270}, {"objDoorV2", true, 90}, {"objDoorH", false, 0}, {"objDoorH2", false, 180}};
    for (const Case& c : cases)
        for (double side : {-1.0, 1.0}) {
            auto* d = door<objDoorV>(c.kind, 200, 200);
            // The middle of the 32 pixel leaf; the walker is then placed 5 pixels to one side of
            // it.
            const double mx = d->x + lengthdir_x(16, c.leafDir), my = d->y + lengthdir_y(16, c.leafDir);
            const auto before = tip(*d);
            auto* p = w().create<objPlayerMouse>(c.vertical ? mx + 5 * side : mx, c.vertical ? my : my + 5 * side);
            steps(1);
            // He is gone after the step that gives the push, so the three steps that follow show
            // the swing alone.
            p->instance_destroy();
            steps(3);
            const auto after = tip(*d);
            const double moved = c.vertical ? after.first - before.first : after.second - before.second;
            // A walker on the lesser side has side -1, so the tip must move by more than 1 toward
            // greater coordinates; from the other side the signs turn over.
            EXPECT_GT(-side * moved, 1) << c.kind << " pushed from the " << (side < 0 ? "lesser" : "greater")
                                        << " side";
            EXPECT_EQ(d->swinger, 1) << c.kind;
        }
}

TEST_F(Doors, ALockedDoorTakesNoPush) {
    auto* d = door<objDoorV>("objDoorV", 200, 200, "solid=1");
    w().create<objPlayerMouse>(d->x - 5, d->y + 16);
    // The player and an enemy stand on opposite sides of the leaf, so a push from either one would
    // show.
    auto* e = target(d->x + 5, d->y + 16, sprEWalkUnarmed);
    steps(3);
    EXPECT_EQ(d->swingspeed, 0);
    EXPECT_EQ(d->image_angle, 0);
    EXPECT_TRUE(exists(e->id));
    room("at 200 200 objDoorH_solid\n");
    EXPECT_TRUE(one<objDoorH_solid>()->solid) << "the locked kinds are placed locked";
}

// A door the player set going fast knocks down every ordinary enemy in its way; mask 4 kills.
TEST_F(Doors, AFastPlayerDoorSlamsEnemies) {
    struct Case {
        const char* why;
        const char* kind;
        double swinger;
        SpriteId weapon;
        double mask;
        int knocked, corpses, thrown;
        double score;
        bool bonus;
    } cases[] = {
        {"an armed man is knocked down, scores 180 + 300F and drops his gun", "objDoorV", 1, sprEWalkM16, 0, 1, 0, 1,
         480, true},
        {"with mask 4 he dies", "objDoorV", 1, sprEWalkM16, 4, 0, 1, 1, 480, true},
        {"an unarmed man is slammed for the bonus only", "objDoorH", 0, sprEWalkUnarmed, 0, 1, 0, 0, 0, true},
        {"a door someone else set going slams nobody", "objDoorV", 2, sprEWalkM16, 0, 0, 0, 0, 0, false},
        {"the cell door never kills and adds no bonus", "objCellDoor", 1, sprEWalkM16, 4, 1, 0, 1, 480, false},
    };
    for (const Case& c : cases) {
        make();
        // The globals are set again for every case, after make(), so that no score or bonus
        // carries over.
        global.maskindex = c.mask;
        global.bonuslist.clear();
        global.myscore = 0;
        auto* d = door<objDoorV>(c.kind, 200, 200);
        // The cell door is placed locked, so it is opened by hand here.
        d->solid = false;
        const bool vertical = d->verticalKind();
        const double ex = vertical ? d->x : d->x + 16, ey = vertical ? d->y + 16 : d->y;
        target(ex, ey, c.weapon);
        // The second man stands 4 pixels further along the leaf, so one swing meets both. That is
        // why every count below is doubled, and two armed men score 2 * 480 = 960.
        target(ex + (vertical ? 0 : 4), ey + (vertical ? 4 : 0), c.weapon);
        d->swingspeed = 6;
        d->swinger = c.swinger;
        steps(1);
        EXPECT_EQ(count<objKnockedOut>(), 2 * c.knocked) << c.why;
        EXPECT_EQ(count<objDeadBody>(), 2 * c.corpses) << c.why;
        EXPECT_EQ(count<objWeaponThrow>(), 2 * c.thrown) << c.why;
        EXPECT_EQ(global.myscore, 2 * c.score) << c.why << ": each man of one swing scores";
        const bool bonus = !global.bonuslist.empty() && global.bonuslist.back() == "Door Slam";
        EXPECT_EQ(bonus, c.bonus) << c.why;
    }
}

// On the ground floor of the house on North East 5th St the idle smoker stands inside the study's door from
// the kitchen: that door kicked open into him knocks him down, leaving the bat this house's doors hand idle
// men.
TEST_F(Doors, TheNorthEast5thStStudyDoorLeavesItsSmokerABat) {
    make();
    w().start(rmHouse3Downstairs);
    steps(2);
    objEnemy* smoker = nullptr;
    // The smoker is found by a type derived directly from objEnemyIdle and by the part of the room
    // he stands in. If several men fit, the last one is kept.
    for (objEnemy* e : w().all<objEnemy>())
        if (e->typeInfo().parent == &objEnemyIdle::type() && e->y > 300 && e->x > 432) smoker = e;
    ASSERT_TRUE(smoker) << "an idle man in the study";
    objDoorV* kitchenDoor = nullptr;
    for (objDoorV* d : w().all<objDoorV>())
        if (d->isExactly(obj<objDoorH>()) && std::hypot(d->x - smoker->x, d->y - smoker->y) < 40) kitchenDoor = d;
    ASSERT_TRUE(kitchenDoor) << "the study's door from the kitchen beside him";
    kitchenDoor->swingspeed = -8;  // into the study
    kitchenDoor->swinger = 1;
    // Stops at the first knockdown, with 30 steps as the upper limit.
    for (int i = 0; i < 30 && count<objKnockedOut>() == 0; ++i) steps(1);
    ASSERT_EQ(count<objKnockedOut>(), 1) << "knocked down by the door";
    auto* bat = one<objWeaponThrow>();
    ASSERT_TRUE(bat) << "he drops what the door gave him";
    EXPECT_EQ(bat->image_index, 4) << "a bat";
}

TEST_F(Doors, ShotsPushEachDoorTheWayAWalkerComingFromThereWould) {
    // A shot travelling toward greater coordinates comes from the lesser side.
    for (const char* kind : {"objDoorV", "objDoorV2", "objDoorH", "objDoorH2"}) {
        auto* d = door<objDoorV>(kind, 200, 200);
        const bool vertical = d->verticalKind();
        // The walker's point is 10 pixels to the lesser side of the door and halfway along its
        // leaf. The shot below moves 16 toward the greater side, so both come from the same side
        // and must agree in sign.
        const int walker = doorPushSign(*d, d->pushRule(), vertical ? d->x - 10 : d->x + 16,
                                        vertical ? d->y + 16 : d->y - 10);
        const double shot = vertical ? doorPushAlong(*d, 16, 0) : doorPushAlong(*d, 0, 16);
        EXPECT_EQ(std::copysign(1.0, shot), walker) << kind;
        // A bullet passes on a fifth of the push worked out from its movement along the door's
        // axis.
        EXPECT_EQ(bulletDoorPush(*d, vertical ? 16 : 0, vertical ? 0 : 16), 0.2 * shot) << kind;
    }
    auto* d = door<objDoorV>("objDoorV", 200, 200);
    d->swingspeed = -1;
    doorTakeShot(*d, -3.2, 1);
    EXPECT_EQ(d->swinger, 1) << "a fast backward swing is the shooter's too";
}

TEST_F(Doors, TheCellDoorOpensOnlyOnceTheKeysAreTakenAndTheFloorIsClear) {
    auto* d = door<objCellDoor>("objCellDoor", 200, 200);
    ASSERT_TRUE(d->solid);
    auto* p = w().create<objPlayerMouse>(100, 100);  // a player made in a locked door is put back
    p->x = d->x + 16;
    p->y = d->y + 6;
    p->sprite_index = sprPWalkM16;
    p->ammo = 7;
    global.locked = 1;
    // Each refusal has a single cause: here no enemy is in the room, and below the keys are taken
    // but a man stands.
    EXPECT_FALSE(cellDoorUnlock(*d)) << "the keys still lie";
    global.locked = 0;
    auto* e = target(400, 400, sprEWalkUnarmed);
    EXPECT_FALSE(cellDoorUnlock(*d)) << "a man is still standing";
    e->instance_destroy();
    steps(1);
    EXPECT_TRUE(cellDoorUnlock(*d));
    EXPECT_FALSE(d->solid);
    ASSERT_EQ(count<objWeaponThrow>(), 1) << "the gun is dropped";
    EXPECT_EQ(one<objWeaponThrow>()->ammo, 7);
    // The result tells whether this call opened the door, not whether the door is open.
    EXPECT_FALSE(cellDoorUnlock(*d)) << "once open it stays open";
}

TEST_F(Doors, TheKeycardDoorOpensOnlyForThePatientWithTheCard) {
    room("at 200 200 objLockedDoor\n");
    auto* d = one<objLockedDoor>();
    auto* p = w().create<objPlayerMouse>(100, 100);
    p->x = d->x - 6;
    p->y = d->y + 16;
    p->sprite_index = sprPWalkHospital;
    global.locked = 1;
    EXPECT_FALSE(lockedDoorUnlock(*d)) << "the card still lies";
    global.locked = 0;
    p->sprite_index = sprPWalkUnarmed;
    EXPECT_FALSE(lockedDoorUnlock(*d)) << "only the patient";
    p->sprite_index = sprPWalkHospital;
    EXPECT_TRUE(lockedDoorUnlock(*d));
    EXPECT_FALSE(d->solid);
    // Unlocking also changes the player: he gets the opening sprite and is moved to a fixed place
    // beside the door, 16 pixels left of the hinge and 16 below it.
    EXPECT_EQ(p->sprite_index, sprPKeyLockOpen);
    EXPECT_EQ(p->x, d->x - 16);
    EXPECT_EQ(p->y, d->y + 16);
    // Unlocked, the player swings it and an enemy does not.
    p->sprite_index = sprPWalkUnarmed;
    p->x = d->x - 5;
    p->y = d->y + 16;
    steps(1);
    EXPECT_NE(d->swingspeed, 0);
    // The door is put back to rest and the player removed, so that any speed after the next step
    // could come only from the enemy.
    d->swingspeed = 0;
    d->image_angle = 0;
    p->instance_destroy();
    target(d->x + 3, d->y + 16, sprEWalkUnarmed);
    steps(1);
    EXPECT_EQ(d->swingspeed, 0);
}

TEST_F(Doors, TheOfficeDoorBreaksEachPanelItRunsInto) {
    room("at 200 200 objGlassPanelV\nat 216 200 objGlassPanelV\n");
    auto* o = w().create<objOfficeDoor>(200, 208);
    // Direction 0 is to the right. At 2 pixels a step the second panel, 16 pixels on, is 8 steps
    // away, and 30 steps leave time for the door to stop.
    o->direction = 0;
    o->speed = 2;
    steps(30);
    EXPECT_EQ(count<objGlassPanelV>(), 0);
    EXPECT_EQ(count<objGlassPanelVBroken>(), 2);
    EXPECT_EQ(o->image_index, 9);
    EXPECT_EQ(double(o->speed), 0);
}

TEST_F(Doors, SplintersWaitForTheFloorBeforeBakingIntoIt) {
    room("");
    auto* d = w().create<objDestroyedDoor>(200, 200);
    d->image_angle = 0;
    steps(40);
    EXPECT_EQ(d->broke, 1);
    EXPECT_EQ(count<objDoorDebris>(), 6);
    // The starting place is read, not the present one, because the splinters have moved since they
    // were made.
    for (objDoorDebris* s : w().all<objDoorDebris>()) {
        EXPECT_LE(s->xstart, 200) << "a horizontal door bursts up and left";
        EXPECT_LE(s->ystart, 200);
    }
    // The room was built from empty text and holds no floor to bake into, so even a long wait must
    // leave all six splinters.
    steps(200);
    EXPECT_EQ(count<objDoorDebris>(), 6) << "no floor, so they stay";
}

}  // namespace
