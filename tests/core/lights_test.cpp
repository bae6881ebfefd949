/*
 * Steps small rooms holding light and background objects and checks the state they leave: a
 * strength, a radius, a colour amount, a mask surface. A test lays out its room as text, fetches
 * an object by type or id, sets fields or globals, and reads them back after a counted number of
 * steps. Some results pass through global (strobe, bonustime, surf1), so the tests watch those as
 * well as the objects.
 */
#include <vector>

#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "levels/props.hpp"
#include "levels/scenery.hpp"
#include "player/player.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Lights : public test::TestWorld {
protected:
    void room(const std::string& layout) { load("rmLightsTest", "size 320 240\n" + layout); }
};

TEST_F(Lights, StrengthEasesToItsTargetByAStepOfAFrameWithoutOvershoot) {
    room("at 10 10 objLight\n");
    auto* light = one<objLight>();
    // The rows run in order on one light, each starting from the strength the row before left, so
    // they can't be reordered without new counts. From 1 to 0.8 in 4 steps is 0.05 a step, and 0.8
    // to 0 in 16 is the same rate.
    struct Case {
        double target;
        int steps;
    } cases[] = {{1, 20}, {0.8, 4}, {0, 16}, {0.8, 16}};
    for (const Case& c : cases) {
        light->targetstrength = c.target;
        int n = 0;
        // The comparison is exact, so the light has to land on the target itself and not just near
        // it. The bound of 100 ends the loop for a light that never lands, and the count below
        // then fails.
        while (light->strength != c.target && n < 100) {
            steps(1);
            ++n;
        }
        EXPECT_EQ(n, c.steps) << "to " << c.target;
        steps(5);
        EXPECT_EQ(light->strength, c.target) << "and it stays";
    }
}

TEST_F(Lights, AnElectricFlashShowsTenFramesAndIsGoneOnTheEleventh) {
    room("");
    const Id flash = w().create<objElectricLight>(50, 50)->id;
    std::vector<double> radii;
    for (int i = 0; i < 10; ++i) {
        // The radius is read before the step, so the first entry is the size at creation. The
        // flash is looked up by id each time because it destroys itself, and a kept pointer would
        // outlive it.
        radii.push_back(w().find<objElectricLight>(flash)->r);
        steps(1);
    }
    EXPECT_EQ(radii.front(), 20);
    EXPECT_TRUE(w().exists(flash)) << "drawn at 20 down to 2";
    steps(1);
    EXPECT_FALSE(w().exists(flash));
}

TEST_F(Lights, ScanlinesAreOneARoomAndCoverTheGuiAtTheRoomsSize) {
    load("rmScanRoom", "size 480 270\nat 0 0 objScanlines\nat 0 0 objScanlines\n");
    EXPECT_EQ(count<objScanlines>(), 1) << "a second one removes itself";
    steps(1);
    EXPECT_EQ(renderer().guiWidth(), 480);
    EXPECT_EQ(renderer().guiHeight(), 270);
}

TEST_F(Lights, TheDiscoBeamsAreSteadyThenStrobeThenRest) {
    room("at 100 100 objDiscoLights\n");
    auto strobeRun = [&](int frames) {
        int flips = 0;
        // Starting from the present value lets one call follow another without a gap: a change is
        // counted only against the frame just before it.
        double last = global.strobe;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            flips += global.strobe != last;
            last = global.strobe;
        }
        return flips;
    };
    EXPECT_EQ(strobeRun(199), 0) << "calm at first";
    EXPECT_GE(strobeRun(261), 258) << "a flip every frame for 260 frames";
    EXPECT_LE(strobeRun(58), 1) << "then calm for 60";
}

TEST_F(Lights, TheBonusFlashPulsesInQuartersAndTheCounterEnds) {
    room("at 0 0 objBackgroundColor\n");
    global.bonustime = 12;
    std::vector<double> red;
    for (int i = 0; i < 12; ++i) {
        steps(1);
        red.push_back(1 - one<objBackgroundColor>()->amount);
    }
    // Quarters are exact in binary, so the lists can be compared with ==. Steps 4 and 8 give 0,
    // but step 12, which brings the counter to 0, gives 1: the amount ends at 0.
    const std::vector<double> expected = {0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75, 1};
    EXPECT_EQ(red, expected);
    EXPECT_EQ(global.bonustime, 0);
    EXPECT_EQ(bonusFlash(0, true).top, c_yellow) << "after a combo the flash is yellow";
    EXPECT_EQ(bonusFlash(0, true).bottom, c_orange);
    EXPECT_EQ(bonusFlash(0, false).top, c_red);
}

TEST_F(Lights, TheLightBackgroundLeavesTheBonusTimeAlone) {
    room("at 0 0 objBackgroundColorClear\n");
    global.bonustime = 12;
    steps(5);
    EXPECT_EQ(global.bonustime, 12);
}

TEST_F(Lights, MotesWrapRoundTheScreenBox) {
    room("at 0 0 objLightingEngine\n");
    auto* layer = one<objLightingEngine>();
    // With speed and diradd at zero only the wrap moves the motes, so one step gives exact places.
    // Mote 0 tests the x axis and mote 1 the y axis.
    layer->myspeed[0] = layer->myspeed[1] = 0;
    layer->diradd[0] = layer->diradd[1] = 0;
    layer->motex[0] = -17;
    layer->motey[0] = 100;
    layer->motex[1] = 100;
    layer->motey[1] = 273;
    steps(1);
    EXPECT_EQ(layer->motex[0], 415);
    EXPECT_EQ(layer->motey[1], -15);
}

TEST_F(Lights, TheDarkLayersMakeTheirMasksAndMakeThemAgainWhenLost) {
    struct Case {
        const char* kind;
        int w, h;
    } cases[] = {{"objLightingEngine", 500, 272}, {"objTutorialLight", 500, 288}, {"objSequence12Light", 500, 288}};
    for (const Case& c : cases) {
        make();
        room(std::string("at 0 0 ") + c.kind + "\n");
        EXPECT_EQ(surface_get_width(global.surf1), c.w) << c.kind;
        EXPECT_EQ(surface_get_height(global.surf1), c.h) << c.kind;
        surface_free(global.surf1);
        steps(1);
        EXPECT_TRUE(surface_exists(global.surf1)) << c.kind << " makes it again in its step";
        EXPECT_EQ(count<objFlies>(), std::string(c.kind) == "objTutorialLight" ? 1 : 0) << "the tutorial's brings flies";
    }
}

TEST_F(Lights, TheDreamTalksOpenOnceThePlayerIsUpAndThenTheRoomLeaves) {
    w().defineRoom("rmDream1", "size 320 240\nat 0 0 objEffector\nat 0 0 objLightingEngine talks=1\nat 160 200 objPlayerMouse\n");
    w().start(rmDream1);
    steps(3);
    auto* layer = one<objLightingEngine>();
    EXPECT_EQ(layer->talk, 0) << "nothing while the player stands below the line";
    one<objPlayer>()->y = 140;
    steps(1);
    EXPECT_EQ(layer->talk, 1) << "the first talk opens on the step the player is up";
    EXPECT_EQ(one<objPlayer>()->active, 0);
    // Removing the conversation stands in for the player finishing the talk; the layer may then
    // send the room on.
    for (auto* c : w().all<objPhoneConversation>()) c->instance_destroy();
    steps(25);
    auto* controller = one<objEffector>();
    EXPECT_EQ(controller->nextroom, rmSequence1);
    EXPECT_EQ(controller->song, "Umbrast.mp3");
    EXPECT_EQ(controller->fade, 1);
}

}  // namespace
