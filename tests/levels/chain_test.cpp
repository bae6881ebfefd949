// The road of the chapters on the tables alone: from a new game through every chapter of both storylines,
// the music of every road, and the values each start room opens its chapter with.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "engine/assets.hpp"
#include "levels/chapter_chain.hpp"
#include "progression/score_screens.hpp"
#include "text/language.hpp"
#include "tests/player/player_world.hpp"
#include "velmora_assets.hpp"

namespace {

using namespace vm;
using player_test::PlayerWorld;

// One chapter as the walk meets it.
struct Chapter {
    int index;
    RoomId level;       // entered after the title card
    const char* title;
    const char* song;   // the chapter's music, on the road to its title card and on a restart of its level
};

const std::vector<Chapter> kFirstStoryline = {
    {0, rmTrainstationEntrance, "THE METRO", "Solvane2.mp3"},  {1, rmApartment1Entrance, "NO TALK", "Vevavidi.mp3"},
    {2, rmApartment2Entrance, "OVERDOSE", "Farovel.mp3"},      {3, rmHouse1Downstairs, "DECADENCE", "Kalibrix.mp3"},
    {4, rmHouse5Downstairs, "Tension", "Solvane2.mp3"},        {5, rmHouse2Downstairs, "FULL HOUSE", "Vevavidi.mp3"},
    {6, rmHotelEntrance, "CLEAN HIT", "Farovel.mp3"},          {7, rmBuildingFloor1, "NEIGHBORS", "Kalibrix.mp3"},
    {8, rmHouse3Downstairs, "PUSH IT", "Glissander.mp3"},      {9, rmSwatDownstairs, "Crackdown", "Vevavidi.mp3"},
    {10, rmHouse4Middle, "HOT&HEAVY", "Farovel.mp3"},          {11, rmOfficeEntrance, "DEADLINE", "Kalibrix.mp3"},
    {12, rmHospitalCutscene, "Trauma", nullptr},               {13, rmPoliceHQFloor1, "Assault", "Tamberon.mp3"},
    {14, rmBossClubFloor1, "VENGEANCE", "Feralin.mp3"},        {15, rmMansionEntrance, "SHOWDOWN", "MarrowMain.mp3"},
};
const std::vector<Chapter> kSecondStoryline = {
    {16, rmNoodleShop, "SAFEHOUSE", "Zenivar.mp3"},
    {17, rmArcadeDownstairs, "FUN&GAMES", "Meloskar2.mp3"},
    {18, rmPhoneHomEntranceBiker, "PRANKCALL", "Tamberon.mp3"},
    {19, rmJanitors, "RESOLUTION", "Feralin.mp3"},
};

// The story rooms between the chain's own rooms, which later parts of the game walk: each dream leads to the
// start room of its part, and the hospital's road to the police chapter's flat.
RoomId storyRoadFrom(RoomId r) {
    if (r == rmDream2) return rmSequence5;
    if (r == rmDream3) return rmSequence9;
    if (r == rmSequence12bDownstairs) return rmSequence12b;
    if (r == rmSequence13Downstairs) return rmSequence13;
    return r;
}

std::string nameOf(RoomId r) { return r.valid() ? std::string(assets().name(r)) : std::string("(no room)"); }

class Chain : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        global.localiz = interfaceTable("en").texts;
        load("rmChainTest", "size 640 480\nat 0 0 objEffector\n");
    }
    std::vector<std::string> rooms;  // every room the walk names, to check against the order
    void saw(RoomId r) { rooms.push_back(nameOf(r)); }

    // From the chapter's title card to the room its score screens lead to, as the car or the bike drive.
    RoomId leaveLevel(RoomId level) {
        RoomId at = level;
        for (int hops = 0; hops < 3; ++hops) {
            const RoomId next = global.sequence == rmMCBar || chapterNumber(global.sequence) >= 17
                                    ? scrGetRoom(at)
                                    : scrCarNextRoom(at);
            saw(next);
            // A level of two places: the car drives on to the second one.
            if (next == rmAlley || next == rmPhoneHomEntrance) {
                at = next;
                continue;
            }
            return next;
        }
        return at;
    }

    // Walks the chain from `key` to its end and gives the chapters met, in order.
    std::vector<int> walk(RoomId start) {
        std::vector<int> met;
        RoomId at = start;
        for (int guard = 0; guard < 40; ++guard) {
            saw(at);
            if (at == rmMenu || at == rmBikeEnding) break;
            if (at == rmMCBar) {
                saw(scrGetRoom(rmMCBar));  // the bike in the bar opens chapter index 16 and rides to its card
            } else if (at != rmChapter) {
                EXPECT_NE(startRoom(at), nullptr) << nameOf(at) << " should be a start room";
                scrStartRoom(at);
                // Below the flat, before its task is done, the car leads to the chapter's shop.
                const RoomId below = downstairsOf(at);
                saw(below);
                if (chapterNumber(global.sequence) >= 18) saw(scrGetRoom(below));  // the biker's card
                double revisit = 0;
                if (const auto shop = scrCarNextInterlude(below, revisit); shop && !isShopRoom(*shop))
                    ADD_FAILURE() << nameOf(below) << " leads the interlude to " << nameOf(*shop);
            }
            met.push_back(scrGetCurrentLevel() - 1);
            saw(global.level);
            const RoomId after = leaveLevel(global.level);
            if (after == rmMCSequence4 || after == rmBikeEnding) {  // no score screens after the biker's call
                at = after;
                continue;
            }
            EXPECT_EQ(after, rmScore) << "chapter index " << met.back();
            std::string song = "Rirovud.mp3";
            const auto next = scrGetSequence(global.sequence, song);
            if (!next) {
                ADD_FAILURE() << "no row for " << nameOf(global.sequence);
                break;
            }
            saw(*next);
            at = *next;
            if (isShopRoom(at)) {
                double revisit = 0;
                const auto home = scrCarNextInterlude(at, revisit);
                EXPECT_EQ(revisit, 1) << nameOf(at);
                EXPECT_TRUE(home && *home == global.sequence) << nameOf(at) << " leads home to the next key";
                at = global.sequence;
                if (at == rmPart) {
                    saw(rmPart);
                    saw(global.nextlevel);
                    at = global.nextlevel;
                }
            }
            at = storyRoadFrom(at);
        }
        return met;
    }
};

