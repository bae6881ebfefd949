/*
 * Throws weapons at enemies, walls, gates and glass, and checks the hit, the bounce and the return
 * to the floor. A thrown weapon loses 0.1 of speed a frame; above 2.5 it knocks an enemy down, and
 * when it stops an objWeapon with its frame and rounds takes its place. Armed victims throw their
 * own gun out as a second objWeaponThrow, so tests tell the two apart by id. The knife can also
 * kill, which ends in a corpse and a score of its own.
 */
#include <cmath>

#include "enemies/enemies.hpp"
#include "engine/geometry.hpp"
#include "levels/walls.hpp"
#include "progression/score.hpp"
#include "tests/combat/combat_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using combat_test::CombatWorld;
using combat_test::WorldOptions;

class WeaponsInFlight : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        // Tests that call make() for a fresh world have to load a room again, as this one belongs
        // to the first world.
        room("");
    }
    objEnemy* enemy(double x, double y, SpriteId s = sprEWalkM16) {
        auto* e = spawn<objEnemy>(x, y);
        e->sprite_index = s;
        return e;
    }
};

// A weapon over an enemy hurts only while its speed is above 2.5.
TEST_F(WeaponsInFlight, KnocksDownAboveTheHurtingSpeedOnly) {
    // The limit is strict: 2.5 itself does not knock, 2.6 does.
    struct Row {
        double speed;
        bool knocks;
    } rows[] = {{2.4, false}, {2.5, false}, {2.6, true}, {8, true}};
    for (const Row& r : rows) {
        make(WorldOptions{});
        room("");
        auto* e = enemy(100, 100);
        // Kept because a knock-down removes the enemy and leaves an objKnockedOut in its place.
        const Id victim = e->id;
        throwWeapon(100, 100, 3, 0, 0, r.speed);
        steps(1);
        EXPECT_EQ(!w().exists(victim), r.knocks) << "speed " << r.speed;
        EXPECT_EQ(count<objKnockedOut>(), r.knocks ? 1 : 0) << "speed " << r.speed;
    }
}

TEST_F(WeaponsInFlight, AKnockDownScoresDropsTheVictimsGunAndRestsTheWeapon) {
    global.factor = 2;
    global.combotime = 50;
    auto* e = enemy(100, 100, sprEWalkShotgun);
    // Not the 6 rounds a shotgun rolled on the floor holds, so the check on the gun below proves
    // that the enemy's own count is passed on.
    e->ammo = 5;
    // The third argument is the weapon's frame, the fourth its rounds and the last its speed.
    auto* t = throwWeapon(100, 100, 3, 0, 0, 6);
    const Id thrown = t->id;
    steps(1);
    auto* k = one<objKnockedOut>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->type_, obj<objEnemy>());
    // 300 a point of factor, here twice, and booked wholly as boldscore.
    EXPECT_EQ(global.myscore, 600);
    EXPECT_EQ(global.boldscore, 600);
    EXPECT_EQ(global.killscore, 0);
    EXPECT_EQ(global.combotime, 150);
    EXPECT_EQ(global.kills, 1);
    ASSERT_NE(one<objScore>(), nullptr);
    EXPECT_EQ(one<objScore>()->text, "+600pts");
    // The victim's shotgun flies out with its rounds, marked as knocked out of an enemy's hands.
    objWeaponThrow* gun = nullptr;
    // Two weapons are in the air after the hit; the one without the thrown weapon's id is the
    // victim's.
    for (auto* f : w().all<objWeaponThrow>())
        if (f->id != thrown) gun = f;
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->image_index, 1);
    EXPECT_EQ(gun->ammo, 5);
    EXPECT_EQ(gun->enemy, 1);
    // The thrown weapon bounced back and lies on the floor at the next step, a few pixels back.
    steps(1);
    EXPECT_FALSE(w().exists(thrown));
    auto* lying = w().first<objWeapon>();
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->image_index, 3);
    EXPECT_LT(lying->x, 100);
}

TEST_F(WeaponsInFlight, AnUnarmedVictimScoresNothingAndDropsNothing) {
    enemy(100, 100, sprEWalkUnarmed);
    throwWeapon(100, 100, 3, 0, 0, 6);
    steps(1);
    EXPECT_EQ(count<objKnockedOut>(), 1);
    EXPECT_EQ(global.myscore, 0);
    // Just the weapon that was thrown.
    EXPECT_EQ(count<objWeaponThrow>(), 1);
}

TEST_F(WeaponsInFlight, AtRestItBecomesAFloorWeaponWithItsRoundsAngleAndMirror) {
    auto* t = throwWeapon(100, 100, 12, 17, 0, 1);
    // The mirror is fixed by hand, so that the floor weapon's image_yscale can be checked against
    // a known -1.
    t->left = -1;
    const Id id = t->id;
    double angle = t->angle;
    int frames = 0;
    for (; w().exists(id) && frames < 20; ++frames) {
        // Read before each step, because the weapon is gone after the last one and its final angle
        // could not be asked for then.
        angle = t->angle;
        steps(1);
    }
    // Ten frames bring a speed of 1 down to 0, and one more turns the weapon into a floor weapon.
    EXPECT_GE(frames, 11) << "friction takes 0.1 a frame";
    EXPECT_EQ(count<objWeaponThrow>(), 0);
    auto* f = one<objWeapon>();
    ASSERT_NE(f, nullptr);
    // Rules out descendants such as objSpecificWeapon, which one<objWeapon>() would also accept.
    EXPECT_TRUE(f->isExactly(obj<objWeapon>()));
    EXPECT_EQ(f->image_index, 12);
    EXPECT_EQ(f->ammo, 17);
    EXPECT_EQ(f->image_yscale, -1);
    EXPECT_EQ(f->given, 1);
    EXPECT_EQ(f->image_angle, angle);
    // Friction acts before the move, so the path is 0.9 + 0.8 + ... + 0.1 = 4.5 px.
    EXPECT_NEAR(f->x, 104.5, 1e-6);
}

