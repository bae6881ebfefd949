/*
 * Follows the van fight in the office lobby from the call to the way to the car. Two tests let the
 * trigger call the van, while the others that need one place it through parked() in the state they
 * want. The state goes from 0, driving in, through 1 and 3, its two rounds of men, to 6 with the
 * boss out. It moves on only when the men are gone, so the helpers put them in a walled pocket or
 * remove them. Times are counted in frames from the moment the van is parked, one door cycle being
 * 252.
 */
#include <string>
#include <utility>
#include <vector>

#include "bosses/van.hpp"
#include "combat/combat.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "enemies/kinds.hpp"
#include "levels/explosion.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// The office lobby, reduced to its walls, the trigger and the player; a wall at x 160 takes the molotovs
// meant for the player, and a shut pocket at the bottom right holds the men the tests keep alive.
const char* kLobby = R"(size 704 640
legend # objWallHeavyH merge
map
############################################
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#.........#................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#..........................................#
#....................................#####.#
#....................................#...#.#
#....................................#...#.#
#....................................#...#.#
#....................................#####.#
#..........................................#
############################################
end
tiles -99 sprOfficeCanopy 304 112 48 32
tiles -99 sprOfficeCanopy 352 112 48 32
tiles -99 sprOfficeSign 304 176 32 32
tiles -99 sprOfficeSign 32 32 32 32
at 0 0 objEffector
at 96 500 objPlayerMouse
at 352 160 objBoss3Spawn
)";

// Every test starts in the same lobby, with its trigger still waiting for the floors to be done.
class Van : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        load("rmOfficeEntrance", kLobby);
    }
    // The base type, so it finds the fighting player and the story one alike.
    objPlayer* player() { return one<objPlayer>(); }
    void playerAt(double y) {
        // Always left of the wall at x 160, so only the height differs between tests, and the
        // height is what the van goes by.
        player()->x = 96;
        player()->y = y;
    }
    // A van standing in the lobby in `state`, its door open, out of the player's way.
    objVan* parked(double state) {
        // The trigger goes first, or it could call a second van once done is set.
        for (objBoss3Spawn* s : w().all<objBoss3Spawn>()) s->instance_destroy();
        auto* v = w().create<objVan>(352, 300);
        // A new van is set to drive in, so its movement, angle and frame are cleared by hand
        // before it gets its state.
        v->vspeed = 0;
        v->speed = 0;
        v->image_angle = 0;
        v->image_index = 0;
        v->state = state;
        return v;
    }
    int men() { return count<objEnemy>(); }
    void clearMen() {
        for (objEnemy* e : w().all<objEnemy>()) e->instance_destroy();
    }
    // Steps with every man the van lets out put away in the shut pocket, where he neither sees nor burns.
    void stepsHidingMen(int n) {
        // Stepping one frame at a time moves each man in the very frame he appears. The point
        // 632,568 is the middle of the pocket, whose inside runs from 608 to 656 across and 544 to
        // 592 down.
        for (int i = 0; i < n; ++i) {
            steps(1);
            for (objEnemy* e : w().all<objEnemy>()) {
                e->x = 632;
                e->y = 568;
                e->speed = 0;
            }
        }
    }
    // Whole door cycles of 252 frames.
    void cycles(int n) { stepsHidingMen(252 * n); }
};

TEST_F(Van, CallsOnlyWhenTheFloorsAreDoneAndThePlayerIsUpstairs) {
    // Each of the first two parts meets one condition only: done set but the player at 300, then
    // the player at 200 but done clear. The van must come on the first frame that has both.
    global.done = 1;
    playerAt(300);
    steps(5);
    EXPECT_EQ(count<objVan>(), 0) << "the lower lobby does not call it";
    global.done = 0;
    playerAt(200);
    steps(5);
    EXPECT_EQ(count<objVan>(), 0) << "floors still to clear";
    global.done = 1;
    steps(1);
    ASSERT_EQ(count<objVan>(), 1);
    EXPECT_EQ(count<objBoss3Spawn>(), 0);
    EXPECT_EQ(global.done, 0) << "the level is unfinished again";
    ASSERT_NE(one<objEffector>(), nullptr);
    EXPECT_TRUE(one<objEffector>()->is<objEffectorHouse>());
    // The house effector has taken the old one's place and doesn't stand beside it.
    EXPECT_EQ(count<objEffector>(), 1);
}

