/*
 * Steps the moving and breakable dressing of the levels through its timings: a blast, a train,
 * gates, spotlights, a camera, staged figures and props. A test loads a small room, puts one
 * object into a state by hand, then counts frames or reads fields. Where chance decides, rules
 * that hold for either outcome are checked on every try, and shares are checked over hundreds of
 * tries with a wide margin. Objects also meet through globals such as `global.done`,
 * `global.shake` and `global.alarmsound`, which are read to see their joint effect.
 */
#include <set>
#include <string>
#include <vector>

#include "combat/combat.hpp"
#include "core/globals.hpp"
#include "core/music.hpp"
#include "core/snapshot.hpp"
#include "engine/geometry.hpp"
#include "enemies/kinds.hpp"
#include "levels/doors.hpp"
#include "levels/explosion.hpp"
#include "levels/mission.hpp"
#include "levels/props.hpp"
#include "levels/scenery.hpp"
#include "player/player.hpp"
#include "story/bomb_guys.hpp"
#include "tests/player/player_world.hpp"
#include "player/scripted_actions.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// ---- the bomb room

// The bomb room as the blast needs it: the two wired doors, the men at the bomb, the thrown figures, the
// cables and the window at (64, 224). The blast's centre is 85 px right of and below the controller.
const char* kBombRoom =
    "size 480 360\n"
    "at 0 0 objEffector\n"
    "at 120 100 objExplosion\n"
    "at 205 185 objBombGuy\n"
    "at 190 200 objEBombTinker\n"
    "at 230 170 objEStandGuardBomb\n"
    "at 200 160 objBombCables\n"
    "at 64 224 objWindowV\n"
    "at 300 150 objDoorV2 sprite_index=sprBombDoorV\n"
    "at 260 280 objDoorH2 sprite_index=sprBombDoorH\n"
    "at 0 340 objWallBrickH image_xscale=30\n";

class BombRoom : public PlayerWorld {};

TEST_F(BombRoom, NothingHappensUntilABombDoorMovesAndThenItAllGoesAtOnce) {
    // The controller at (120, 100) puts the blast's centre at (205, 185), on the man at the bomb.
    // A player at (400, 60) is 195 px across and 125 px up from it, about 232 px away, and
    // outlives it.
    load("rmBombRoom", std::string(kBombRoom) + "at 400 60 objPlayerMouse\n");
    steps(30);
    auto* bomb = one<objExplosion>();
    EXPECT_EQ(bomb->on, 0);
    EXPECT_EQ(count<objBombGuy>(), 1);
    one<objDoorV2>()->image_angle = 1;  // pushed open by any amount
    steps(1);
    EXPECT_EQ(bomb->on, 1);
    EXPECT_EQ(count<objBombGuy>(), 0) << "the man at the bomb is torn up";
    EXPECT_EQ(count<objBombGuyDie>(), 1);
    EXPECT_EQ(count<objBombGround>(), 1);
    EXPECT_GE(count<objDoorDebris>(), 12);
    EXPECT_EQ(count<objDoorV2>() + count<objDoorH2>(), 0) << "both doors are blown off";
    EXPECT_EQ(count<objDestroyedDoor>(), 2);
    EXPECT_EQ(count<objWindowV>(), 0);
    EXPECT_EQ(count<objWindowExplode>(), 1);
    EXPECT_EQ(one<objBombCables>()->sprite_index, sprBombCablesBroken);
    auto* tinker = w().first<objEBombTinker>();
    EXPECT_EQ(tinker->sprite_index, sprExplodedBody2);
    EXPECT_EQ(one<objEStandGuardBomb>()->sprite_index, sprExplodedBody1);
    EXPECT_EQ(count<objPlayer>(), 1) << "a player outside the blast lives";
    EXPECT_EQ(bomb->vol, 0.1);
    steps(400);
    // Two wrecked doors and the controller make 3. The controller is still there after 400 steps,
    // yet has wrecked nothing more.
    EXPECT_EQ(count<objDestroyedDoor>() + count<objExplosion>(), 3) << "and it goes off only once";
}

