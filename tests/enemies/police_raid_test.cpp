// The police kinds, the inspector and the swat raid.
#include <cmath>
#include <functional>
#include <string>

#include "core/globals.hpp"
#include "enemies/kinds.hpp"
#include "engine/geometry.hpp"
#include "levels/car.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/props.hpp"
#include "levels/walls.hpp"
#include "tests/enemies/enemy_world.hpp"

namespace {

using namespace vm;

constexpr double kHeroX = 300, kHeroY = 300;

class Police : public enemy_test::KindWorld {
public:
    // An officer who has lost his weapon, standing still.
    objPolice* unarmedOfficer(double x, double y) {
        auto* o = place<objPolice>(x, y, sprPoliceWalkUnarmed);
        o->speed = 0;
        o->alarm[0] = -1;
        o->checkreload = 0;
        return o;
    }
    objWeapon* floorWeapon(double x, double y, int index, double ammo) {
        auto* wpn = w().create<objWeapon>(x, y);
        wpn->image_index = index;
        wpn->ammo = ammo;
        wpn->given = 1;
        return wpn;
    }
};

// Each new kind placed 60 px from the player does first what it is there for.
TEST_F(Police, EachKindDoesFirstWhatItIsFor) {
    struct Row {
        const char* kind;
        std::function<void(Police&)> place;
        int limit;
        bool kills;  // else it fires
    };
    const Row rows[] = {
        {"objPolice", [](Police& t) { t.place<objPolice>(240, kHeroY, sprPoliceWalkM16)->speed = 0; }, 60, false},
        {"objPolicePatrol", [](Police& t) { t.place<objPolicePatrol>(240, kHeroY, sprPoliceWalkM16); }, 60, false},
        {"objPoliceStationary", [](Police& t) { t.place<objPoliceStationary>(240, kHeroY); }, 60, false},
        {"objPoliceMelee", [](Police& t) { t.place<objPoliceMelee>(240, kHeroY); }, 120, true},
        {"objPoliceMeleeStationary", [](Police& t) { t.place<objPoliceMeleeStationary>(240, kHeroY); }, 120, true},
        {"objInspector", [](Police& t) { t.place<objInspector>(240, kHeroY); }, 120, true},
        {"objSwat", [](Police& t) { t.place<objSwat>(240, kHeroY, {}, 0); }, 90, false},
        {"objEnemyOld", [](Police& t) { t.place<objEnemyOld>(240, kHeroY, sprEWalkM16)->speed = 0; }, 60, false},
        {"objEnemyMobileOld", [](Police& t) { t.place<objEnemyMobileOld>(240, kHeroY, sprEWalkM16); }, 60, false},
        {"objEnemyPatrolOld", [](Police& t) { t.place<objEnemyPatrolOld>(240, kHeroY, sprEWalkM16); }, 60, false},
        {"objEnemyStationaryOld", [](Police& t) { t.place<objEnemyStationaryOld>(240, kHeroY, sprEWalkM16); }, 60,
         false},
        {"objEnemyMeleeOld", [](Police& t) { t.place<objEnemyMeleeOld>(240, kHeroY, sprEWalkBat); }, 120, true},
        {"objEnemyMeleeStationaryOld",
         [](Police& t) { t.place<objEnemyMeleeStationaryOld>(250, kHeroY, sprEWalkKnife); }, 150, true},
        {"objDogPatrolOld", [](Police& t) { t.place<objDogPatrolOld>(200, kHeroY); }, 120, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        fresh();
        room("");
        hero(kHeroX, kHeroY);
        r.place(*this);
        const int took = stepUntil([&] { return r.kills ? playerDead() : count<objEBullet>() > 0; }, r.limit);
        EXPECT_GT(took, 0) << "not within " << r.limit << " frames";
    }
}

// Knocked down, every police kind gets up as an unarmed random walker, never as itself.
TEST_F(Police, EveryKnockedDownOfficerGetsUpAsAnUnarmedWalker) {
    for (ObjectType kind : {obj<objPolicePatrol>(), obj<objPoliceStationary>(), obj<objPoliceMelee>(),
                            obj<objPoliceMeleeStationary>(), obj<objPolice>()}) {
        SCOPED_TRACE(kind.info->name);
        fresh();
        room("");
        auto* body = w().create<objKnockedOut>(100, 100);
        body->type_ = kind;
        body->sprite_index = sprPoliceGetUp;
        body->speed = 0;
        body->reload = 1;
        ASSERT_GT(stepUntil([&] { return count<objKnockedOut>() == 0; }, 200), 0);
        ASSERT_EQ(count<objEnemy>(), 1);
        objEnemy* up = w().first<objEnemy>();
        EXPECT_TRUE(up->isExactly(obj<objPolice>()));
        EXPECT_EQ(up->sprite_index, sprPoliceWalkUnarmed);
    }
}

// An unarmed officer goes for a police weapon only: past an uzi and a bat to the shotgun; with the nightstick
// he becomes a nightstick officer.
TEST_F(Police, AnUnarmedOfficerReArmsWithPoliceWeaponsOnly) {
    struct Row {
        int weapon;
        ObjectType becomes;
        SpriteId walk;
    };
    for (const Row& r : {Row{1, obj<objPolice>(), sprPoliceWalkShotgun}, Row{16, obj<objPoliceMelee>(),
                                                                              sprPoliceWalkNightStick}}) {
        SCOPED_TRACE(r.weapon);
        fresh();
        room("");
        hero(600, 440);
        const Id officer = unarmedOfficer(200, 200)->id;
        floorWeapon(230, 200, 8, 30);  // the uzi, nearest
        floorWeapon(200, 230, 4, 0);   // the bat
        floorWeapon(300, 200, r.weapon, 3);
        ASSERT_GT(stepUntil([&] { return !w().exists(officer); }, 200), 0);
        ASSERT_EQ(count<objEnemy>(), 1);
        auto* made = w().first<objEnemy>();
        EXPECT_TRUE(made->isExactly(r.becomes));
        EXPECT_EQ(made->sprite_index, r.walk);
        EXPECT_EQ(made->ammo, 3) << "the weapon's own rounds";
        EXPECT_EQ(count<objWeapon>(), 2) << "the uzi and the bat are left lying";
    }
}

// Placed with the M16, a walker or a standing officer starts the room with the M16 (24) or the shotgun (6); a
// patrol given the shotgun keeps his 24, the nightstick officers none; no mask adds rounds.
TEST_F(Police, TheRoomStartRollsTheGunAndSetsTheRounds) {
    room("");
    global.maskindex = 10;
    bool sawM16 = false, sawShotgun = false;
    for (int i = 0; i < 40; ++i) {
        auto* o = place<objPoliceStationary>(100, 100, sprPoliceWalkM16);
        o->roomStart();
        if (o->sprite_index == sprPoliceWalkM16) {
            sawM16 = true;
            EXPECT_EQ(o->ammo, 24);
        } else {
            sawShotgun = true;
            EXPECT_EQ(o->sprite_index, sprPoliceWalkShotgun);
            EXPECT_EQ(o->ammo, 6);
        }
        o->instance_destroy();
    }
    EXPECT_TRUE(sawM16 && sawShotgun);
    auto* patrol = place<objPolicePatrol>(100, 100, sprPoliceWalkShotgun);
    patrol->roomStart();
    EXPECT_EQ(patrol->ammo, 24);
    auto* stick = place<objPoliceMeleeStationary>(100, 100);
    stick->roomStart();
    EXPECT_EQ(stick->ammo, 0);
}

// Shot dead, an officer pays 20 more a bullet than his base, leaves a police corpse and loses his cap; the
// unarmed one pays half the bonus part and drops nothing.
TEST_F(Police, AShotOfficerPaysLeavesAPoliceCorpseAndLosesHisCap) {
    struct Row {
        const char* what;
        SpriteId weapon;
        double caliber;  // pellets: two touching bullets
        int bullets;
        double points;  // at factor 2
        int weapons;
    };
    const Row rows[] = {{"two pellets", sprPoliceWalkShotgun, 0, 2, (100 + 40 + 80) * 2.0, 1},
                        {"unarmed, one bullet", sprPoliceWalkUnarmed, 5, 1, (100 + 20 + 40) * 2.0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fresh();
        room("");
        global.factor = 2;
        auto* o = place<objPolicePatrol>(100, 100, r.weapon);
        o->speed = 0;
        const Id id = o->id;
        for (int b = 0; b < r.bullets; ++b) shoot(*o, r.caliber);
        steps(2);
        ASSERT_FALSE(w().exists(id));
        EXPECT_EQ(global.myscore, r.points);
        EXPECT_EQ(count<objPoliceHat>(), 1);
        EXPECT_EQ(count<objWeaponThrow>() + count<objWeapon>(), r.weapons);
        int police = 0;
        for (objDeadBody* c : w().all<objDeadBody>())
            police += c->sprite_index == sprPoliceBackShotgun || c->sprite_index == sprPoliceFrontShotgun ||
                      c->sprite_index == sprPoliceBackMachinegun || c->sprite_index == sprPoliceFrontMachinegun;
        EXPECT_EQ(police, 1);
        EXPECT_TRUE(global.bonuslist.empty()) << "no bonus name for police";
    }
}

// Seeing the player through glass, a patrolling officer runs a route toward him and holds his fire; a
// standing officer in the same place fires through it.
TEST_F(Police, APatrolRunsAtThePlayerSeenThroughGlassWhereAStandingOfficerFires) {
    for (bool patrol : {true, false}) {
        SCOPED_TRACE(patrol ? "patrol" : "standing");
        fresh();
        room("at 260 270 objGlassPanelV image_yscale=4\n");
        hero(kHeroX, kHeroY);
        objPolice* o = patrol ? static_cast<objPolice*>(place<objPolicePatrol>(200, kHeroY, sprPoliceWalkM16))
                              : place<objPoliceStationary>(200, kHeroY, sprPoliceWalkM16);
        o->checkreload = 0;
        o->alert = 2;
        steps(40);
        if (patrol) {
            EXPECT_EQ(count<objEBullet>(), 0);
            EXPECT_TRUE(o->path.running() || o->alert == 3);
        } else {
            EXPECT_GT(count<objEBullet>(), 0);
        }
    }
}

// A nightstick officer made during play cannot swing for his first frames, but his touch kills at once.
TEST_F(Police, ANewNightstickOfficerStrikesByTouchBeforeHeMaySwing) {
    room("");
    hero(kHeroX, kHeroY);
    auto* o = place<objPoliceMelee>(kHeroX - 8, kHeroY);
    o->alert = 1;
    steps(1);
    EXPECT_TRUE(playerDead());
    EXPECT_EQ(o->sprite_index, sprPoliceAttackNightStick);
}

// ---- the inspector

class Inspector : public Police {};

// Bleeding out: the frames from the last bullet to death by how many went in, and the points.
TEST_F(Inspector, BleedsOutSoonerTheMoreBulletsHeTook) {
    const int frames[] = {381, 238, 137, 60, 54, 48};
    for (int hits = 1; hits <= 6; ++hits) {
        SCOPED_TRACE(hits);
        fresh();
        room("");
        global.factor = 2;
        auto* i = place<objInspector>(100, 100);
        i->speed = 0;
        i->hits = hits;
        const Id id = i->id;  // walking, he falls straight into a corpse
        const int took = stepUntil(
            [&] {
                auto* alive = w().find<objInspector>(id);
                return !alive || alive->sprite_index == sprPInspectorDie;
            },
            500);
        EXPECT_EQ(took, frames[hits - 1]);
        EXPECT_EQ(global.myscore, (650 + 20 * hits) * 2);
        EXPECT_FALSE(global.bonuslist.empty()) << "an exposure name at factor 2";
    }
}

// Standing, he plays his death and his cap comes off at its fifth frame; walking, he falls at once, sliding,
// and the cap flies ahead.
TEST_F(Inspector, LosesHisCapAsHeFalls) {
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        fresh();
        room("");
        auto* i = place<objInspector>(100, 100);
        i->speed = walking ? 1 : 0;
        i->hits = 7;
        steps(1);
        if (walking) {
            EXPECT_EQ(corpses(sprPInspectorDead), 1);
            ASSERT_EQ(count<objPoliceHat>(), 1);
            EXPECT_EQ(w().first<objPoliceHat>()->sprite_index, sprInspectorHat);
            continue;
        }
        EXPECT_EQ(count<objPoliceHat>(), 0);
        EXPECT_GT(stepUntil([&] { return count<objPoliceHat>() == 1; }, 40), 0);
        EXPECT_GT(stepUntil([&] { return corpses(sprPInspectorDead) == 1; }, 80), 0);
        EXPECT_EQ(count<objInspector>(), 0);
    }
}

// His baton kills only in the frame a swing starts, 16 px ahead: the player beside him lives.
TEST_F(Inspector, HisSwingKillsOnlyAhead) {
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "ahead" : "beside");
        fresh();
        room("");
        hero(ahead ? 116 : 100, ahead ? 100 : 111);  // beside: close enough that he turns, not approaches
        auto* i = place<objInspector>(100, 100);
        i->speed = 0;
        i->alert = 1;
        i->reload = 0;
        i->direction = 0;
        i->angle = 0;
        i->checkreload = 99;
        steps(1);
        EXPECT_EQ(playerDead(), ahead);
        if (ahead) {
            EXPECT_GT(count<objSpark1>(), 0);
        }
    }
}