std::vector<int> indices(const std::vector<Chapter>& cs) {
    std::vector<int> out;
    for (const Chapter& c : cs) out.push_back(c.index);
    return out;
}

TEST_F(Chain, ANewGameWalksEveryChapterOfBothStorylinesInOrderToTheirEnds) {
    global.sequence = rmSequence1;
    EXPECT_EQ(walk(rmSequence1), indices(kFirstStoryline)) << "the first storyline, ending at the title menu";
    EXPECT_EQ(global.sequence, rmMenu);
    EXPECT_EQ(walk(rmMCBar), indices(kSecondStoryline)) << "the second storyline, ending with the bike";

    // Every room the road names is a room of the order.
    for (const std::string& r : rooms) EXPECT_TRUE(assets().findRoom(r).valid()) << r;
    for (const char* r : {"rmChapter", "rmPart", "rmScore", "rmMCChapter", "rmDream2", "rmDream3"})
        EXPECT_NE(std::find(rooms.begin(), rooms.end(), r), rooms.end()) << r << " lies on the road";
}

TEST_F(Chain, EachChapterOpensWithItsLevelTitleAndMusic) {
    for (const auto* line : {&kFirstStoryline, &kSecondStoryline})
        for (const Chapter& c : *line) {
            SCOPED_TRACE(c.title);
            // The chapter's values as its start room, the chain or the bike set them.
            if (c.index == 15) {
                std::string song;
                scrGetSequence(rmSequence14, song);
                EXPECT_EQ(song, "MarrowMain.mp3");
            } else if (c.index == 16) {
                scrGetRoom(rmMCBar);
            } else {
                const StartRoom* s = nullptr;
                for (RoomId r : {rmSequence1, rmSequence2, rmSequence3, rmSequence4, rmSequence5, rmSequence6,
                                 rmSequence7, rmSequence8, rmSequence9, rmSequence10, rmSequence11, rmSequence12,
                                 rmSequence12b, rmSequence13, rmSequence14, rmMCSequence2, rmMCSequence3,
                                 rmMCSequence4})
                    if (startRoom(r)->chapter == c.index) s = startRoom(r);
                ASSERT_NE(s, nullptr);
                scrStartRoom(s->room);
            }
            EXPECT_EQ(scrGetCurrentLevel(), c.index + 1) << "the chapter number of its key";
            EXPECT_EQ(global.level, c.level);
            EXPECT_EQ(global.title, c.title) << "titles are kept as written, mixed case too";
            EXPECT_FALSE(global.pretitle.empty()) << "the label is copied from the interface texts";
            if (!c.song) continue;
            EXPECT_EQ(scr_get_music(), c.song) << "a restarted level plays its chapter's music";
            // The road to the title card plays the same song.
            const RoomId below = c.index == 15 ? rmChapter
                                 : c.index == 16 ? rmMCBar
                                 : c.index == 13 ? rmSequence13Downstairs
                                                 : downstairsOf(startRoom(global.sequence)->room);
            global.done = 1;
            EXPECT_EQ(scrGetSong(below), c.song) << nameOf(below);
        }
}

TEST_F(Chain, TheRoadsBetweenChapterAndShopKeepOrChangeTheMusic) {
    auto* fx = one<objEffector>();
    struct Case {
        const char* why;
        RoomId room;
        double done;
        const char* song;           // what the car or bike plays
        const char* interludeSong;  // left for the interlude; null: unchanged
    } cases[] = {
        {"below the flat before the task: on to the shop", rmSequence5Downstairs, 0, "Rirovud.mp3", nullptr},
        {"a shop keeps the music and leaves the next one", rmStore2, 0, "", "Umbrast.mp3"},
        {"the first two bars close a part in silence", rmBar1, 0, "", ""},
        {"the last bar leaves the part title's song", rmBar3, 0, "", "MarrowIntro.mp3"},
        {"the bike from the noodle bar to the score", rmNoodleShop, 1, "Velmora2.mp3", nullptr},
        {"a room without a road", rmHotelSuite, 1, "", nullptr},
    };
    for (const Case& c : cases) {
        global.done = c.done;
        global.song = "unchanged";
        fx->newsong = 1;
        EXPECT_EQ(scrGetSong(c.room), c.song) << c.why;
        EXPECT_EQ(global.song, c.interludeSong ? c.interludeSong : "unchanged") << c.why;
        EXPECT_EQ(fx->newsong, c.interludeSong ? 0 : 1) << c.why << ": the music in play goes on from a shop";
    }
}