TEST_F(BombRoom, APlayerInsideTheBlastDiesEvenBehindAWall) {
    load("rmBombRoom", std::string(kBombRoom) + "at 0 150 objWallBrickV image_yscale=10\n" + "at 150 180 objPlayerMouse\n");
    steps(2);
    // The other door, turned the other way: a negative angle on the horizontal one sets off the
    // blast just as a positive one on the vertical door does.
    one<objDoorH2>()->image_angle = -3;
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    ASSERT_EQ(count<objPlayerBombDead>(), 1);
    auto* body = one<objPlayerBombDead>();
    // He stood 55 px left of the centre and 5 px above it, a bearing of about 175 degrees, well
    // inside the margin of 15.
    EXPECT_NEAR(double(body->direction), 180, 15) << "thrown away from the blast's centre";
    EXPECT_GE(count<objBloodDrop>(), 24);
}

TEST_F(BombRoom, TheMusicDipsAndComesBackToAboutSevenTenthsWhenTheFirstPhaseEnds) {
    load("rmBombRoom", std::string(kBombRoom) + "at 400 60 objPlayerMouse\n");
    steps(2);
    one<objDoorV2>()->image_angle = 5;
    steps(1);
    auto* bomb = one<objExplosion>();
    steps(240);
    EXPECT_NEAR(bomb->vol, 0.1, 0.011) << "low for four seconds";
    while (bomb->on == 1) steps(1);
    // The loop ends when `on` leaves 1, so this reads the level right at the end of the first
    // phase, however long that took.
    EXPECT_NEAR(bomb->vol, 0.7, 0.02);
    const double held = bomb->vol;
    steps(200);
    // Compared exactly, so even a tiny further rise in the 200 steps would show.
    EXPECT_EQ(bomb->vol, held) << "the second phase leaves the level where it is";
    EXPECT_GT(bomb->amount, 0.5) << "the smoke fades slowly";
}

TEST_F(BombRoom, AThrownTinkerBleedsOnlyWhereAWallStopsIt) {
    // Pools at the tinker's own resting place, not the guard's at the room's bottom wall.
    auto poolsAtTinker = [&] {
        // Looks the tinker up on each call, so the lambda still works after `make()` has replaced
        // the world.
        auto* t = one<objEBombTinker>();
        int n = 0;
        // The comparison adds 1 or 0; only pools within 4 px of the tinker count.
        for (objBloodPool* p : w().all<objBloodPool>()) n += point_distance(p->x, p->y, t->x, t->y) < 4;
        return n;
    };
    // This load and the one further down differ only in the extra wall, so the pool can be put
    // down to it.
    load("rmBombRoom", std::string(kBombRoom) + "at 400 60 objPlayerMouse\nat 220 150 objWallBrickV image_yscale=4\n");
    steps(2);
    one<objDoorV2>()->image_angle = 2;
    steps(60);
    EXPECT_EQ(poolsAtTinker(), 1) << "flung into a wall, it bleeds there";
    make();
    load("rmBombRoom", std::string(kBombRoom) + "at 400 60 objPlayerMouse\n");
    steps(2);
    one<objDoorV2>()->image_angle = 2;
    steps(60);
    EXPECT_EQ(double(one<objEBombTinker>()->speed), 0) << "friction brings it to rest";
    EXPECT_EQ(poolsAtTinker(), 0) << "at rest in the open it leaves no pool";
}

// ---- the station

class Station : public PlayerWorld {};

TEST_F(Station, TheTrainPullsInOnlyOnTheFirstReturnWithTheBag) {
    // The room is persistent, so the way down and back finds the same train and doors with their
    // state. The door with `on=-1` stays shut, which is why one man is expected below and not two.
    const std::string layout =
        "size 640 360\npersistent 1\nat 0 0 objEffector\nat 64 100 objTrain\n"
        "at 100 156 objSubwayDoor\nat 200 156 objSubwayDoor on=-1\nat 500 300 objPlayerMouse\n";
    global.done = 0;
    load("rmTrainstationEntrance", layout);
    steps(2);
    auto* train = one<objTrain>();
    EXPECT_FALSE(train->visible) << "no train before the bag is taken";
    w().defineRoom("rmTrainstationDownstairs", "size 320 240\nat 0 0 objEffector\nat 100 100 objPlayerMouse\n");
    w().room_goto(rmTrainstationDownstairs);
    steps(2);
    // Stands for the bag being taken downstairs; the train looks at this flag when the player
    // comes back.
    global.done = 1;
    w().room_goto(rmTrainstationEntrance);
    steps(2);
    // Looked up anew, since the pointer was taken before two room changes.
    train = one<objTrain>();
    ASSERT_TRUE(train->visible);
    EXPECT_EQ(train->spawned, 1);
    EXPECT_EQ(global.done, 0) << "the level is open again";
    EXPECT_TRUE(save().exists("tempsave.sav")) << "the checkpoint is taken";
    // The doors open 90 frames on, are fully open 100 + 24 frames later and let a man out each.
    steps(90 + 100 + 24 + 2);
    EXPECT_EQ(count<objEnemy>(), 1) << "only the door that opens lets a man out";
    EXPECT_EQ(global.done, 0) << "not done while he lives and before a door has closed";
    for (auto* e : w().all<objEnemy>()) e->instance_destroy();
    // The cap makes a level that never closes fail the check below instead of hanging the test.
    int n = 0;
    while (global.done == 0 && n++ < 200) steps(1);
    EXPECT_EQ(global.done, 1) << "met again once the door has closed and its man is gone";
    EXPECT_GE(count<objCheckpoint>(), 1) << "with a stage-clear banner";
}

