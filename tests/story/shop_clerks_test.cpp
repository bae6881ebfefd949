// The shop clerks: each talks only from its own side of the counter, and what it hands over can be taken
// only once the talk is over, from in front.
#include <string>

#include "bosses/cleaver_boss.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/input.hpp"
#include "story/shop_clerks.hpp"
#include "story/story.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using vm::test::TestWorld;

class Shop : public TestWorld {
protected:
    objPlayerMouseHouse* player() { return one<objPlayerMouseHouse>(); }
    void standAt(double x, double y, double dir) {
        objPlayerMouseHouse* p = player();
        p->x = p->xprevious = x;
        p->y = p->yprevious = y;
        p->dir = dir;
    }
    void press() {
        w().input().setPadAxis(0, PadAxis::TriggerRight, 1);
        steps(1);
        w().input().setPadAxis(0, PadAxis::TriggerRight, 0);
        steps(1);
    }
    void closeTalk() {
        if (auto* box = one<objPhoneConversation>()) box->close();
        steps(1);
    }
    // The shop from the car's arrival on the pad path, faded in.
    void enter(RoomId shop) {
        global.xbox = 1;
        w().start(shop);
        steps(40);
    }
};

// Where a player stands relative to a clerk: 32 px to one side, facing the clerk.
struct Spot {
    const char* name;
    double dx, dy, dir;
};
constexpr Spot kBelow{"below", 0, 32, 90}, kAbove{"above", 0, -32, 270}, kRight{"right", 32, 0, 180},
    kLeft{"left", -32, 0, 0};

TEST_F(Shop, EachClerkTalksOnlyFromItsOwnSide) {
    struct Case {
        RoomId room;
        ObjectType clerk;
        Spot side;
    };
    const Case cases[] = {
        {rmBar1, obj<objUlvarBar>(), kBelow},
        {rmPizzeria1, obj<objUlvarPizza>(), kBelow},
        {rmStore1, obj<objUlvarStore>(), kAbove},
        {rmVideoStore1, obj<objUlvarVHS>(), kRight},
    };
    for (const Case& c : cases) {
        for (const Spot& s : {kBelow, kAbove, kRight, kLeft}) {
            make();
            enter(c.room);
            auto* clerk = static_cast<ShopClerk*>(instance_find(c.clerk, 0));
            ASSERT_TRUE(clerk) << assets().name(c.room);
            standAt(clerk->x + s.dx, clerk->y + s.dy, s.dir);
            press();
            const bool talks = s.name == c.side.name;
            EXPECT_EQ(clerk->talked, talks ? 1 : 0) << assets().name(c.room) << " from " << s.name;
            EXPECT_EQ(count<objPhoneConversation>(), talks ? 1 : 0) << assets().name(c.room) << " from " << s.name;
            if (talks) {
                EXPECT_EQ(player()->active, 0);
                closeTalk();
                EXPECT_EQ(player()->active, 1) << "let go once the talk is over";
                press();
                EXPECT_EQ(count<objPhoneConversation>(), 0) << "a clerk talks once";
            }
        }
    }
}

TEST_F(Shop, TheStoresGoodsStayDarkUntilTheTalkEndsThenGoTogether) {
    enter(rmStore1);
    auto* clerk = one<objUlvarStore>();
    auto* chips = one<objChipsBag>();
    auto* six = one<objSixpack>();
    ASSERT_TRUE(clerk && chips && six);
    // Reaching for the chips before the talk does nothing.
    standAt(chips->x, chips->y - 16, 270);
    press();
    EXPECT_EQ(count<objChipsBag>(), 1);
    standAt(clerk->x, clerk->y - 32, 270);
    press();
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    steps(5);
    EXPECT_EQ(chips->on, 0) << "still talking";
    closeTalk();
    EXPECT_EQ(chips->on, 1);
    EXPECT_EQ(six->on, 1);
    // From behind nothing; from in front, once.
    standAt(chips->x, chips->y - 16, 90);
    press();
    EXPECT_EQ(count<objChipsBag>(), 1) << "facing away";
    standAt(chips->x, chips->y - 16, 270);
    press();
    EXPECT_EQ(count<objChipsBag>(), 0);
    EXPECT_EQ(count<objSixpack>(), 1);
}

// The goods that glint with their arrows once the store clerk has talked are the ones his talk offers.
TEST_F(Shop, TheFirstStoreClerksTalkNamesTheGoodsItLights) {
    enter(rmStore1);
    auto* clerk = one<objUlvarStore>();
    ASSERT_TRUE(clerk);
    standAt(clerk->x, clerk->y - 32, 270);
    press();
    auto* box = one<objPhoneConversation>();
    ASSERT_TRUE(box);
    std::string said;
    for (std::size_t i = 0; i < box->line1.size(); ++i) said += box->line1[i] + " " + box->line2[i] + " ";
    const struct {
        vm::ObjectType item;
        const char* word;
    } goods[] = {{obj<objSixpack>(), "BEER"}, {obj<objChipsBag>(), "CHIPS"}};
    for (const auto& g : goods) {
        ASSERT_EQ(w().count(g.item), 1);
        EXPECT_NE(said.find(g.word), std::string::npos) << g.word << " lit but not offered: " << said;
    }
}