// Nothing but bullets and the cell door touches him: thrown weapons and the surrender pass him by; he counts
// as police and never as exposure.
TEST_F(Inspector, IsPoliceButOutOfReachOfBlowsAndTheExposure) {
    room("at 0 0 objSurfacer\n");
    hero(kHeroX, kHeroY);
    auto* i = place<objInspector>(200, kHeroY);
    i->alert = 1;
    EXPECT_TRUE(scrCantGetHit(*i, *i));
    EXPECT_TRUE(scrIsPolice(obj<objInspector>()));
    steps(3);
    EXPECT_EQ(global.factor, 1);
}

// ---- the swat raid

class Raid : public Police {
public:
    // The floor of the raid: a hall with the locked door in its top wall at x 288, the door officer waiting
    // outside above it, the spawner between the lobby walls and the van.
    void raidRoom(const std::string& extra = "") {
        room("legend # objWallHeavyH merge\n"
             "map\n"
             "########################################\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "##################..####################\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......#.......................#.......#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "#......................................#\n"
             "########################################\n"
             "end\n"
             "at 288 80 objDoorH solid=1\n"
             "at 288 24 objSwatOpenDoor\n"
             "at 304 160 objSwatSpawn\n"
             "at 300 40 objSwatVan\n" +
                 extra,
             640, 576);
    }
    objSwatOpenDoor* door() { return w().first<objSwatOpenDoor>(); }
};