TEST_F(Station, ADeathAfterTheTrainPulledInBringsItsMenBack) {
    const std::string layout =
        "size 640 360\npersistent 1\nat 0 0 objEffector\nat 64 100 objTrain\n"
        "at 100 156 objSubwayDoor\nat 500 300 objPlayerMouse\n";
    w().defineRoom("rmTrainstationDownstairs", "size 320 240\nat 0 0 objEffector\nat 100 100 objPlayerMouse\n");
    global.done = 0;
    load("rmTrainstationEntrance", layout);
    steps(2);
    w().room_goto(rmTrainstationDownstairs);
    steps(2);
    global.done = 1;
    w().room_goto(rmTrainstationEntrance);
    steps(90 + 100 + 24 + 2);
    ASSERT_EQ(count<objEnemy>(), 1) << "the door's man is out";
    // Killed by him: the checkpoint taken as the train pulled in is loaded.
    for (objPlayer* p : w().all<objPlayer>()) p->instance_destroy();
    // The slot was written by the train's arrival; without it there is nothing to go back to and
    // the rest has no meaning.
    ASSERT_TRUE(custom_game_load(kCheckpointSlot));
    steps(2);
    EXPECT_EQ(global.done, 0) << "the floor is not done with the wave to come";
    EXPECT_EQ(count<objEnemy>(), 0) << "back to before the doors opened";
    EXPECT_TRUE(one<objTrain>()->visible);
    // The same 216 steps as the first time bring the man out, so the doors' timers came back with
    // the checkpoint.
    steps(90 + 100 + 24 + 2);
    EXPECT_EQ(count<objEnemy>(), 1) << "the door lets its man out again";
    EXPECT_EQ(global.done, 0);
}

TEST_F(Station, TheShakeRampsUpHoldsAndFadesOverFiveSeconds) {
    load("rmShake", "size 320 240\nat 0 0 objTrainshake\n");
    // Covers the wait before the shake switches on; the times below are counted from the end of
    // these steps.
    steps(40);
    auto* shake = one<objTrainshake>();
    EXPECT_EQ(shake->on, 1);
    steps(45);  // 750 ms: half way up the ramp
    EXPECT_NEAR(global.shake, 2.5, 0.1);
    steps(90);  // 2250 ms
    EXPECT_EQ(global.shake, 5);
    // 45 + 90 + 170 = 305 frames, just past the 300 that make five seconds at 60 a second.
    steps(170);
    EXPECT_EQ(count<objTrainshake>(), 0) << "gone after five seconds";
}

// ---- gates

class Gates : public PlayerWorld {};

TEST_F(Gates, AGunTripsTheGateOnceAndTwoGatesShareOneAlarm) {
    load("rmGates", "size 320 240\nat 0 0 objEffector\nat 100 100 objMetalDetector\nat 200 100 objMetalDetector\n"
                    "at 50 50 objPlayerMouse\n");
    steps(1);
    auto* p = one<objPlayerMouse>();
    struct Case {
        SpriteId look;
        bool trips;
    } cases[] = {{sprPWalkUnarmed, false}, {sprPWalkBat, false}, {sprPWalkNightStick, false}, {sprPWalkM16, true},
                 {sprPWalkShotgun, true}};
    for (const Case& c : cases) {
        p->sprite_index = c.look;
        p->x = 116;
        p->y = 108;
        steps(1);
        EXPECT_EQ(w().first<objMetalDetector>()->on, c.trips ? 1 : 0) << assets().name(c.look);
        p->x = 50;
        // Away for 200 steps, longer than the 181 that calm the gates below, so the next look
        // meets a gate at rest.
        steps(200);
    }
    p->sprite_index = sprPWalkM16;
    p->x = 116;
    p->y = 108;
    steps(1);
    p->x = 216;
    steps(1);
    // Both gates have been tripped and the value is 1, not 2. The alarm is shared, so it has to go
    // on until the later gate is calm as well.
    EXPECT_EQ(global.alarmsound, 1);
    p->x = 50;
    steps(181);
    EXPECT_EQ(global.alarmsound, 0) << "it stops once both gates have calmed";
}