TEST_F(Chain, LevelEndsAndKeysOutsideTheChain) {
    auto* fx = one<objEffector>();
    EXPECT_EQ(scrCarNextRoom(rmHotelSuite), rmScore);
    EXPECT_EQ(fx->restart, 0);
    EXPECT_EQ(scrCarNextRoom(rmVexashow), rmMenu);
    EXPECT_EQ(fx->restart, 1) << "the bonus chapters restart the run";

    global.sequence = rmSequence2;
    std::string screens = "Rirovud.mp3";
    EXPECT_EQ(nextChapterRoom(screens), rmPizzeria1) << "the score screens follow the chain";
    EXPECT_EQ(global.sequence, rmSequence3);

    global.sequence = rmHotelSuite;
    std::string song = "Rirovud.mp3";
    EXPECT_FALSE(scrGetSequence(rmHotelSuite, song).has_value());
    EXPECT_EQ(global.sequence, rmHotelSuite) << "a key without a row changes nothing";
    EXPECT_EQ(song, "Rirovud.mp3");
    EXPECT_EQ(scrGetCurrentLevel(), 1);
    for (RoomId k : {rmPart, rmBikeEnding, rmMenu}) EXPECT_EQ(chapterNumber(k), 1) << nameOf(k);
    EXPECT_EQ(chapterNumber(rmChapter), 16) << "the bonus chapters count as the final chapter";
    global.level = rmHotelSuite;
    EXPECT_EQ(scr_get_music(), "Pressak.mp3");
    EXPECT_EQ(scrGetRoom(rmHotelSuite), rmHotelSuite);
}

TEST_F(Chain, StartRoomsOpenTheirChapterAndKeepWhatTheyMust) {
    global.phone = global.package = 0;
    scrStartRoom(rmSequence14);
    EXPECT_EQ(global.phone, 1);
    EXPECT_EQ(global.package, 1) << "the last chapter's flat starts with its parcel taken";

    global.package = 1;
    scrStartRoom(rmMCSequence3);
    EXPECT_EQ(global.package, 1) << "the biker's third home keeps the parcel flag";
    EXPECT_EQ(global.done, 0);

    scrStartRoom(rmSequence12b);
    global.revisit = 1;
    scrStartRoom(rmSequence12c);
    EXPECT_EQ(global.sequence, rmSequence12bDownstairs) << "the second state of the hospital dream keeps the chapter";
    EXPECT_EQ(global.level, rmHospitalCutscene);
    EXPECT_EQ(global.title, "Trauma");
    EXPECT_EQ(global.revisit, 1);

    scrStartRoom(rmSequence1);
    EXPECT_EQ(global.pretitle, global.localiz[160]) << "the first label reads as the chapter select's";
    EXPECT_EQ(global.revisit, 0);

    // Part ends: the key stands between the parts and the part title gets its lines and its next room.
    std::string song;
    EXPECT_EQ(scrGetSequence(rmSequence4, song), rmBar1);
    EXPECT_EQ(global.sequence, rmPart);
    EXPECT_EQ(global.parttitle, (std::vector<std::string>{"PART TWO.", "QUESTIONS."}));
    EXPECT_EQ(global.nextlevel, rmDream2);
}

// Each date room's card names its own day, in both languages.
TEST_F(Chain, EachDateRoomsCardShowsItsDay) {
    struct Case {
        RoomId room;
        int text;
        const char* en;  // the first line of the English card
        const char* ru;
    } cases[] = {
        {rmSequence1, 40, "April 3rd, 1989", "3 апреля 1989"},     {rmSequence10, 49, "May 31st, 1989", "31 мая 1989"},
        {rmSequence14, 53, "July 23rd, 1989", "23 июля 1989"},      {rmHospitalTopFloor, 54, "July 21st, 1989", "21 июля 1989"},
        {rmMCBar, 55, "May 13th, 1989", "13 мая 1989"},            {rmMCSequence4, 58, "May 24th, 1989", "24 мая 1989"},
    };
    const auto& en = interfaceTable("en").texts;
    const auto& ru = interfaceTable("ru").texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(assets().name(c.room));
        ASSERT_EQ(dateText(c.room), c.text);
        EXPECT_EQ(en[c.text].substr(0, en[c.text].find('#')), c.en);
        EXPECT_EQ(ru[c.text].substr(0, ru[c.text].find('#')), c.ru);
    }
    EXPECT_EQ(dateText(rmSequence13), -1) << "no card there";
}

}  // namespace