TEST_F(Van, DrivesInSkidsAndOpensItsDoor) {
    global.done = 1;
    playerAt(200);
    // Well away from the van's column at x 352, so it doesn't run him over on the way in.
    player()->x = 60;
    steps(1);
    objVan* v = one<objVan>();
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 200 && v->state == 0; ++i) steps(1);
    EXPECT_EQ(v->state, 1);
    EXPECT_EQ(v->brake, 1);
    EXPECT_EQ(double(v->speed), 0);
    EXPECT_TRUE(v->solid);
    EXPECT_GT(double(v->image_angle), 330) << "it turns close to a quarter on the skid";
    EXPECT_EQ(count<objVanBottom>(), 1);
    // It takes down the three pieces of the front in its way and nothing else of that layer.
    std::vector<std::pair<double, double>> left;
    // All four placed pieces share layer -99, so the layer alone can't decide. The three at x 304
    // and 352 go, and the sign at 32,32 stays.
    for (const TileArea& t : w().tiles())
        if (t.depth == -99) left.emplace_back(t.x, t.y);
    EXPECT_EQ(left, (std::vector<std::pair<double, double>>{{32, 32}}));
}

TEST_F(Van, RunsOverOnlyTheFightingPlayer) {
    global.done = 1;
    playerAt(200);
    // Right in the van's path.
    player()->x = 352;
    steps(1);
    ASSERT_EQ(count<objVan>(), 1);
    steps(30);
    ASSERT_EQ(count<objPlayerMouse>(), 0);
    const objPlayerDead* body = one<objPlayerDead>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sprite_index, sprPBackCar);
    // A story player in its way is driven through.
    SetUp();
    // The van starts at y 300 and would cover 120 px in ten frames at 12, well past the story
    // player at 340.
    parked(0)->vspeed = 12;
    for (objPlayerMouse* p : w().all<objPlayerMouse>()) p->instance_destroy();
    w().create<objPlayerMouseHouse>(352, 340);
    steps(10);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(count<objPlayerDead>(), 0);
}

TEST_F(Van, ThePlayersHeightDecidesWhatTheVanDoesInItsFirstStage) {
    struct Row {
        double y;
        bool bullets, men;
    };
    // The rows sit on the limits: from 448 down the lobby it does nothing, from 447 to 385 it
    // shoots, and at 384 it lets men out instead.
    for (const Row& r : {Row{448, false, false}, Row{500, false, false}, Row{447, true, false},
                         Row{385, true, false}, Row{384, false, true}}) {
        SCOPED_TRACE(r.y);
        SetUp();
        parked(1);
        playerAt(r.y);
        steps(3);
        EXPECT_EQ(count<objEBullet>() > 0, r.bullets);
        EXPECT_EQ(men() > 0, r.men);
    }
}

TEST_F(Van, LetsOutTwoMenThenWaitsForThemAndThenThreeMore) {
    objVan* v = parked(1);
    playerAt(200);
    // The first man comes on the first frame and the second 61 frames later, on frame 62.
    stepsHidingMen(1);
    ASSERT_EQ(men(), 1);
    const auto* first = one<objEnemyPatrol>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sprite_index, sprEWalkShotgun);
    EXPECT_EQ(first->ammo, 6);
    stepsHidingMen(60);
    EXPECT_EQ(men(), 1) << "the next waits out its 60 frames";
    stepsHidingMen(1);
    EXPECT_EQ(men(), 2);
    EXPECT_EQ(count<objEnemyFat>(), 1);
    cycles(2);
    // enemies holds the men still to come: 3 after the first two, and 0 once the second stage has
    // let out its three.
    EXPECT_EQ(v->enemies, 3) << "the first stage lets out two only";
    EXPECT_EQ(v->state, 1) << "its men still stand";
    clearMen();
    // The long reload keeps him down for the rest of the test, so the stage is held by a man lying
    // and not by one who got up.
    w().create<objKnockedOut>(632, 568)->reload = 100000;
    cycles(1);
    EXPECT_EQ(v->state, 1) << "a man knocked down holds the stage";
    for (objKnockedOut* k : w().all<objKnockedOut>()) k->instance_destroy();
    cycles(1);
    ASSERT_EQ(v->state, 3);
    // At 61 frames apart three men come on frames 1, 62 and 123.
    stepsHidingMen(123);
    EXPECT_EQ(v->enemies, 0);
    EXPECT_EQ(count<objEnemyFat>(), 1);
    EXPECT_EQ(count<objEnemyPatrol>(), 2);
    cycles(1);
    EXPECT_EQ(v->state, 3) << "the last three still stand";
    clearMen();
    cycles(1);
    EXPECT_EQ(v->state, 6) << "the room clear, the boss is out";
    // The cycle is longer than the boss needs to reach his kneel, so either of his forms counts.
    EXPECT_EQ(count<objBoss3>() + count<objBoss3Kneel>(), 1);
}