// ---- the club's spotlights, the camera, the turning figure, the victim on the wall

class Staging : public PlayerWorld {};

TEST_F(Staging, ASpotTurnsBackWithinSixteenPixelsOfItsBoxAndOffWalls) {
    // Moving out through each edge of the box (100, 100)-(300, 200), 10 px inside it, or at a wall 5 px ahead.
    struct Case {
        const char* what;
        double x, y, dir;
        bool horizontal;  // which speed must turn round
        // Screen y grows downward: a spot leaving by the top, direction 90, has a negative
        // `vspeed` and must come out at +1.
        double sign;      // the sign it must take
    } cases[] = {{"left edge", 110, 150, 180, true, +1},  {"right edge", 290, 150, 0, true, -1},
                 {"top edge", 200, 110, 90, false, +1},   {"bottom edge", 200, 190, 270, false, -1},
                 {"wall ahead", 235, 150, 0, true, -1}};
    load("rmClub", "size 480 320\nat 0 0 objEffector\nat 250 120 objWallBrickV image_yscale=4\n");
    for (const Case& c : cases) {
        // Where it is created is the lamp; x and y, set afterwards, are the spot on the floor. The
        // lamp lies outside the box, so the spot must be moved in before the first step.
        auto* spot = w().create<objSpotlight>(200, 40);
        spot->xlimit1 = 100;
        spot->ylimit1 = 100;
        spot->xlimit2 = 300;
        spot->ylimit2 = 200;
        spot->x = c.x;
        spot->y = c.y;
        spot->motion_set(c.dir, 4);
        steps(1);
        const double v = c.horizontal ? double(spot->hspeed) : double(spot->vspeed);
        // Only the sign is compared, so a spot that merely stopped (0) fails just like one still
        // heading out.
        EXPECT_EQ(v > 0 ? 1 : v < 0 ? -1 : 0, c.sign) << c.what;
        spot->instance_destroy();
        steps(1);
    }
}

TEST_F(Staging, ASpotWandersInsideItsBoxAndItsBeamFollowsIt) {
    load("rmClub", "size 480 320\nat 0 0 objEffector\n");
    auto* spot = w().create<objSpotlight>(200, 40);
    spot->xlimit1 = 100;
    spot->ylimit1 = 100;
    spot->xlimit2 = 300;
    spot->ylimit2 = 200;
    spot->x = 200;
    spot->y = 150;
    bool stopped = false;
    for (int i = 0; i < 3000; ++i) {
        steps(1);
        // It can run on for the step it turns in and the one after a random swerve: two steps of 4 px.
        ASSERT_GE(spot->x, 100 + 16 - 8) << "frame " << i;
        ASSERT_LE(spot->x, 300 - 16 + 8) << "frame " << i;
        ASSERT_GE(spot->y, 100 + 16 - 8) << "frame " << i;
        ASSERT_LE(spot->y, 200 - 16 + 8) << "frame " << i;
        // Stays true once set. The rests come at random, so no particular frame can be expected to
        // show one.
        stopped = stopped || double(spot->speed) == 0;
    }
    EXPECT_TRUE(stopped) << "now and then the spot rests";
    // The beam, as the disco lighting reads it: from the lamp to where the spot was at the step's start.
    const double sx = spot->xprevious, sy = spot->yprevious;
    EXPECT_NEAR(spot->image_angle, point_direction(200, 40, sx, sy), 1e-9);
    // A spot 128 px from the lamp would give 1 + 128 / 256 = 1.5.
    EXPECT_NEAR(spot->image_xscale, 1 + point_distance(200, 40, sx, sy) / 256, 1e-9);
    EXPECT_EQ(spot->startx, 200);
    EXPECT_EQ(spot->starty, 40);
}