TEST_F(Shop, TheBartenderPoursTheDrinkWhichSlidesDownTheCounterAndGlintsOnlyAtRest) {
    enter(rmBar1);
    auto* clerk = one<objUlvarBar>();
    standAt(clerk->x, clerk->y + 32, 90);
    press();
    closeTalk();
    EXPECT_EQ(clerk->served, 1);
    EXPECT_EQ(clerk->sprite_index, sprUlvarServe);
    int poured = 0;
    while (count<objDrink>() == 0 && poured < 300) {
        steps(1);
        ++poured;
    }
    EXPECT_NEAR(poured, 210, 2) << "frame 21 of the pour at 0.1 a step";
    ASSERT_EQ(count<objDrink>(), 1);
    EXPECT_EQ(clerk->served, 2);
    auto* drink = one<objDrink>();
    EXPECT_EQ(drink->x, clerk->x - 10);
    EXPECT_EQ(drink->on, 0) << "still sliding";
    const double y0 = drink->y;
    steps(16);
    EXPECT_EQ(drink->on, 1);
    EXPECT_GT(drink->y - y0, 8) << "slid down the counter toward the player";
    steps(30);
    EXPECT_EQ(clerk->sprite_index, sprUlvarBar) << "back to idle after the pour";
    EXPECT_EQ(count<objDrink>(), 1) << "poured once";
    standAt(drink->x, drink->y + 16, 90);
    press();
    EXPECT_EQ(count<objDrink>(), 0);
}

TEST_F(Shop, ThePizzaAndTheTapeComeOnWithTheirClerksTalk) {
    struct Case {
        RoomId room;
        ObjectType clerk, item;
        Spot side;
    };
    const Case cases[] = {
        {rmPizzeria1, obj<objUlvarPizza>(), obj<objPizzaTake>(), kBelow},
        {rmVideoStore1, obj<objUlvarVHS>(), obj<objVHSTake>(), kRight},
    };
    for (const Case& c : cases) {
        make();
        enter(c.room);
        Instance* clerk = instance_find(c.clerk, 0);
        auto* item = static_cast<TakeAway*>(instance_find(c.item, 0));
        ASSERT_TRUE(clerk && item) << assets().name(c.room);
        EXPECT_EQ(item->on, 0);
        standAt(clerk->x + c.side.dx, clerk->y + c.side.dy, c.side.dir);
        press();
        closeTalk();
        EXPECT_EQ(item->on, 1) << assets().name(c.room);
    }
}

// The last store visit, as the room lays it out: the clerk's first talk wakes the body on the floor, which
// speaks, then the clerk again; all that while the man is held. Then the body is gone in a burst of static,
// the one waiting outside is seen, the man walks again, and one more talk can be had.
TEST_F(Shop, TheLastStoreVisitPlaysItsSceneThroughAndLetsThePlayerGo) {
    enter(rmStore3);
    auto* clerk = one<objUlvarStoreSpecial>();
    auto* body = one<objBoss2Corpse>();
    auto* visitor = one<objAssassinWait>();
    ASSERT_TRUE(clerk && body && visitor) << "the store holds the clerk, the body and the one who waits";
    EXPECT_FALSE(visitor->visible);
    standAt(clerk->x, clerk->y - 32, 270);
    press();
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(clerk->talked, 1);
    closeTalk();
    EXPECT_EQ(body->state, 1) << "the body stirs and speaks";
    EXPECT_EQ(clerk->talked, 2);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(player()->active, 0);
    press();
    EXPECT_EQ(clerk->talked, 2) << "a press while the body talks does nothing";
    closeTalk();
    EXPECT_EQ(clerk->talked, 3);
    EXPECT_EQ(body->state, 2);
    ASSERT_EQ(count<objPhoneConversation>(), 1);
    EXPECT_EQ(player()->active, 0) << "held through the clerk's second talk";
    closeTalk();
    steps(1);
    EXPECT_EQ(count<objBoss2Corpse>(), 0);
    EXPECT_TRUE(visitor->visible);
    EXPECT_GT(one<objEffector>()->brus, 0) << "the static as the body goes";
    EXPECT_EQ(player()->active, 1) << "let go";
    steps(20);
    press();
    EXPECT_EQ(clerk->talked, 4) << "the last talk";
    EXPECT_EQ(count<objPhoneConversation>(), 1);
    closeTalk();
    steps(1);
    EXPECT_EQ(player()->active, 1);
}

}  // namespace
