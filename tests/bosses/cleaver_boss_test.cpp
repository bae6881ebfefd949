#include <string>
#include <vector>

#include "bosses/cleaver_boss.hpp"
#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/game_state.hpp"
#include "core/globals.hpp"
#include "engine/input.hpp"
#include "levels/doors.hpp"
#include "levels/mission.hpp"
#include "levels/walls.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

// His den: heavy walls all round, its one door at the top (x 224 to 256), he at his computer near the
// bottom, the player on the landing above the door.
const char* kDen = R"(size 480 480
persistent 1
legend # objWallHeavyH merge
legend H objWallHeavyV
map
##############################
H............................H
H............................H
H............................H
H............................H
H............................H
##############..##############
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
H............................H
##############################
end
at 0 0 objEffector
at 240 48 objPlayerMouse
at 224 104 objDoorH
at 240 400 objBoss2
)";

class CleaverBoss : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
        load("rmPhoneHomUpstairs", kDen);
    }
    objBoss2* boss() { return one<objBoss2>(); }
    objPlayer* player() { return one<objPlayer>(); }
    objDoorH* door() { return one<objDoorH>(); }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // The player steps into the doorway: he is seen, walked in and talked to.
    void toTalk() {
        player()->x = 240;
        player()->y = 120;
        for (int i = 0; i < 200 && boss() && boss()->state < 2; ++i) steps(1);
        ASSERT_TRUE(boss());
        ASSERT_EQ(boss()->state, 2);
    }
    void toFight() {
        toTalk();
        closeTalk();
        ASSERT_EQ(boss()->state, 3);
    }
    // A cleaver stuck at (x, y) pointing `angle` into a wall, and the boss prying it out.
    objBoss2Pry* prying(double x, double y, double angle) {
        objBoss2* b = boss();
        auto* pry = w().create<objBoss2Pry>(x, y);
        pry->image_angle = angle;
        pry->energie = b->energie;
        b->handOn();
        return pry;
    }
    // The player swings the club at `target` from 12 px away.
    void clubAt(const Instance& target) {
        objPlayer* p = player();
        p->x = target.x - 12;
        p->y = target.y;
        p->dir = 0;
        p->sprite_index = sprPAttackClub;
        p->image_index = 0;
    }
    objCleaver* throwCleaver(double x, double y, double dir) {
        auto* c = w().create<objCleaver>(x, y);
        c->direction = dir;
        c->speed = 10;
        return c;
    }
};

TEST_F(CleaverBoss, AShutDoorHidesThePlayerAndTheDoorwayShowsHimAndHeIsWalkedInForTheTalk) {
    steps(30);
    EXPECT_EQ(boss()->state, 0);
    EXPECT_EQ(boss()->sprite_index, sprBoss2Computer);
    EXPECT_EQ(count<objPlayerMouse>(), 1);

    player()->sprite_index = sprPWalkM16;
    player()->ammo = 30;
    player()->x = 240;
    player()->y = 120;
    steps(1);
    ASSERT_EQ(boss()->state, 1);
    EXPECT_EQ(boss()->y, 396);  // he rises from his chair
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(count<objPhoneConversation>(), 0);
    for (int i = 0; i < 200 && boss()->state == 1; ++i) steps(1);
    ASSERT_EQ(boss()->state, 2);
    EXPECT_GE(player()->y, 320);
    EXPECT_EQ(player()->x, 240);
    EXPECT_EQ(count<objPhoneConversation>(), 1);

    door()->solid = false;
    door()->image_angle = 60;
    closeTalk();
    ASSERT_EQ(boss()->state, 3);
    steps(1);
    auto* p = one<objPlayerMouse>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sprite_index, sprPWalkM16);
    EXPECT_EQ(p->ammo, 0);  // the gun comes back empty
    EXPECT_TRUE(door()->solid);
    EXPECT_EQ(door()->image_angle, 0);
}

TEST_F(CleaverBoss, HisCycleCutsTwiceAndEndsInTheThrow) {
    toFight();
    std::vector<double> cuts;
    for (int i = 0; i < 700 && boss()->state == 3; ++i) {
        // Both held 80 px apart: out of reach of his blade, outside the range of the close cut.
        player()->x = 240;
        player()->y = 240;
        boss()->x = 320;
        boss()->y = 240;
        const bool was = boss()->attack == 1;
        steps(1);
        if (!player()) break;
        if (!was && boss()->attack == 1) cuts.push_back(boss()->wait);
    }
    ASSERT_TRUE(player());
    EXPECT_EQ(cuts, (std::vector<double>{500, 300}));
    EXPECT_EQ(boss()->state, 4);
    EXPECT_EQ(boss()->sprite_index, sprBoss2Throw);
    for (int i = 0; i < 20 && !one<objCleaver>(); ++i) steps(1);
    EXPECT_EQ(count<objCleaver>(), 1);
}