TEST_F(Staging, TheCameraPansEndToEndInThreeHundredFramesAndRestsOneHundredTwentyAtEachEnd) {
    load("rmLobby", "size 320 240\nat 100 100 objSurveillanceCamera\n");
    auto* cam = one<objSurveillanceCamera>();
    // Put at one end of its swing by hand, turning upward with no rest pending, so the loop times
    // one whole pan.
    cam->diradd = -30;
    cam->on = 1;
    cam->wait = 0;
    int pan = 0;
    while (cam->wait == 0 && pan < 400) {
        steps(1);
        ++pan;
    }
    // 0.2 has no exact binary form, so 300 additions may fall just short of 30 and need one more.
    // The angle is then held at exactly 30, which the loop below relies on.
    EXPECT_NEAR(pan, 300, 1) << "from -30 to 30 at 0.2 a frame";
    EXPECT_EQ(cam->diradd, 30);
    EXPECT_EQ(cam->on, 0) << "and it turns back";
    int rest = 0;
    while (cam->diradd == 30 && rest < 400) {
        steps(1);
        ++rest;
    }
    EXPECT_EQ(rest, 121) << "120 frames still, moving on the next";
    EXPECT_NEAR(cam->diradd, 29.8, 1e-9);
}

TEST_F(Staging, TheTurningFigureSwingsAgainstTheTurnOfThePointer) {
    // The figure at (100, 100) faced `from` with its pose at `pose`; the pointer moves to face `to`. A pose
    // above the rest pose 2 first eases down by a quarter frame.
    struct Case {
        // Swings up are reckoned from the rest pose: 14 degrees would give 2 + 7 = 9, below the
        // eased 12, so 12 stays. Angles are subtracted without wrapping, so 2 to 358 reads as 356
        // to the left, not 4 to the right, and the pose drops to 0.
        const char* what;
        // Turning from 90 to 70 gives 2 + 20 / 2 = 12; to 60 it would be 17, cut to 12.25 and
        // held. Swings down start from the current pose: 12 eases to 11.75, less 20 / 4 leaves
        // 6.75, while 2 - 5 stops at 0.
        double from, pose, to, wantPose, wantWait;
    } cases[] = {
        {"a small turn does nothing", 90, 2, 86, 2, 0},
        {"turning right swings up by half the turn", 90, 2, 70, 12, 0},
        {"...held at 12.25 for 30 frames", 90, 2, 60, 12.25, 30},
        {"turning left swings down by a quarter", 90, 12, 110, 11.75 - 5, 0},
        {"...held at 0 for 15 frames", 90, 2, 110, 0, 15},
        {"a swing up never lowers the pose", 90, 12.25, 76, 12, 0},
        {"crossing 0 counts as a large turn", 2, 2, 358, 0, 15},
    };
    load("rmSalon", "size 320 240\nat 100 100 objPlayerTurning\n");
    auto* fig = one<objPlayerTurning>();
    for (const Case& c : cases) {
        // One figure serves all rows, so the angle, pose and hold left by the row before are
        // overwritten.
        fig->lastangle = c.from;
        fig->image_index = c.pose;
        fig->wait = 0;
        // The pointer is put 50 px out in direction `to`, so the figure reads that very angle
        // back.
        w().input().mouseRoomX = 100 + lengthdir_x(50, c.to);
        w().input().mouseRoomY = 100 + lengthdir_y(50, c.to);
        steps(1);
        EXPECT_NEAR(fig->image_index, c.wantPose, 1e-9) << c.what;
        EXPECT_EQ(fig->wait, c.wantWait) << c.what;
        EXPECT_NEAR(fig->lastangle, c.to, 1e-9) << c.what;
    }
}

TEST_F(Staging, TheTurningFigureComesBackToRestAfterItsHold) {
    load("rmSalon", "size 320 240\nat 100 100 objPlayerTurning\n");
    auto* fig = one<objPlayerTurning>();
    auto framesToRest = [&](double pose, double wait) {
        fig->image_index = pose;
        fig->wait = wait;
        int n = 0;
        // Tested for exactly 2, so the figure has to land on the rest pose and not hover round it;
        // the cap ends the loop if it never does.
        while (fig->image_index != 2 && n < 200) {
            steps(1);
            ++n;
        }
        return n;
    };
    w().input().mouseRoomX = 150;  // a still pointer
    w().input().mouseRoomY = 100;
    // Lets the figure take in the pointer's new place first, or that turn would start a swing in
    // the middle of the count.
    steps(2);
    // 12.25 lies 10.25 above the rest pose, which is 41 steps of 0.25.
    EXPECT_EQ(framesToRest(12.25, 30), 30 + 41) << "held 30 frames, then down by 0.25";
    EXPECT_EQ(framesToRest(0, 15), 15 + 20) << "held 15 frames, up by 0.1 to 1.9, then 2";
}

