/*
 * Checks how letter tokens and masks are shown, taken and remembered. Tests lay out a room with
 * level(), press the trigger through pickUp() and read the result from global.letter, global.masks
 * and the objLetterFound banner. Progress lives in two places: the globals change at the pick-up,
 * while "saves.dat" follows when scrSaveUnlocked runs, and loading a snapshot takes the globals
 * back. Globals outlast a room, so tests fill the arrays before level(), because objects check
 * them as they start.
 */
#include <string>

#include "combat/combat.hpp"
#include "core/snapshot.hpp"
#include "player/player.hpp"
#include "progression/collectibles.hpp"
#include "progression/progress_files.hpp"
#include "tests/progression/menu_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;

class Collectibles : public menu_test::MenuWorld {
protected:
    void level(const std::string& name, const std::string& lines) {
        load(name, "size 640 480\nat 0 0 objEffector\n" + lines);
    }
    // The pick-up press of the combat player: the left trigger pulled for one frame.
    void pickUp() {
        // One frame pulled and one let go, so that a second pickUp() is a new press.
        w().input().setPadAxis(0, PadAxis::TriggerLeft, 1);
        steps(1);
        w().input().setPadAxis(0, PadAxis::TriggerLeft, 0);
        steps(1);
    }
    // The fourth line of "saves.dat": the letters found.
    std::string savedLetters() {
        auto t = save().readText("saves.dat");
        if (!t) return "";
        std::size_t at = 0;
        // Moves to just past each of the first three line ends, so the file must have those lines.
        // The 16 characters from there are one digit per letter, in the order of global.letter.
        for (int line = 0; line < 3; ++line) at = t->find('\n', at) + 1;
        return t->substr(at, 16);
    }
};

TEST_F(Collectibles, ATokenTakesItsLetterAtItsSecondFrameAndLeavesIfItWasFound) {
    for (bool foundBefore : {false, true}) {
        global.letter.assign(16, 0.0);
        global.letter[13] = foundBefore ? 1 : 0;
        global.letter_target = 13;
        level("rmTokenTest", "at 300 300 objToken\n");
        objToken* t = one<objToken>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->init, 0);
        steps(2);
        EXPECT_EQ(count<objToken>(), foundBefore ? 0 : 1) << foundBefore;
        // The token is read only when it stayed; in the other case its pointer is no longer valid.
        if (!foundBefore) {
            EXPECT_EQ(t->letter, 13);
        }
    }
}

TEST_F(Collectibles, ATokenPlacedWithItsLetterSetsTheChaptersLetter) {
    global.letter.assign(16, 0.0);
    // Deliberately different from the token's 13, to show that the token's own letter wins and is
    // written back here.
    global.letter_target = 3;
    level("rmTokenTest", "at 300 300 objToken letter=13\n");
    steps(2);
    ASSERT_NE(one<objToken>(), nullptr);
    EXPECT_EQ(one<objToken>()->letter, 13);
    EXPECT_EQ(global.letter_target, 13) << "a letter found here is the chapter's";
}

TEST_F(Collectibles, ATokenIsKeptInSavesOnlyOnceTheProgressIsSaved) {
    scrLoadUnlocked();
    global.letter_target = 10;
    level("rmTokenTest", "at 100 200 objPlayerMouse\nat 100 200 objToken\nat 100 200 objWeapon\n");
    // The token settles its letter on its second frame, so three steps make sure that the snapshot
    // holds it complete.
    steps(3);
    custom_game_save("tempsave.sav");
    steps(5);
    // Player, token and weapon share one spot, so this single press could reach either thing.
    pickUp();
    EXPECT_EQ(global.letter[10], 1);
    EXPECT_EQ(count<objToken>(), 0);
    EXPECT_EQ(count<objLetterFound>(), 1);
    EXPECT_EQ(one<objLetterFound>()->text, "\"T\"");
    EXPECT_EQ(count<objWeapon>(), 1) << "the press takes the letter only";
    EXPECT_EQ(savedLetters(), std::string(16, '0')) << "nothing is written when it is taken";
    // A death before the chapter ends puts the token back and forgets the letter.
    ASSERT_TRUE(custom_game_load("tempsave.sav"));
    steps(10);
    EXPECT_EQ(global.letter[10], 0);
    EXPECT_EQ(count<objToken>(), 1);
    pickUp();
    scrSaveUnlocked();  // what the end of the chapter does
    // Letter 10 is the eleventh digit: ten zeros, a one and five zeros make up the 16.
    EXPECT_EQ(savedLetters(), std::string(10, '0') + "1" + std::string(5, '0'));
}