// The siren starts once ten enemies or fewer are left; the door officer moves in once three or fewer are, so
// a count that jumps past a mark still meets it. Knocked-down bodies count.
TEST_F(Raid, TheSirenAndTheDoorOfficerStartAtOrBelowTheirCounts) {
    struct Row {
        const char* what;
        int standing, knocked;
        double siren, state;
    };
    const Row rows[] = {{"ten", 10, 0, 1, 0}, {"eleven", 11, 0, 0, 0}, {"four", 4, 0, 1, 0},
                        {"three", 3, 0, 1, 1}, {"two", 2, 0, 1, 1},  {"none", 0, 0, 1, 1},
                        {"three down", 0, 3, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fresh();
        raidRoom();
        for (int k = 0; k < r.standing; ++k) enemy(400 + 8 * k, 400);
        for (int k = 0; k < r.knocked; ++k) {
            auto* b = w().create<objKnockedOut>(200 + 24 * k, 400);
            b->speed = 0;
            b->reload = 1000;
        }
        steps(1);
        EXPECT_EQ(door()->siren, r.siren);
        EXPECT_EQ(door()->state, r.state);
    }
}

// One blast fells two of the last four men: the raid still comes, and it ends the level, once.
TEST_F(Raid, ACountThatJumpsPastTheMarkStillEndsTheLevel) {
    raidRoom();
    std::vector<Id> men;
    for (int k = 0; k < 4; ++k) men.push_back(enemy(400 + 24 * k, 400)->id);
    steps(1);
    ASSERT_EQ(door()->state, 0);
    w().find(men[0])->instance_destroy();
    w().find(men[1])->instance_destroy();
    steps(1);
    EXPECT_EQ(door()->state, 1);
    ASSERT_GT(stepUntil([&] { return global.done == 1; }, 600), 0) << "nothing led out";
    EXPECT_EQ(count<objLevelComplete>(), 1);
    steps(200);
    EXPECT_EQ(count<objSwatOpenDoor>(), 0) << "he came in once, and is an officer now";
}

// The whole raid: with three enemies left the door officer walks in, signals, kicks the door open, the level
// is done and the men give up where they stand; four waves of two follow the walls in, 180
// frames apart; the van brings four more; the officers gun down the men who gave up and the player earns
// nothing for it.
TEST_F(Raid, TheRaidKicksInTheDoorAndPoursInAlongTheWalls) {
    raidRoom("at 560 40 objCopCar\n");  // no player: the men stand, the dog walks the walls
    ASSERT_EQ(count<objCopCar>(), 1);
    EXPECT_FALSE(w().first<objCopCar>()->visible || w().first<objCopCar>()->solid) << "no car before the van";
    enemy(160, 290, sprEWalkShotgun, 6);
    enemy(460, 290, sprEWalkM16);
    place<objEnemyMelee>(310, 330, sprEWalkBat)->speed = 0;
    steps(1);
    ASSERT_EQ(door()->state, 1);
    EXPECT_TRUE(door()->visible);
    const int toSign = stepUntil([&] { return door()->state == 2; }, 200);
    EXPECT_GT(toSign, 0);
    const int signal = stepUntil([&] { return door()->state == 3; }, 200);
    EXPECT_EQ(signal, 134);
    ASSERT_GT(stepUntil([&] { return count<objLevelComplete>() == 1; }, 40), 0);
    auto* lock = w().first<objDoorH>();
    EXPECT_FALSE(lock->solid);
    EXPECT_EQ(lock->swingspeed, -12);
    EXPECT_EQ(count<objEGiveUp>(), 3);
    EXPECT_EQ(count<objWeaponThrow>() + count<objWeapon>(), 3) << "each drops his weapon at his feet";
    const double scoreBefore = global.myscore;
    // The door officer enters and becomes an officer; the first wave follows a frame after the kick ends.
    ASSERT_GT(stepUntil([&] { return count<objSwatOpenDoor>() == 0; }, 120), 0);
    EXPECT_EQ(global.done, 1);
    EXPECT_EQ(count<objSwat>(), 1 + 2 + 4) << "the door officer, the first wave and the van's four";
    EXPECT_TRUE(w().first<objSwatVan>()->visible);
    for (objCopCar* car : w().all<objCopCar>()) EXPECT_TRUE(car->visible && car->solid) << "the cars pulled up too";
    // The wave came in along the side walls.
    int alongWalls = 0;
    for (objSwat* o : w().all<objSwat>()) alongWalls += std::abs(o->x - 141) < 8 || std::abs(o->x - 483) < 8;
    EXPECT_EQ(alongWalls, 2);
    const int waves = stepUntil([&] { return count<objSwat>() == 1 + 2 * 4 + 4; }, 3 * 180 + 5);
    EXPECT_GT(waves, 2 * 180);
    // The surrendered men are shot down, for no points.
    EXPECT_GT(stepUntil([&] { return count<objEGiveUp>() == 0; }, 1500), 0);
    EXPECT_EQ(global.myscore, scoreBefore);
}

// An officer fires at an enemy within 120 px in clear sight, not at 120; the kill pays the player nothing.
TEST_F(Raid, AnOfficerShootsAManWhoGaveUpWithinReach) {
    for (double gap : {119.0, 120.0}) {
        SCOPED_TRACE(gap);
        fresh();
        room("");
        hero(600, 440);
        auto* o = place<objSwat>(100, 100, {}, 0);
        o->speed = 0;
        o->reload = 0;
        o->checkreload = 99;
        place<objEGiveUp>(100 + gap, 100);
        steps(1);
        int swatShots = 0;
        for (objBullet* b : w().all<objBullet>()) swatShots += b->swat == 1;
        EXPECT_EQ(swatShots, gap < 120 ? 1 : 0);
    }
}

// Any man who can be hit gives up while an officer is about; dogs, the fat man and the inspector never do.
TEST_F(Raid, WhileAnOfficerIsAboutTheMenWhoCanBeHitGiveUp) {
    room("");
    place<objSwat>(100, 100)->speed = 0;
    enemy(300, 300, sprEWalkUnarmed);
    place<objPolicePatrol>(340, 300, sprPoliceWalkM16);
    place<objEnemyMelee>(380, 300, sprEWalkBat);
    place<objDogPatrol>(300, 400);
    place<objEnemyFat>(340, 400);
    place<objInspector>(380, 400);
    steps(1);
    EXPECT_EQ(count<objEGiveUp>(), 3);
    EXPECT_EQ(count<objWeaponThrow>() + count<objWeapon>(), 2) << "the unarmed man drops nothing";
    EXPECT_EQ(count<objEnemy>(), 3 + 3);
}

// Bullets make an officer stumble, and a bullet at a stumbling one is spent without a new stumble; a punch
// floors a walking one, who gets up engaged.
TEST_F(Raid, BulletsMakeAnOfficerStumbleAndABlowFloorsHim) {
    room("");
    auto* o = place<objSwat>(100, 100, {}, 0);
    shoot(*o, 1, 90);
    steps(1);
    EXPECT_EQ(o->sprite_index, sprSwatStumble);
    EXPECT_EQ(double(o->direction), 90);
    shoot(*o, 1, 180);
    steps(1);
    EXPECT_EQ(double(o->direction), 90) << "no new stumble";
    EXPECT_EQ(count<objBullet>(), 0) << "both bullets spent";

    fresh();
    room("");
    auto* p = hero(130, 100);
    p->sprite_index = sprPAttackPunch;
    p->dir = 180;
    auto* walker = place<objSwat>(110, 100, {}, 0);
    walker->speed = 0;
    const Id id = walker->id;
    steps(1);
    EXPECT_FALSE(w().exists(id));
    ASSERT_EQ(count<objSwatKnockedOut>(), 1);
    p->sprite_index = sprPWalkUnarmed;
    p->x = 600;
    ASSERT_GT(stepUntil([&] { return count<objSwat>() == 1; }, 400), 0);
    EXPECT_EQ(w().first<objSwat>()->alert, 1);
}

// The laser sweeps once it is on, halts on the player it finds below its top end, and kills him.
TEST_F(Raid, TheLaserHaltsOnThePlayerAndKillsHim) {
    room("at 0 96 objWallHeavyH image_xscale=40\n");
    auto* p = hero(260, 300);
    auto* l = place<objLaser>(200, 300);
    steps(5);
    EXPECT_EQ(l->x, 200) << "nothing before it is switched on";
    l->on = 1;
    ASSERT_GT(stepUntil([&] { return l->stop == 1; }, 180), 0);
    EXPECT_LT(l->y, 120) << "its top end is the wall above";
    EXPECT_NEAR(l->x, 260, 4);
    // The shot: his toughness gone, an unseen enemy bullet where he stands.
    EXPECT_EQ(p->energie, 0);
    ASSERT_EQ(count<objEBullet>(), 1);
    EXPECT_FALSE(w().first<objEBullet>()->visible);
    const double haltedAt = l->x;
    steps(5);
    EXPECT_EQ(l->x, haltedAt);
    EXPECT_EQ(count<objEBullet>(), 1) << "one shot only";
}

// The beam passes the windows to the wall above, and its shot breaks only the pane it came through.
TEST_F(Raid, TheLaserShotBreaksOnlyThePaneItCameThrough) {
    struct Row {
        double heroX, pane;
    };
    for (const Row& r : {Row{300, 288}, Row{368, 352}, Row{400, 416}}) {
        SCOPED_TRACE(r.heroX);
        fresh();
        room("at 0 96 objWallHeavyH image_xscale=40\n"
             "at 288 200 objWindowH\nat 352 200 objWindowH\nat 416 200 objWindowH\n");
        hero(r.heroX, 300);
        auto* l = place<objLaser>(r.heroX - 40, 300);
        l->on = 1;
        ASSERT_GT(stepUntil([&] { return l->stop == 1; }, 180), 0);
        EXPECT_LT(l->y, 120) << "the windows do not stop the beam";
        ASSERT_EQ(count<objBrokenWindowH>(), 1);
        EXPECT_EQ(w().first<objBrokenWindowH>()->x, r.pane);
        EXPECT_EQ(count<objWindowH>(), 2);
        for (objWindowH* pane : w().all<objWindowH>()) EXPECT_TRUE(pane->solid) << "the others stay shut";
    }
}

// A car made while officers are about (a reload by it) takes them out of the game: none is left to chase it.
TEST_F(Raid, ACarMadeWhileOfficersAreAboutTakesThemOut) {
    room("");
    place<objSwat>(100, 100);
    place<objSwat>(200, 100);
    w().create<objPlayerCarEnter>(400, 400);
    EXPECT_EQ(count<objSwat>(), 0);
}

}  // namespace