TEST_F(Van, ThrowsOneMolotovEachDoorCycle) {
    objVan* v = parked(3);
    // With no men left to let out, only the molotovs are counted.
    v->enemies = 0;
    // A man lying in the pocket keeps the van at its doors.
    w().create<objKnockedOut>(632, 568)->reload = 100000;
    playerAt(200);
    // The throw falls between frames 173 and 174 of the cycle, and the next one 252 frames later.
    steps(172);
    EXPECT_EQ(count<objMolotov>() + count<objBottleExplosion>(), 0);
    steps(2);
    EXPECT_EQ(count<objMolotov>(), 1);
    steps(252);
    // The first bottle may have burst by now, so flying and burst ones are added.
    EXPECT_EQ(count<objMolotov>() + count<objBottleExplosion>(), 2);
    EXPECT_EQ(v->state, 3);
}

TEST_F(Van, TheBossComesOutOnlyOnceNobodyBurnsAnyMore) {
    objVan* v = parked(5);
    playerAt(200);
    // The burning man alone must hold the boss back; the weapon and the fire are there to be
    // cleared away when he comes.
    w().create<objBurningGuy>(600, 560);
    w().create<objWeapon>(500, 500);
    w().create<objBottleExplosion>(600, 100);
    steps(1);
    EXPECT_EQ(count<objBoss3>(), 0) << "a burning man still counts";
    for (objBurningGuy* b : w().all<objBurningGuy>()) b->instance_destroy();
    steps(1);
    EXPECT_EQ(v->state, 6);
    EXPECT_EQ(count<objBoss3>(), 1);
    EXPECT_EQ(count<objWeapon>(), 0);
    EXPECT_EQ(count<objBottleExplosion>(), 0);
    EXPECT_GE(count<objBombGround>(), 1);
    ASSERT_NE(one<objPlayerMouseHouse>(), nullptr);
    // The player is in his story form and inactive while the boss makes his entrance.
    EXPECT_EQ(one<objPlayerMouseHouse>()->active, 0);
    EXPECT_GT(one<objEffector>()->brus, 0) << "the static as he comes out";
}

TEST_F(Van, ABurnedManLeavesABurntCorpse) {
    auto* b = w().create<objBurningGuy>(600, 560);
    b->direction = 30;
    steps(201);
    ASSERT_EQ(count<objDeadBurning>(), 1);
    EXPECT_EQ(one<objDeadBurning>()->sprite_index, sprBurningGuyDead);
}

TEST_F(Van, NoStageClearWhileTheVanStands) {
    parked(6);
    playerAt(200);
    steps(5);
    // Other checkpoints are allowed, and so is none; only this text is ruled out, though no enemy
    // has been placed.
    for (objCheckpoint* c : w().all<objCheckpoint>()) EXPECT_NE(c->text, "STAGE CLEAR");
}

TEST_F(Van, TheEndOfTheBossBringsBackTheWayToTheCar) {
    parked(5);
    playerAt(200);
    // From state 5 it takes 82 frames until he kneels.
    steps(82);
    ASSERT_EQ(count<objBoss3Kneel>(), 1);
    // Closing the talk at once: he still kneels 25 frames before he can be touched.
    for (Instance* c : w().all(obj<objPhoneConversation>())) c->instance_destroy();
    objBoss3Kneel* k = one<objBoss3Kneel>();
    auto* h = one<objPlayerMouseHouse>();
    ASSERT_NE(h, nullptr);
    h->x = k->x;
    h->y = k->y;
    // The player stands on him from the start of the kneel, yet 20 frames are too few to set him
    // off.
    steps(20);
    EXPECT_EQ(count<objBoss3Dead>(), 0) << "not before his kneel is over";
    for (int i = 0; i < 20 && count<objBoss3Dead>() == 0; ++i) {
        // The story player may be exchanged when the death starts, so he is looked up in each
        // round before he is moved.
        if (auto* p = one<objPlayerMouseHouse>()) p->x = k->x, p->y = k->y;
        steps(1);
    }
    ASSERT_EQ(count<objBoss3Dead>(), 1);
    for (int i = 0; i < 600 && count<objGoToCar>() == 0; ++i) steps(1);
    EXPECT_EQ(one<objBoss3Dead>()->sprite_index, sprBoss3Burning);
    EXPECT_EQ(count<objGoToCar>(), 1);
    // The van's arrival set done to 0; his death makes the level finished again.
    EXPECT_EQ(global.done, 1);
    steps(5);
    EXPECT_EQ(count<objGoToCar>(), 1) << "made once";
    // The fighting player is back and shown, and the story one is gone, so the way to the car can
    // be walked.
    ASSERT_NE(one<objPlayerMouse>(), nullptr);
    EXPECT_TRUE(one<objPlayerMouse>()->visible);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 0);
}

}  // namespace