TEST_F(CleaverBoss, ACleaverSticksInADoorAndInAWallWithRoomToPryButBouncesOffInACorner) {
    toFight();
    player()->x = 60;
    player()->y = 300;
    boss()->state = 4;
    boss()->wait = 0;
    struct Row {
        double x, y, dir;
        bool sticks;
        double angle;
    } rows[] = {
        {240, 160, 90, true, 90},    // up into the locked door
        {400, 300, 0, true, 0},      // into the right-hand wall, clear of the corners
        {400, 122, 0, false, 0},     // into the right-hand wall just under the top one: no room beside it
    };
    for (const Row& r : rows) {
        auto* c = throwCleaver(r.x, r.y, r.dir);
        for (int i = 0; i < 30 && c->alive() && double(c->speed) > 9; ++i) steps(1);
        ASSERT_TRUE(c->alive());
        EXPECT_EQ(c->bounced == 0, r.sticks) << r.x << " " << r.y;
        if (r.sticks) {
            EXPECT_EQ(c->speed, 0);
            EXPECT_EQ(c->image_angle, r.angle);
        }
        c->instance_destroy();
    }
}

TEST_F(CleaverBoss, ALyingCleaverStillKillsThePlayerWhoWalksOverIt) {
    toFight();
    auto* c = w().create<objCleaver>(100, 300);
    c->speed = 0;
    player()->x = 100;
    player()->y = 300;
    steps(1);
    EXPECT_EQ(count<objPlayer>(), 0);
    EXPECT_EQ(count<objPlayerDead>(), 1);
}

TEST_F(CleaverBoss, HeFetchesABouncedCleaverAndPriesAStuckOne) {
    toFight();
    player()->x = 60;
    player()->y = 300;
    boss()->x = 300;
    boss()->y = 300;
    boss()->state = 4;
    boss()->wait = 0;
    auto* c = w().create<objCleaver>(330, 300);
    c->bounced = 1;
    for (int i = 0; i < 40 && boss()->state == 4; ++i) steps(1);
    EXPECT_EQ(boss()->state, 3);
    EXPECT_EQ(boss()->wait, 700);
    EXPECT_EQ(count<objCleaver>(), 0);

    boss()->state = 4;
    boss()->wait = 0;
    c = w().create<objCleaver>(455, 300);
    c->image_angle = 0;
    for (int i = 0; i < 80 && boss(); ++i) steps(1);
    EXPECT_FALSE(boss());
    auto* pry = one<objBoss2Pry>();
    ASSERT_TRUE(pry);
    EXPECT_EQ(pry->energie, 2);
    EXPECT_EQ(count<objCleaver>(), 0);
}

// The first club blow knocks him down and he gets up; the second sends him crawling. Only the club counts.
TEST_F(CleaverBoss, TwoClubBlowsWhileHePriesBringHimDownForGood) {
    toFight();
    objBoss2Pry* pry = prying(440, 300, 0);
    player()->x = pry->x - 12;
    player()->y = pry->y;
    player()->sprite_index = sprPAttackBat;
    steps(1);
    ASSERT_TRUE(one<objBoss2Pry>()) << "only the golf club hurts him while he pries";

    clubAt(*pry);
    steps(1);
    auto* down = one<objBoss2GetUp>();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->energie, 1);
    player()->sprite_index = sprPWalkClub;
    int frames = 0;
    for (; frames < 200 && !boss(); ++frames) steps(1);
    ASSERT_TRUE(boss());
    EXPECT_GE(frames, 100 + 20);
    EXPECT_EQ(boss()->state, 3);
    EXPECT_EQ(boss()->energie, 1);
    EXPECT_EQ(boss()->wait, 700);

    pry = prying(440, 300, 0);
    clubAt(*pry);
    steps(1);
    EXPECT_FALSE(one<objBoss2Pry>());
    EXPECT_TRUE(one<objBoss2Crawl>());
    EXPECT_EQ(count<objMCHelmet>(), 2);  // the broken helmet and the dropped cleaver
}

TEST_F(CleaverBoss, APryLeftUnhitGivesANewBossWithANewCycle) {
    toFight();
    prying(440, 300, 0);
    for (int i = 0; i < 200 && !boss(); ++i) steps(1);
    ASSERT_TRUE(boss());
    EXPECT_EQ(boss()->state, 3);
    EXPECT_EQ(boss()->energie, 2);
    EXPECT_EQ(boss()->wait, 700);
}