TEST_F(Staging, TheVictimSceneIsAllThereOrNotAtAllChosenAnewEachTime) {
    const std::string layout = "size 320 240\n"
                               "tiles 1001 sprFloorLino 96 32 32 32\ntiles 1003 sprFloorLino 160 32 32 32\n"
                               "at 0 0 objEffector\nat 60 100 objETauntBat\nat 90 100 objETauntChain\n"
                               "at 120 100 objETauntPipe\nat 150 100 objETauntSmoke\nat 100 60 objVictimWall\n";
    int absent = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        load("rmStore2", layout);
        steps(1);
        const int thugs = count<objETauntBat>() + count<objETauntChain>() + count<objETauntPipe>() +
                          count<objETauntSmoke>();
        const int victims = count<objVictimWall>();
        ASSERT_TRUE((victims == 1 && thugs == 4) || (victims == 0 && thugs == 0))
            << "visit " << i << ": " << victims << " victim, " << thugs << " thugs";
        // One tile layer is hidden on every visit, while the other shows only with the victim, so
        // the scenery always agrees with the figures.
        EXPECT_FALSE(w().tile_layer_visible(kVictimTilesDepth)) << "visit " << i;
        EXPECT_EQ(w().tile_layer_visible(kVictimSceneTilesDepth), victims == 1) << "visit " << i;
        absent += victims == 0;
    }
    // 50 of 200 are expected with a usual spread of about 6, so 20 either way rarely fails by
    // chance.
    EXPECT_NEAR(absent, n / 4, 20) << "one time in four";
}

TEST_F(Staging, TheVictimStrugglesNowAndThenAndNotOnceDead) {
    objVictimWall* v = nullptr;
    for (int i = 0; i < 20 && !v; ++i) {  // until the one time in four is passed
        load("rmStore2", "size 320 240\nat 100 60 objVictimWall\n");
        v = one<objVictimWall>();
    }
    ASSERT_NE(v, nullptr);
    int plays = 0, stillFrames = 0;
    double lastSpeed = v->image_speed;
    for (int i = 0; i < 3000; ++i) {
        steps(1);
        // Counted only on the frame where the speed rises from 0, so a struggle of many frames
        // adds one.
        plays += v->image_speed > 0 && lastSpeed == 0;
        stillFrames += v->image_speed == 0;
        lastSpeed = v->image_speed;
    }
    // At the longest gap 3000 / 500 gives 6 starts, fewer once the struggles' own length is taken
    // off; 4 leaves room for that.
    EXPECT_GE(plays, 4) << "a struggle every 200 to 500 frames";
    EXPECT_GT(stillFrames, 1500) << "and still in between";
    v->sprite_index = sprVictimDead;
    v->image_speed = 0;
    // Longer than the longest gap of 500, so a living victim would have moved by now.
    steps(600);
    EXPECT_EQ(v->sprite_index, sprVictimDead);
    EXPECT_EQ(v->image_speed, 0) << "the dead victim stays still";
}

// ---- props

class Props : public PlayerWorld {};

TEST_F(Props, FurnitureBlocksWalkersWhileBulletsPassOverIt) {
    load("rmProps", "size 320 240\nat 100 100 objSquareTable\nat 200 100 objPlant\nat 20 20 objPlayerMouse\n");
    auto* walker = one<objPlayerMouse>();
    EXPECT_TRUE(one<objFurniture>()->solid);
    EXPECT_FALSE(walker->place_free(100, 100)) << "a walker meets the table";
    EXPECT_TRUE(walker->place_free(200, 100)) << "a plant blocks nothing";
    auto* b = w().create<objBullet>(60, 100);
    b->motion_set(0, 8);
    // Kept because the bullet might be destroyed on the way; its id can still be asked about when
    // `b` no longer points at anything.
    const Id bullet = b->id;
    steps(8);
    ASSERT_TRUE(w().exists(bullet)) << "a bullet flies over the table";
    // Eight steps of 8 px take it from 60 to 124, past the table at 100.
    EXPECT_GT(w().find(bullet)->x, 120);
}

