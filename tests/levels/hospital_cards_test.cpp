// The hospital chapter's title card and its way home. Both are entered directly: the card's only way in is
// the last dream's fade and the transition's the hospital's last room, and neither reads anything of the
// road before it but `global.sequence`, which the chapter's key room sets.
#include "core/globals.hpp"
#include "core/music.hpp"
#include "levels/chapter_chain.hpp"
#include "levels/hospital_transition.hpp"
#include "levels/title_cards.hpp"
#include "progression/progress_files.hpp"
#include "tests/player/player_world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

class HospitalCards : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        global.localiz = interfaceTable("en").texts;
    }
    int until(RoomId r, int limit) {
        for (int f = 1; f <= limit; ++f) {
            steps(1);
            if (w().room() == r) return f;
        }
        return -1;
    }
};

TEST_F(HospitalCards, TheTitleCardLeadsIntoTheHospitalAndOpensNothing) {
    global.sequence = rmSequence12bDownstairs;
    global.level = rmOfficeEntrance;
    const auto before = global.levels;
    w().start(rmHospitalTitle);
    ASSERT_NE(one<objHospitalTitle>(), nullptr);
    EXPECT_EQ(global.level, rmHospitalCutscene);
    EXPECT_EQ(global.levels, before) << "no chapter opens";
    EXPECT_FALSE(save().exists("saves.dat"));
    ASSERT_EQ(one<objHospitalTitle>()->hint.size(), 11u);
    EXPECT_EQ(one<objHospitalTitle>()->hint[0], global.localiz[24]);
    EXPECT_GT(until(rmHospitalCutscene, 500), 300);
}

// Entered from the chapter's road (key rmSequence12bDownstairs): the chapter after the hospital opens, the
// hospital gets the top grade whatever it held, both are saved, and about 893 frames later the next
// chapter's car room is entered, whatever the player does.
TEST_F(HospitalCards, TheWayHomeGradesTheHospitalOpensTheNextChapterAndSaves) {
    global.sequence = rmSequence12bDownstairs;
    global.grade[12] = 4;
    w().start(rmHospitalTransition);
    ASSERT_NE(one<objHospitalTransition>(), nullptr);
    EXPECT_EQ(global.levels[13], 1);
    EXPECT_EQ(global.grade[12], 15);
    EXPECT_EQ(sxeasy_current(), "MarrowIntro.mp3");
    ASSERT_TRUE(save().exists("saves.dat"));
    global.levels[13] = 0;
    global.grade[12] = 0;
    scrLoadUnlocked();
    EXPECT_EQ(global.levels[13], 1) << "saves.dat keeps the next chapter open";
    EXPECT_EQ(global.grade[12], 15) << "and the hospital's grade";
    const int frames = until(rmSequence13Downstairs, 1000);
    EXPECT_GE(frames, 885);
    EXPECT_LE(frames, 900);
}

}  // namespace