TEST_F(CleaverBoss, TheCrawlingBossTalksAndOnlyAWalkUpWithTheClubFinishesHimAndEndsTheLevel) {
    toFight();
    auto* crawl = w().create<objBoss2Crawl>(240, 300);
    crawl->image_angle = 0;
    boss()->handOn();
    for (int i = 0; i < 200 && !one<objPhoneConversation>(); ++i) steps(1);
    ASSERT_TRUE(one<objPhoneConversation>());
    EXPECT_EQ(one<objPlayerMouseHouse>()->sprite_index, sprPWalkClub);
    closeTalk();
    ASSERT_TRUE(one<objPlayerMouse>());

    // Walking up does nothing before 130 frames, and swinging at him nothing at any time.
    auto beside = [&](SpriteId s) {
        objPlayer* p = player();
        p->x = crawl->x - 8;
        p->y = crawl->y;
        p->sprite_index = s;
        p->image_index = 0;
        steps(1);
    };
    // Counted rather than asked: a finished crawl is freed at the end of its step.
    crawl->wait = -50;
    beside(sprPWalkClub);
    ASSERT_EQ(count<objBoss2Crawl>(), 1);
    crawl->wait = -150;
    beside(sprPAttackClub);
    ASSERT_EQ(count<objBoss2Crawl>(), 1);
    // Once the swing is over, walking up finishes him.
    for (int i = 0; i < 40 && count<objBoss2Crawl>() == 1; ++i) beside(sprPWalkClub);
    EXPECT_EQ(count<objBoss2Crawl>(), 0);
    ASSERT_TRUE(one<objPClubBoss2>());
    EXPECT_EQ(count<objPlayerMouse>(), 0);
    for (int i = 0; i < 200 && !one<objPlayerMouse>(); ++i) steps(1);
    EXPECT_EQ(one<objPlayerMouse>()->sprite_index, sprPWalkClub);
    EXPECT_EQ(global.done, 1);
    EXPECT_FALSE(door()->solid);
    EXPECT_EQ(count<objGoToCar>(), 1);
}

// Shot or cut down as an ordinary enemy while he circles, he still ends the level.
TEST_F(CleaverBoss, KilledAsAnOrdinaryEnemyHeStillEndsTheFight) {
    toFight();
    steps(1);
    EXPECT_TRUE(door()->solid);
    boss()->instance_destroy();
    EXPECT_EQ(global.done, 1);
    EXPECT_FALSE(door()->solid);
    EXPECT_EQ(count<objGoToCar>(), 1);
}

TEST_F(CleaverBoss, HisCutKillsThePlayerHeStopsForGoodAndTheRestartBringsHimBackRisingFromHisComputer) {
    global.device_used_figers = {1, 1, 0, 0};
    player()->x = 240;
    player()->y = 120;
    steps(1);
    ASSERT_EQ(boss()->state, 1);
    steps(5);  // the snapshot's instance records are written four frames after it
    for (int i = 0; i < 200 && boss()->state < 2; ++i) steps(1);
    closeTalk();
    auto* fx = one<objEffector>();
    w().input().setKey(82, true);
    steps(1);
    w().input().setKey(82, false);
    EXPECT_EQ(fx->fade, 0);  // not while the player lives

    objPlayer* p = player();
    boss()->x = p->x + 20;
    boss()->y = p->y;
    boss()->attack = 0;
    for (int i = 0; i < 30 && player(); ++i) steps(1);
    ASSERT_EQ(count<objPlayer>(), 0);
    EXPECT_EQ(boss()->state, 1000);
    steps(30);
    EXPECT_EQ(boss()->state, 1000);

    w().input().setKey(82, true);
    steps(1);
    w().input().setKey(82, false);
    EXPECT_EQ(fx->fade, 1);
    for (int i = 0; i < 60 && !one<objPlayer>(); ++i) steps(1);
    ASSERT_TRUE(boss());
    EXPECT_EQ(boss()->state, 1);
    EXPECT_EQ(count<objPlayerMouseHouse>(), 1);
    EXPECT_EQ(global.device_used_figers, (std::vector<double>{0, 0, 0, 0}));
}

// The house as laid out: he sits clear of everything, and a player in his doorway is walked in onto free
// floor.
class CleaverBossHouse : public test::TestWorld {
protected:
    void SetUp() override {
        resetGameState();
        TestWorld::SetUp();
    }
};

TEST_F(CleaverBossHouse, APlayerInHisDoorwayIsWalkedInOntoFreeFloor) {
    w().start(rmPhoneHomUpstairs);
    w().create<objPlayerMouse>(432, 40);
    steps(2);
    objBoss2* b = one<objBoss2>();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->place_free(b->x, b->y));
    for (objDoorH* d : w().all<objDoorH>())
        if (d->y == 136) d->image_angle = 90;  // pushed open
    EXPECT_EQ(b->state, 0) << "the shut door hides the landing";
    objPlayer* p = one<objPlayer>();
    p->x = 432;
    p->y = 152;
    for (int i = 0; i < 200 && b->state < 2; ++i) steps(1);
    ASSERT_EQ(b->state, 2);
    objPlayer* held = one<objPlayer>();
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->place_free(held->x, held->y));
}

}  // namespace