TEST_F(Props, AnAquariumBreaksAtABulletButNotAtAPunch) {
    load("rmProps", "size 320 240\nat 160 120 objAquarium\nat 140 120 objPlayerMouse\n");
    steps(2);
    one<objPlayerMouse>()->sprite_index = sprPAttackPunch;
    steps(5);
    EXPECT_EQ(count<objAquarium>(), 1) << "a punch does not break it";
    // A bullet at rest right on the glass, so the two meet without any flight to time.
    w().create<objBullet>(160, 120)->motion_set(0, 0);
    steps(1);
    EXPECT_EQ(count<objAquarium>(), 0);
    // The water is a kind of objAquariumBreak too, so 2 here and 1 below mean a single wreck.
    EXPECT_EQ(count<objAquariumBreak>(), 2) << "the wreck and its water";
    EXPECT_EQ(count<objAquariumWater>(), 1);
    EXPECT_GE(count<objShard>(), 16);
    EXPECT_GT(global.shake, 1) << "a small shake";
}

TEST_F(Props, ABannerSettlesBackToStraightFromEitherSide) {
    load("rmProps", "size 320 240\nat 160 120 objBannerV\n");
    auto* banner = one<objBannerV>();
    // Both starts lie 3 frames from the straight pose, 20 steps at 0.15. With 25 steps the exact
    // match also shows that the banner stops there and does not swing past.
    for (double start : {0.0, 6.0}) {
        banner->image_index = start;
        steps(25);
        EXPECT_EQ(banner->image_index, 3) << "from " << start;
    }
    banner->image_index = 0;
    steps(1);
    EXPECT_NEAR(banner->image_index, 0.15, 1e-9) << "at 0.15 a step";
}

TEST_F(Props, ARoomsFrameWinsOverTheRandomOne) {
    // A frame written in the layout has to outlast the random one, or a table placed with a chosen
    // look would change from visit to visit.
    load("rmProps", "size 320 240\nat 100 100 objBarTable image_index=5\nat 150 100 objBossCar1 image_index=7\n");
    EXPECT_EQ(w().first<objFurniture>()->image_index, 5);
    EXPECT_EQ(w().first<objProp>()->image_speed, 0) << "and it holds its frame";
    // The car is furniture as well and was placed second, so it is number 1 counting from 0.
    auto* car = w().nth(obj<objFurniture>(), 1);
    EXPECT_EQ(car->image_index, 7);
}

TEST_F(Props, TrashBagsOpenOneTimeInThreeAndOnlyOpenOnesMove) {
    load("rmBags", "size 640 480\n");
    int open = 0, n = 300;
    for (int i = 0; i < n; ++i) {
        // The kind is looked up by name, so `create` gives back a plain Instance; the fields read
        // here belong to that.
        Instance* bag = w().create(findType("objTrashbag")->handle(), 10, 10);
        const bool isOpen = bag->sprite_index == sprOpenTrashbag;
        open += isOpen;
        EXPECT_EQ(bag->image_speed, isOpen ? 0.25 : 0);
    }
    // 100 of 300 are expected with a usual spread of about 8, so 25 is three times that.
    EXPECT_NEAR(open, n / 3, 25);
}

TEST_F(Props, ADroppedTrayStopsFifteenFramesOnAndSpills) {
    load("rmProps", "size 320 240\n");
    auto* tray = w().create<objFoodTray>(100, 100);
    tray->motion_set(0, 2);
    // Friction alone would need 2 / 0.1 = 20 steps to stop the tray, and leaves 0.6 after 14. A
    // stop on the fifteenth is therefore the tray's own doing.
    tray->friction = 0.1;
    steps(14);
    EXPECT_GT(double(tray->speed), 0);
    steps(1);
    EXPECT_EQ(double(tray->speed), 0);
    EXPECT_EQ(tray->on, 1);
    steps(40);
    // The spill is over well within the 40 steps, so this also shows that it holds its last frame
    // and does not loop.
    EXPECT_EQ(tray->image_index, 7) << "the food spills to its last frame";
    auto* bottle = w().create<objWineBottle>(100, 100);
    steps(40);
    EXPECT_EQ(bottle->image_index, 3);
}