TEST_F(WeaponsInFlight, AWallTurnsItBackAndSlowsIt) {
    room("at 160 96 objSolid image_yscale=2\n");
    auto* t = throwWeapon(120, 104, 3, 0, 0, 6);
    double before = 0;
    // Stops at the first bounce, while the speed still shows that bounce alone and before holds
    // the speed one step earlier.
    for (int k = 0; k < 20 && t->bounce == 0; ++k) {
        before = t->speed;
        steps(1);
    }
    ASSERT_EQ(t->bounce, 1);
    EXPECT_LT(double(t->hspeed), 0);
    EXPECT_NEAR(double(t->vspeed), 0, 1e-9);
    // Friction comes first and the wall then keeps six tenths: a weapon at 5.6 would leave at (5.6
    // - 0.1) * 0.6 = 3.3.
    EXPECT_NEAR(double(t->speed), (before - 0.1) * 0.6, 1e-9);
    EXPECT_FALSE(t->place_meeting(t->x, t->y, obj<objSolid>()));
}

TEST_F(WeaponsInFlight, ShutBarsTurnItBackAndOpenOnesLetItThrough) {
    for (bool shut : {true, false}) {
        make(WorldOptions{});
        room("at 160 96 objGate image_yscale=2\n");
        auto* g = one<objGate>();
        g->solid = shut;
        g->image_index = shut ? 0 : 1;
        auto* t = throwWeapon(140, 104, 3, 0, 0, 6);
        // Eight steps cover about 44 px in free flight, enough to pass the gate 20 px away.
        steps(8);
        EXPECT_EQ(t->bounce, shut ? 1 : 0) << (shut ? "shut" : "open");
        EXPECT_EQ(double(t->hspeed) > 0, !shut) << (shut ? "shut" : "open");
    }
}

TEST_F(WeaponsInFlight, GlassBreaksAndTheWeaponFliesOnAtFullSpeed) {
    room("at 160 96 objGlassPanelV\n");
    auto* t = throwWeapon(140, 104, 3, 0, 0, 6);
    steps(4);
    EXPECT_EQ(count<objGlassPanelV>(), 0);
    EXPECT_EQ(count<objGlassPanelVBroken>(), 1);
    EXPECT_EQ(count<objShard>(), 24);
    for (auto* s : w().all<objShard>()) EXPECT_GT(geo::dcos(s->direction), 0.9) << "shards fly the way it goes";
    // Four frames of friction are the whole loss, 6 to 5.6, so the pane cost no speed.
    EXPECT_NEAR(double(t->speed), 6 - 4 * 0.1, 1e-9);
    EXPECT_EQ(t->bounce, 0);
}

// The knife kills seven times in ten; when it fails it knocks the enemy down like any other weapon.
TEST_F(WeaponsInFlight, AThrownKnifeKillsOrKnocksDown) {
    int kills = 0, knocks = 0;
    // Fixed seeds make the same 30 outcomes come up on every run, so the comparison below cannot
    // fail by chance.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        make(WorldOptions{.seed = seed});
        room("");
        enemy(100, 100);
        throwWeapon(100, 100, 5, 0, 0, 6);
        steps(1);
        kills += count<objDeadBody>();
        knocks += count<objKnockedOut>();
        EXPECT_EQ(count<objDeadBody>() + count<objKnockedOut>(), 1) << "seed " << seed;
    }
    EXPECT_GT(kills, knocks);
    EXPECT_GT(knocks, 0);
}

TEST_F(WeaponsInFlight, TheCutKill) {
    global.factor = 3;
    auto* e = enemy(100, 100, sprEWalkPipe);
    auto* knife = throwWeapon(90, 100, 5, 0, 0, 6);
    // Calls the kill directly, so the seven-in-ten roll has no part in this test.
    scrKnifeThrowHits(*e, *knife);
    steps(1);
    auto* c = one<objDeadBody>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sprite_index, sprEBackCut);
    EXPECT_TRUE(c->image_index == 5 || c->image_index == 6);
    // 800 a point of factor at factor 3. How it divides between killscore and boldscore is left
    // open; only their sum is fixed.
    EXPECT_EQ(global.myscore, 2400);
    EXPECT_EQ(global.killscore + global.boldscore, global.myscore);
    // Unlike a knock-down, this kill leaves the kill count at 0.
    EXPECT_EQ(global.kills, 0);
    EXPECT_EQ(global.combo, 0);
    ASSERT_EQ(count<objWeaponThrow>(), 1) << "the knife is used up, the pipe flies out";
    EXPECT_EQ(one<objWeaponThrow>()->image_index, 3);
}

TEST_F(WeaponsInFlight, InTheControlsRoomADroppedWeaponLiesUnmirrored) {
    w().room_goto(rmControls);
    steps(1);
    // Twenty spawns, so that a mirrored weapon would have many chances to show up.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(spawn<objWeaponThrow>(10, 10)->left, 1);
}

}  // namespace