TEST_F(Collectibles, FloorMasksStandForTheirRoomsMaskAndAreGoneOnceUnlocked) {
    global.masks.assign(26, 0.0);
    global.masks[0] = 1;
    level("rmHideout", "at 100 200 objPlayerMouse\nat 108 200 objSecretMask\n");
    objSecretMask* m = one<objSecretMask>();
    ASSERT_NE(m, nullptr);
    // The layout gives no number; the 19 follows from the room's name, rmHideout.
    EXPECT_EQ(m->image_index, 19);
    // Turned to the right, towards the mask 8 px away.
    one<objPlayerMouse>()->dir = 0;
    pickUp();
    EXPECT_EQ(global.masks[19], 1);
    EXPECT_EQ(global.newmasks, 1);
    EXPECT_EQ(global.newmask[0], 19);
    EXPECT_EQ(one<objLetterFound>()->text, "\"Dunmo\"");
    level("rmHideout", "at 108 200 objSecretMask\n");
    EXPECT_EQ(count<objSecretMask>(), 0) << "already unlocked";
}

TEST_F(Collectibles, AMaskedCorpseGivesItsMaskOnceAndKeepsTakingThePress) {
    global.masks.assign(26, 0.0);
    level("rmCorpseTest", "at 100 200 objPlayerMouse\nat 100 200 objLocustDead\nat 100 200 objWeapon\n");
    steps(25);  // the new player's first pause
    pickUp();
    EXPECT_EQ(global.masks[23], 1);
    EXPECT_EQ(one<objLocustDead>()->taken, 1);
    pickUp();
    // The corpse is already taken, so the second press must not list the mask again.
    EXPECT_EQ(global.newmasks, 1) << "once";
    EXPECT_EQ(count<objWeapon>(), 1) << "the corpse still takes the press";
    // The cobra's corpse lets the press through once its mask is unlocked.
    global.masks[24] = 1;
    level("rmCorpseTest", "at 100 200 objPlayerMouse\nat 100 200 objCobraDead\nat 100 200 objWeapon\n");
    // Taken from the start, because mask 24 is already unlocked. Unlike the locust's corpse, which
    // holds the press back even when taken, this one lets it reach the weapon.
    EXPECT_EQ(one<objCobraDead>()->taken, 1);
    steps(25);
    pickUp();
    EXPECT_EQ(count<objWeapon>(), 0);
}

TEST_F(Collectibles, TokensGlintNearThePlayerOrAnywhereWithMaskOne) {
    struct Case {
        double mask, distance;
        bool glints;
    } cases[] = {{0, 20, true}, {0, 200, false}, {1, 200, true}};
    for (const Case& c : cases) {
        global.maskindex = c.mask;
        // No letter may count as found, or the token would leave before it could glint.
        global.letter.assign(16, 0.0);
        level("rmTokenTest", "at 100 200 objPlayerMouse\nat " + std::to_string(100 + c.distance) + " 200 objToken\n");
        // Past the second frame, when the token has its letter and is there to stay.
        steps(4);
        EXPECT_EQ(one<objToken>()->image_speed > 0, c.glints) << c.mask << " at " << c.distance;
    }
}

TEST_F(Collectibles, TheBannerLasts72Frames) {
    level("rmTokenTest", "");
    auto* b = w().create<objLetterFound>(0, 0);
    b->text = "\"A\"";
    steps(71);
    EXPECT_EQ(count<objLetterFound>(), 1);
    steps(1);
    EXPECT_EQ(count<objLetterFound>(), 0);
}

TEST_F(Collectibles, Lookups) {
    // Joins the first and the last valid letter, so both ends of the range 0 to 15 are checked at
    // once.
    EXPECT_EQ(scrGetTokenLetter(0) + scrGetTokenLetter(15), "IA");
    EXPECT_EQ(scrGetTokenLetter(16), "");
    EXPECT_EQ(scrLevelGetPuzzle(0), 13);
    EXPECT_EQ(scrLevelGetPuzzle(15), 11);
    // One past the last level gives -1 and not 0, since 0 is itself a valid letter index.
    EXPECT_EQ(scrLevelGetPuzzle(16), -1);
    EXPECT_EQ(scrMaskGetName(4), "Ostro Van");
    EXPECT_EQ(scrMaskGetName(26), "");
}

}  // namespace