TEST_F(Props, BakedPropsGoIntoTheFloorOrVanishWithBakingOff) {
    for (double baking : {1.0, 0.0}) {
        make();
        // Set after `make()` and before the load, so it is in force when the props come to life.
        // Neither setting may leave an instance behind.
        global.surfaces = baking;
        load("rmProps", "size 320 240\nat 0 0 objSurfacer\nat 100 100 objShirts\nat 140 100 objJackets\n");
        steps(2);
        EXPECT_EQ(count<objProp>(), 0) << "baking " << baking;
    }
}

TEST_F(Props, TheTapeTearsOnlyWhenCrossedInTheMiddle) {
    load("rmProps", "size 320 240\nat 0 0 objEffector\nat 100 100 objPoliceTape\nat 103 101 objPlayerMouse\n");
    steps(2);
    EXPECT_EQ(count<objPoliceTape>(), 1) << "its end does nothing";
    // 16 px along the tape counts as the middle, where 3 px did not.
    one<objPlayerMouse>()->x = 116;
    steps(1);
    EXPECT_EQ(count<objPoliceTape>(), 0);
    EXPECT_EQ(count<objPlayerMouse>(), 0) << "the scripted tearing takes the player's place";
    EXPECT_EQ(count<objPlayerRipTape>(), 1);
}

TEST_F(Props, ADanceFloorRunsColourWavesAcrossItsTilesAndTiltsTheView) {
    load("rmClubFloor", "size 320 240\nat 0 0 objEffector\nat 0 64 objDanceFloor\nat 32 64 objDanceFloor\n"
                        "at 64 64 objDanceFloor\nat 96 64 objDanceFloor\n");
    EXPECT_EQ(w().views()[0].angle, 5);
    std::vector<objProp*> tiles;
    // The tiles are found by the kind's name, and the cast holds only as long as that kind is
    // built as an objProp.
    for (int i = 0; i < 4; ++i) tiles.push_back(static_cast<objProp*>(w().nth(findType("objDanceFloor")->handle(), i)));
    steps(1);
    std::vector<int> before;
    for (objProp* t : tiles) before.push_back(t->image_blend);
    for (int i = 1; i < 4; ++i) EXPECT_NE(before[i], before[i - 1]) << "neighbours differ: a wave, not a flash";
    std::vector<std::vector<double>> lights(4);
    for (int f = 0; f < 16; ++f) {
        steps(1);
        for (int i = 0; i < 4; ++i) {
            lights[i].push_back(tiles[i]->index);
            // The floor's own colours are cyan, magenta and white: blue stays high whatever the phase.
            EXPECT_GE(tiles[i]->image_blend >> 16 & 0xFF, 220) << "tile " << i << " frame " << f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(tiles[i]->image_blend, before[i]) << "tile " << i << " changes colour";
        std::set<double> seen(lights[i].begin(), lights[i].end());
        // The set drops repeats, so 16 frames leave the eight values 0, 0.5 and so on up to 3.5.
        EXPECT_EQ(seen.size(), 8u) << "the light layer runs 0 to 3.5 and round again";
        EXPECT_EQ(*seen.rbegin(), 3.5);
    }
}

TEST_F(Props, GlowsMoveOnEachDrawnFrameAndTheirHuesComeRound) {
    // From `h` and `index` at the start, after ten drawn frames.
    struct Case {
        const char* kind;
        // An index of 2 after ten frames is 0.2 a frame. The hues that wrap fit 255 being taken
        // off: 252 comes to 257 and so 2, and 254 to 256.5 and so 1.5.
        double h, wantH, wantIndex;
    } cases[] = {
        {"objJukebox", 250, 260, 2},      // its hue counter runs on unwrapped; the colour wheel takes it round
        {"objNeonSign", 0, 0, 2},
        {"objHaskelCloset", 252, 2, 0},   // wraps past 255
        {"objArcadeLight1", 254, 1.5, 0},
        {"objBarRegister", 0, 0, 2},
    };
    load("rmBar", "size 320 240\n");
    for (const Case& c : cases) {
        const TypeInfo* type = findType(c.kind);
        // An unknown name gives nullptr, so the test stops before reading through it.
        ASSERT_NE(type, nullptr) << c.kind;
        auto* p = static_cast<objProp*>(w().create(type->handle(), 100, 100));
        // Set by hand, so the row's result does not hang on the value the kind starts with.
        p->h = c.h;
        p->index = 0;
        steps(10);
        EXPECT_NEAR(p->h, c.wantH, 1e-9) << c.kind;
        EXPECT_NEAR(p->index, c.wantIndex, 1e-9) << c.kind;
        p->instance_destroy();
    }
}

}  // namespace
