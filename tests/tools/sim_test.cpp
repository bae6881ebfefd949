#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/timeline.hpp"
#include "tests/support/test_world.hpp"
#include "text/conversation.hpp"

namespace {

// The tool's output, with its messages unless `quiet` (a message can fall in the middle of a long line).
std::string run(const std::string& args, int* status = nullptr, bool quiet = false) {
    std::string cmd = std::string(VELMORA_SIM) + " " + args + (quiet ? " 2>/dev/null" : " 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

// The frames the tool printed, one JSON line each.
std::vector<nlohmann::json> printedFrames(const std::string& out) {
    std::vector<nlohmann::json> frames;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') frames.push_back(nlohmann::json::parse(line));
    return frames;
}

// The title's language option chosen `times` times over a save area, as a player picks a language: the
// choice is kept there for the next start. The language the title ended on.
std::string chooseLanguageOnTheTitle(const std::filesystem::path& save, int times) {
    std::ostringstream t;
    t << "1 key:S 1\n2 key:S 0\n6 key:S 1\n7 key:S 0\n11 key:S 1\n12 key:S 0\n";
    for (int i = 0; i < times; ++i) t << 20 + 10 * i << " key:enter 1\n" << 21 + 10 * i << " key:enter 0\n";
    const auto path = save / "language.timeline";
    std::ofstream(path) << t.str();
    int rc = 0;
    const std::string out = run("--room rmMenu --frames " + std::to_string(30 + 10 * times) +
                                    " --only objTitle --save " + save.string() + " --timeline " + path.string(),
                                &rc, true);
    std::filesystem::remove(path);
    const std::vector<nlohmann::json> frames = printedFrames(out);
    if (rc != 0 || frames.size() != 1) return "the title never ended: " + out.substr(0, 2000);
    const nlohmann::json& g = frames[0]["globals"];
    return g["language"][g["current_lang"].get<int>()];
}

// A fresh start over a save area, as the game makes after it was closed: from the title CONTINUE opens the
// chapter select, the selection is moved `right` chapters on, its panel opened and the chapter started. The
// frames (the chapter select alone) every 5 frames.
std::vector<nlohmann::json> continueFromTheTitle(const std::filesystem::path& save, int right) {
    std::ostringstream t;
    t << "1 key:S 1\n2 key:S 0\n10 key:enter 1\n11 key:enter 0\n";
    long at = 80;
    for (int i = 0; i < right; ++i, at += 10) t << at << " key:right 1\n" << at + 1 << " key:right 0\n";
    t << at + 20 << " key:enter 1\n" << at + 21 << " key:enter 0\n" << at + 50 << " key:enter 1\n" << at + 51
      << " key:enter 0\n";
    const auto path = save / "continue.timeline";
    std::ofstream(path) << t.str();
    int rc = 0;
    const std::string out = run("--room rmMenu --frames " + std::to_string(at + 120) +
                                    " --every 5 --only objLevelSelect --save " + save.string() + " --timeline " +
                                    path.string(),
                                &rc, true);
    EXPECT_EQ(rc, 0) << out.substr(0, 2000);
    std::filesystem::remove(path);
    return printedFrames(out);
}

// What the chapter select showed when its chapter was chosen, and where the choice led: the chapter chosen
// is `chapter`, open, the chapters in `open` open with the grades in `grades`, and the chapter's card (`card`) comes.
void expectPickedUp(const std::vector<nlohmann::json>& frames, int chapter, const std::vector<int>& open,
                    const nlohmann::json& grades, const char* key, const char* card = "rmChapter") {
    const nlohmann::json* chosen = nullptr;
    for (const nlohmann::json& f : frames)
        if (f["room"] == "rmLevelSelect" && f["instances"].size() == 1 && f["instances"][0]["fade"] == 1)
            chosen = &f;
    ASSERT_NE(chosen, nullptr) << "CONTINUE never led to a chapter chosen in the chapter select";
    const nlohmann::json& select = (*chosen)["instances"][0];
    EXPECT_EQ(select["select"], chapter);
    for (int c : open) {
        EXPECT_EQ(select["locked"][c], 0) << "chapter " << c << " is open";
        EXPECT_EQ((*chosen)["globals"]["grade"][c], grades[c]) << "chapter " << c << " keeps its grade";
    }
    EXPECT_EQ(select["locked"][chapter + 1], 1) << "the chapter after it is still shut";
    EXPECT_EQ(frames.back()["room"], card) << "the chapter's card";
    EXPECT_EQ(frames.back()["globals"]["sequence"], key);
}

TEST(Sim, RunsARoomHeadlessAndPrintsTheWorld) {
    int rc = 0;
    std::string out = run("--room rmDevFloor --frames 600 --print 1,600", &rc);
    ASSERT_EQ(rc, 0) << out;
    std::istringstream lines(out);
    std::string line;
    std::vector<nlohmann::json> frames;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') frames.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(frames.size(), 2u) << out;
    EXPECT_EQ(frames[0]["frame"], 1);
    EXPECT_EQ(frames[1]["frame"], 600);
    EXPECT_EQ(frames[1]["room"], "rmDevFloor");
    EXPECT_TRUE(frames[1]["instances"].is_array());
    EXPECT_TRUE(frames[1]["globals"].is_object());
}

// The scripted fight through the developer floor: the recorded inputs, replayed on the headless backend,
// leave no enemy standing or lying in the room and the player alive.
TEST(Sim, TheDevFloorTimelineClearsTheFloor) {
    int rc = 0;
    std::string out = run(std::string("--room rmDevFloor --seed 23 --frames 200 --print 200 --timeline ") +
                              VELMORA_TESTS_DIR + "/tools/data/dev_floor.timeline",
                          &rc);
    ASSERT_EQ(rc, 0) << out;
    auto line = out.substr(out.find('{'));
    auto frame = nlohmann::json::parse(line.substr(0, line.find('\n')));
    int enemies = 0, knocked = 0, players = 0, corpses = 0;
    for (const auto& i : frame["instances"]) {
        const std::string o = i["object"];
        enemies += o == "objEnemy";
        knocked += o == "objKnockedOut";
        players += o == "objPlayerMouse";
        corpses += o == "objDeadBody";
    }
    EXPECT_EQ(enemies, 0);
    EXPECT_EQ(knocked, 0);
    EXPECT_EQ(players, 1);
    EXPECT_GT(corpses, 0);
}

// The machine player's fights as the second character through his developer floor, on the keyboard and
// pointer and on the pad, replayed: the cleaver and the knives leave no man standing, some fell to a knife,
// and he is alive.
TEST(Sim, TheBikerTimelinesClearHisFloorWithCleaverAndKnives) {
    const struct {
        const char *timeline, *input, *throwInput;
        int seed, frames;
    } runs[] = {{"biker_floor", "keyboard", "mouse:right 1", 1, 300}, {"biker_floor_pad", "pad", "pad0:TriggerLeft 1", 1, 380}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.timeline);
        const std::string timeline = std::string(VELMORA_TESTS_DIR) + "/tools/data/" + r.timeline + ".timeline";
        int rc = 0;
        std::string out = run("--input " + std::string(r.input) + " --room rmDevBiker --seed " + std::to_string(r.seed) +
                                  " --frames " + std::to_string(r.frames) + " --print " + std::to_string(r.frames) +
                                  " --timeline " + timeline,
                              &rc, true);
        ASSERT_EQ(rc, 0) << out;
        const std::vector<nlohmann::json> printed = printedFrames(out);
        ASSERT_EQ(printed.size(), 1u) << out;
        int standing = 0, bikers = 0, corpses = 0;
        for (const auto& i : printed[0]["instances"]) {
            const std::string o = i["object"];
            standing += o == "objEnemy" || o == "objDogPatrol" || o == "objKnockedOut" || o.rfind("objEnemyIdle", 0) == 0;
            bikers += o == "objPlayerBiker";
            corpses += o == "objDeadBody";
        }
        EXPECT_EQ(standing, 0);
        EXPECT_EQ(bikers, 1);
        EXPECT_EQ(corpses, 7);
        std::ifstream in(timeline);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(r.throwInput), std::string::npos) << "a knife was thrown";
    }
}

// The road of a chapter as the machine player recorded it: from the flat, through its message, the car and
// the title card, to the chapter's first floor, with the chapter opened on the way.
TEST(Sim, TheFirstFlatTimelineReachesTheFirstFloorThroughTheCarAndTheTitleCard) {
    int rc = 0;
    std::string out = run(std::string("--room rmSequence1 --seed 1 --frames 901 --print 400,900 --only objEffector "
                                      "--timeline ") +
                              VELMORA_TESTS_DIR + "/tools/data/first_flat_to_floor.timeline",
                          &rc, true);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_EQ(frames.size(), 2u) << out;
    EXPECT_EQ(frames[0]["room"], "rmSequence1Downstairs") << "down at the car once the message is heard";
    EXPECT_EQ(frames[1]["room"], "rmTrainstationEntrance");
    EXPECT_EQ(frames[1]["globals"]["levels"][0], 1) << "the title card opened the chapter";
}

// The machine player's run through the station, replayed: the briefcase taken on the lower platform sets the
// story flag, the train stands in on the way back up and takes the flag down for its men, and once they are
// down the car drives on to the alley.
TEST(Sim, TheMetroTimelineCarriesTheBriefcaseUpToTheTrainAndDrivesToTheAlley) {
    int rc = 0;
    std::string out = run(std::string("--room rmSequence1 --seed 1 --frames 6861 --print 4600,4700,6600,6860 "
                                      "--only objTrain --timeline ") +
                              VELMORA_TESTS_DIR + "/tools/data/metro_to_alley.timeline",
                          &rc, true);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_EQ(frames.size(), 4u) << out;
    EXPECT_EQ(frames[0]["room"], "rmTrainstationDownstairs");
    EXPECT_EQ(frames[0]["globals"]["done"], 1) << "the briefcase is taken";
    EXPECT_EQ(frames[1]["room"], "rmTrainstationEntrance");
    ASSERT_EQ(frames[1]["instances"].size(), 1u);
    EXPECT_EQ(frames[1]["instances"][0]["visible"], 1) << "the train stands in";
    EXPECT_EQ(frames[1]["globals"]["done"], 0) << "its men are still to come";
    EXPECT_EQ(frames[2]["globals"]["done"], 1) << "its men are down";
    EXPECT_EQ(frames[3]["room"], "rmAlley");
}

// The machine player's run through the second chapter, replayed: from the flat by the car and the title card
// to both floors, the score screens grade the chapter, and past the shop and the interlude the next chapter's
// flat is reached with "saves.dat" keeping that chapter open.
// Each chapter's recorded run from its flat, replayed into a fresh save folder: the car and the title card
// lead to its first floor, both floors are fought through to the score screen, and the next chapter's flat
// is reached with the chapter graded and the next one open, in memory and in "saves.dat" (after the party
// house, past its boss and the bar, the second part's title; after the building and the boss's house, the
// third part's, and after the office's van and bar, the fourth part's, typed whole, and the game closed there
// is picked up by CONTINUE). The metro's is replayed
// from its last floor, the alley, as within the chapter its flat starts (--chapter). A chapter of each part
// (the second, fifth, tenth, thirteenth and seventeenth) is also played on the pad: booted as with a pad connected, every
// input a pad's (sticks, triggers, A, Start: the score's details and the unlock read Start alone). The
// second is played again on the touch controls (the title's touch button clicked, every input a finger on
// the on-screen sticks and buttons) and in Russian, chosen on the title's language option before the road.
// The story's last chapter has no score screen: its road goes on past the old man on the roof and the
// credits, which grade and store it, to the fifth part's title, typed whole, and the rewind card. The phone
// company's chapter has none either: its bike rides from the car park straight to the next flat, and the
// chapter is still the one open.
TEST(Sim, EachChapterTimelineIsGradedAndOpensTheNextChapter) {
    struct Chapter {
        int index;
        const char *timeline, *input, *flat, *chapter, *floor, *next;
        int seed, onFloor, onScore, end;
        int mask = -1;  // a hidden mask the road takes on the way
        const char* part = nullptr;  // the part title's first line, when the road ends on it typed whole
        const char* showdown = nullptr;  // the room the last chapter's fight is in: no score screen follows
        const char* language = nullptr;  // chosen on the title before the road, when not English
        // The level's vehicle rides straight on to the next flat: no score screen, no grade; the middle frame
        // is in this room, the floor done, and the chapter stays open.
        const char* straightOn = nullptr;
        int titled = 0;  // the frame the part title stands typed whole on, when the road goes on past it
        const char* nextKey = nullptr;  // the next chapter's start room, when not the next rmSequence
        const char* nextCard = "rmChapter";  // the room the chapter select's launch of the next chapter opens
    };
    const Chapter chapters[] = {
        {0, "alley_to_second_chapter", "keyboard", "rmAlley", "rmSequence1", "rmAlley", "rmSequence2", 1, 100, 1600, 2800},
        {1, "second_chapter", "keyboard", "rmSequence2", "", "rmApartment1Entrance", "rmSequence3", 11, 1000, 3500, 4780},
        {2, "third_chapter", "keyboard", "rmSequence3", "", "rmApartment2Entrance", "rmSequence4", 4, 1000, 6900, 8590},
        {3, "fourth_chapter", "keyboard", "rmSequence4", "", "rmHouse1Downstairs", "rmPart", 1, 1000, 6100, 7960},
        {4, "fifth_chapter", "keyboard", "rmSequence5", "", "rmHouse5Downstairs", "rmSequence6", 1, 1000, 5900, 7380},
        // The sewer under the house is the chapter's secret: the road goes down for its mask.
        {5, "sixth_chapter", "keyboard", "rmSequence6", "", "rmHouse2Downstairs", "rmSequence7", 1, 1000, 6400, 8000, 22},
        {6, "seventh_chapter", "keyboard", "rmSequence7", "", "rmHotelEntrance", "rmSequence8", 1, 1000, 5300, 6660},
        // The building's car drives on to the boss's house, whose car leads to the score screens.
        {7, "eighth_chapter", "keyboard", "rmSequence8", "", "rmBuildingFloor1", "rmPart", 1, 1000, 15500, 17800, -1, "PART THREE."},
        // The third part opens in its dream, which leads to the chapter's flat.
        {8, "ninth_chapter", "keyboard", "rmDream3", "", "rmHouse3Downstairs", "rmSequence10", 1, 1400, 6900, 8560},
        // The raid upstairs ends the level; its stairs lead back down past the van to the car.
        {9, "tenth_chapter", "keyboard", "rmSequence10", "", "rmSwatDownstairs", "rmSequence11", 1, 1000, 4600, 6100},
        // The house's ground floor is its hub: each wing and the bedrooms are walked back to it.
        {10, "eleventh_chapter", "keyboard", "rmSequence11", "", "rmHouse4Middle", "rmSequence12", 1, 1000, 9300, 10900},
        // The office's lift brings the player back down to the lobby, where the van comes in; after the bar the
        // fourth part's title, before the hospital.
        {11, "deadline_chapter", "keyboard", "rmSequence12", "", "rmOfficeEntrance", "rmPart", 1, 1000, 11500, 13340, -1, "PART FOUR.", nullptr, nullptr, nullptr, 0, "rmSequence12bDownstairs", "rmHospitalTitle"},
        // From the street below the flat, within the chapter as the hospital's way home leaves it; the
        // headquarters' lift brings the player back down to the car.
        {13, "thirteenth_chapter", "keyboard", "rmSequence13Downstairs", "rmSequence13", "rmPoliceHQFloor1", "rmSequence14", 1, 1500, 8700, 9500},
        // The club's car waits in the street below its three floors; the road ends in the last chapter's first room.
        {14, "fourteenth_chapter", "keyboard", "rmSequence14", "", "rmBossClubFloor1", "rmMansionEntrance", 1, 1000, 10600, 12200},
        // The mansion ends the story with no score screen: its hall in the middle, then the roof and the old
        // man; the credits grade and store the chapter, and the fifth part's title leads to the rewind card.
        {15, "fifteenth_chapter", "keyboard", "rmMansionEntrance", "rmChapter", "rmMansionEntrance", "rmRewind", 1, 100, 3000, 21250, -1, "PART FIVE.", "rmMansionMainHall", nullptr, nullptr, 21000},
        {1, "second_chapter_pad", "pad", "rmSequence2", "", "rmApartment1Entrance", "rmSequence3", 11, 1000, 6700, 8860},
        {4, "fifth_chapter_pad", "pad", "rmSequence5", "", "rmHouse5Downstairs", "rmSequence6", 1, 1000, 6500, 8400},
        {9, "tenth_chapter_pad", "pad", "rmSequence10", "", "rmSwatDownstairs", "rmSequence11", 1, 1000, 4500, 6400},
        {13, "thirteenth_chapter_pad", "pad", "rmSequence13Downstairs", "rmSequence13", "rmPoliceHQFloor1", "rmSequence14", 1, 1500, 8800, 9700},
        {17, "seventeenth_chapter_pad", "pad", "rmMCSequence2", "", "rmArcadeDownstairs", "rmMCSequence3", 3, 1000, 4500, 5800},
        {1, "second_chapter_touch", "touch", "rmSequence2", "", "rmApartment1Entrance", "rmSequence3", 11, 1100, 6500, 8225},
        // The second storyline. The noodle shop's road starts on the date card the story start opens, through
        // the bar and the title card, and takes the shop's hidden mask; then the rider's flat, his garage, the
        // arcade's floors.
        {16, "sixteenth_chapter", "keyboard", "rmRewind", "", "rmNoodleShop", "rmMCSequence2", 1, 1400, 5100, 6200, 17},
        {17, "seventeenth_chapter", "keyboard", "rmMCSequence2", "", "rmArcadeDownstairs", "rmMCSequence3", 1, 1000, 5400, 6380},
        // The phone company: the masked man its top floor's desk calls lies stamped, and the bike in the car park
        // rides on to the next flat.
        {18, "eighteenth_chapter", "keyboard", "rmMCSequence3", "", "rmPhoneHomEntranceBiker", "rmMCSequence4", 1, 1000, 3850, 4300, -1, nullptr, nullptr, nullptr, "rmPhoneHomUpstairsBiker"},
        {1, "second_chapter", "keyboard", "rmSequence2", "", "rmApartment1Entrance", "rmSequence3", 11, 1000, 3500, 4780, -1, nullptr, nullptr, "ru"},
    };
    for (const Chapter& c : chapters) {
        SCOPED_TRACE(c.timeline);
        const auto save = std::filesystem::temp_directory_path() /
                          ("velmora-sim-chapter-" + std::to_string(::getpid()) + "-" + c.timeline);
        std::filesystem::remove_all(save);
        std::filesystem::create_directories(save);
        if (c.language) {
            ASSERT_EQ(chooseLanguageOnTheTitle(save, 1), c.language);
        }
        int rc = 0;
        const std::string timeline = std::string(VELMORA_TESTS_DIR) + "/tools/data/" + c.timeline + ".timeline";
        const std::string frames = std::to_string(c.onFloor) + "," + std::to_string(c.onScore) + "," +
                                   (c.titled ? std::to_string(c.titled) + "," : "") + std::to_string(c.end);
        const std::string chapter = *c.chapter ? std::string(" --chapter ") + c.chapter : "";
        std::string out = run("--input " + std::string(c.input) + " --room " + c.flat + chapter + " --seed " +
                                  std::to_string(c.seed) + " --frames " + std::to_string(c.end) + " --print " + frames +
                                  " --only " + (c.part ? "objPartTitle" : c.showdown ? "objPlayer" : c.straightOn ? "objPlayerBoss" : "objEffector") + " --save " + save.string() +
                                  " --timeline " + timeline,
                              &rc, true);
        ASSERT_EQ(rc, 0) << out;
        const std::vector<nlohmann::json> printed = printedFrames(out);
        ASSERT_EQ(printed.size(), c.titled ? 4u : 3u) << out;
        const nlohmann::json& last = printed.back();
        EXPECT_EQ(printed[0]["room"], c.floor) << "the car and the title card lead to the first floor";
        EXPECT_EQ(last["room"], c.next) << "the next chapter's flat";
        {
            // The touch controls feed the virtual pad; only a connected pad keeps them off the screen.
            const std::string input = c.input;
            EXPECT_EQ(last["globals"]["xbox"], input == "keyboard" ? 0 : 1) << "played on the " << input;
            EXPECT_EQ(last["globals"]["controller_connected"], input == "touch" ? 0 : 1) << "played on the " << input;
            // A pad's road is played by the pad alone, a touch road by fingers on the on-screen controls.
            if (input != "keyboard") {
                const std::string own = input == "pad" ? "pad0:" : "finger:";
                std::ifstream in(timeline);
                int inputs = 0;
                for (std::string line; std::getline(in, line);) {
                    if (line.empty() || line[0] == '#') continue;
                    ++inputs;
                    std::istringstream words(line);
                    std::string frame, what;
                    words >> frame >> what;
                    ASSERT_EQ(what.rfind(own, 0), 0u) << "not an input of the " << input << ": " << line;
                }
                EXPECT_GT(inputs, 0);
            }
        }
        {
            const nlohmann::json& g = last["globals"];
            EXPECT_EQ(g["language"][g["current_lang"].get<int>()], c.language ? c.language : "en");
        }
        // The chapter open once the road is over: the next one after a score screen; after the story's last
        // chapter, or a ride straight on, this one still.
        const int opens = c.showdown || c.straightOn ? c.index : c.index + 1;
        std::ifstream saves(save / "saves.dat");
        std::vector<std::string> lines;
        for (std::string line; std::getline(saves, line);) lines.push_back(line);
        ASSERT_GT(lines.size(), static_cast<std::size_t>(5 + c.index)) << "no saves.dat";
        const std::string &masks = lines[0], &opened = lines[1];
        if (c.straightOn) {
            EXPECT_EQ(printed[1]["room"], c.straightOn);
            EXPECT_EQ(printed[1]["globals"]["done"], 1) << "the floor is done";
            ASSERT_EQ(printed[1]["instances"].size(), 1u) << out;
            EXPECT_EQ(printed[1]["instances"][0]["sprite_index"], "sprPStomped") << "the masked man stamped";
            EXPECT_EQ(last["globals"]["done"], 0);
        } else {
            EXPECT_EQ(printed[1]["room"], c.showdown ? c.showdown : "rmScore");
            // The last chapter of the first part ends on the second part's title.
            const nlohmann::json& titled = printed[2];
            if (std::string(c.next) == "rmPart" || c.part) {
                EXPECT_EQ(titled["room"], "rmPart");
                EXPECT_EQ(titled["globals"]["parttitle"][0], c.part ? c.part : "PART TWO.");
            }
            if (c.part) {
                ASSERT_EQ(titled["instances"].size(), 1u) << "the part title is up";
                const nlohmann::json& card = titled["instances"][0];
                EXPECT_EQ(card["current"], 0) << "still on its first line";
                EXPECT_GE(card["letter"].get<double>(), std::string(c.part).size()) << "typed whole";
            }
            if (c.part && !c.titled) {
                // Closed on the part title and started again over the same save area: the chapter select, moved
                // from the first chapter to the next one, has it open with the last one's grade, and starts it.
                expectPickedUp(continueFromTheTitle(save, c.index + 1), c.index + 1, {c.index, c.index + 1},
                               last["globals"]["grade"],
                               c.nextKey ? c.nextKey : ("rmSequence" + std::to_string(c.index + 2)).c_str(), c.nextCard);
            }
            const double grade = last["globals"]["grade"][c.index].get<double>();
            EXPECT_GT(grade, 0) << "the chapter was graded";
            if (c.showdown) EXPECT_EQ(grade, 15) << "the credits grade the story's last chapter at the top";
            EXPECT_EQ(std::stod(lines[5 + c.index]), grade) << "saves.dat keeps the chapter's grade";
        }
        EXPECT_EQ(last["globals"]["levels"][opens], 1) << "the chapter is open";
        ASSERT_GT(opened.size(), static_cast<std::size_t>(opens));
        EXPECT_EQ(opened[opens], '1') << "saves.dat keeps the chapter open: " << opened;
        if (c.mask >= 0) {
            EXPECT_EQ(last["globals"]["masks"][c.mask], 1) << "the hidden mask was taken";
            ASSERT_GT(masks.size(), static_cast<std::size_t>(c.mask));
            EXPECT_EQ(masks[c.mask], '1') << "saves.dat keeps the hidden mask: " << masks;
        }
        std::filesystem::remove_all(save);
    }
}

// The raid's floors on the pad, replayed from a start within the chapter: upstairs the siren first, then the
// sniper's beams, then the locked door kicked in with the banner and the level done; officers come in, the
// stairs down stand open while they are about (the men who gave up still count as hostiles) and are taken;
// downstairs the van and both patrol cars stand out in the street, solid; the car leads to the score screen.
TEST(Sim, TheRaidPlaysWholeOnThePad) {
    const auto save = std::filesystem::temp_directory_path() / ("velmora-sim-raid-pad-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    int rc = 0;
    const std::string out = run("--input pad --room rmSwatDownstairs --chapter rmSequence10 --seed 1 --frames 5100 "
                                "--every 5 --save " + save.string() + " --timeline " + VELMORA_TESTS_DIR +
                                    "/tools/data/tenth_chapter_raid_pad.timeline",
                                &rc, true);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_FALSE(frames.empty()) << out;
    long siren = -1, beams = -1, kicked = -1, openWithOfficers = -1, carsOut = -1;
    int officers = 0;
    bool banner = false;
    auto first = [](long& at, long frame) {
        if (at < 0) at = frame;
    };
    for (const nlohmann::json& f : frames) {
        const long frame = f["frame"].get<long>();
        int swat = 0, gaveUp = 0, cars = 0, carsShown = 0;
        bool vanShown = false, downOpen = false;
        for (const nlohmann::json& i : f["instances"]) {
            const std::string kind = i["object"];
            if (kind == "objSwatOpenDoor" && i["siren"] == 1) first(siren, frame);
            if (kind == "objLaser" && i["on"] == 1) first(beams, frame);
            if (kind == "objDoorH" && i["x"] == 288 && i["solid"] == 0 && f["room"] == "rmSwatUpstairs")
                first(kicked, frame);
            if (kind == "objLevelComplete") banner = true;
            if (kind == "objSwat") ++swat;
            if (kind == "objEGiveUp") ++gaveUp;
            if (kind == "objTeleporter" && i["visible"] == 1 && i["solid"] == 0) downOpen = true;
            if (kind == "objCopCar") {
                ++cars;
                carsShown += i["visible"] == 1 && i["solid"] == 1;
            }
            if (kind == "objSwatVan" && i["visible"] == 1) vanShown = true;
        }
        if (f["room"] == "rmSwatUpstairs") {
            officers = std::max(officers, swat);
            if (swat > 0 && gaveUp > 0 && downOpen) first(openWithOfficers, frame);
        }
        if (f["room"] == "rmSwatDownstairs" && f["globals"]["done"] == 1 && vanShown && cars == 2 && carsShown == 2)
            first(carsOut, frame);
    }
    EXPECT_GT(siren, 0) << "the siren";
    EXPECT_GT(beams, siren) << "the beams after the siren";
    EXPECT_GT(kicked, beams) << "the door kicked in after the beams";
    EXPECT_TRUE(banner);
    EXPECT_GE(officers, 3) << "the door officer and a wave";
    EXPECT_GE(openWithOfficers, kicked) << "the stairs down open while officers are about";
    EXPECT_GT(carsOut, openWithOfficers) << "the van and the patrol cars downstairs";
    EXPECT_EQ(frames.back()["room"], "rmScore");
    EXPECT_EQ(frames.back()["globals"]["xbox"], 1) << "played on the pad";
    std::filesystem::remove_all(save);
}

// The hospital chapter as the machine player recorded it, from the street below the flat (the chapter's key
// room): up the stairs, shot in the flat by the man who waits there, and the restart that leads on (no reload)
// to the last dream with the body where it fell; the title card, the bedside talk, the top floor walked past
// its doctors to the letter, the keycard and the lift, the entrance crossed to its front doors; and the way
// home, which has no score screen: it grades the chapter 15 and opens the next, in memory and in "saves.dat".
TEST(Sim, TheTwelfthChapterGoesFromTheAmbushThroughTheHospitalToTheNextChapter) {
    const auto save = std::filesystem::temp_directory_path() / ("velmora-sim-hospital-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    int rc = 0;
    std::string out = run(std::string("--room rmSequence12bDownstairs --chapter rmSequence12bDownstairs --seed 1 "
                                      "--frames 10850 --every 10 --save ") +
                              save.string() + " --timeline " + VELMORA_TESTS_DIR + "/tools/data/twelfth_chapter.timeline",
                          &rc, true);
    ASSERT_EQ(rc, 0) << out;
    std::vector<std::string> rooms;
    bool shot = false, bodyInDream = false, letterLeft = true, cardLeft = true;
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_FALSE(frames.empty()) << out;
    for (const nlohmann::json& f : frames) {
        const std::string room = f["room"];
        if (rooms.empty() || rooms.back() != room) rooms.push_back(room);
        bool letter = false, card = false;
        for (const auto& i : f["instances"]) {
            if (room == "rmSequence12b" && i["object"] == "objPlayerDead") shot = true;
            if (room == "rmSequence12c" && i["object"] == "objPlayerAnotherDead")
                bodyInDream = i["x"] == f["globals"]["playerx"] &&
                              i["y"].get<double>() == f["globals"]["playery"].get<double>() + 80;
            letter = letter || i["object"] == "objToken";
            card = card || i["object"] == "objKeycard";
        }
        if (room == "rmHospitalTopFloor") {
            letterLeft = letter;
            cardLeft = card;
        }
    }
    EXPECT_EQ(rooms, (std::vector<std::string>{"rmSequence12bDownstairs", "rmSequence12b", "rmSequence12c",
                                                "rmHospitalTitle", "rmHospitalCutscene", "rmHospitalTopFloor",
                                                "rmHospitalEntrance", "rmHospitalTransition", "rmSequence13Downstairs"}));
    EXPECT_TRUE(shot) << "the man was shot in the flat";
    EXPECT_TRUE(bodyInDream) << "the dream shows the body where it fell, 80 px lower";
    EXPECT_FALSE(letterLeft) << "the letter was taken on the top floor";
    EXPECT_FALSE(cardLeft) << "the keycard was taken on the top floor";
    const nlohmann::json& end = frames.back();
    EXPECT_EQ(end["globals"]["xbox"], 0) << "played on the keyboard";
    EXPECT_EQ(end["globals"]["grade"][12], 15);
    EXPECT_EQ(end["globals"]["levels"][13], 1) << "the next chapter is open";
    std::ifstream saves(save / "saves.dat");
    std::string masks, opened;
    ASSERT_TRUE(std::getline(saves, masks) && std::getline(saves, opened)) << "no saves.dat";
    ASSERT_GT(opened.size(), 13u);
    EXPECT_EQ(opened[13], '1') << "saves.dat keeps the next chapter open: " << opened;
    std::filesystem::remove_all(save);
}

// The chapter after the hospital as the machine player recorded it, from the street below the flat: in the
// gown up to the flat, the clothes out of the basket and the jacket on, back down to the wrecked car, the
// title card, the headquarters' first two floors fought clear and left by their lift, and the top floor:
// the chief's talk and his fight, his men down, the keys from the guard room, the cell opened, the prisoner
// met and laid on the floor, his talk from there (which gives up the files) and his end under the player's
// feet, the files taken; the lift back down to the car, the score screens and the next chapter's flat. The
// road is played on the keyboard and pointer and again on the pad.
TEST(Sim, TheThirteenthChapterGoesFromTheStreetUpTheHeadquartersAndBackToTheNextChapter) {
    struct Road {
        const char *timeline, *input;
        int end;
    };
    const Road roads[] = {{"thirteenth_chapter", "keyboard", 9500}, {"thirteenth_chapter_pad", "pad", 9700}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.timeline);
        int rc = 0;
        std::string out = run(std::string("--input ") + road.input +
                                  " --room rmSequence13Downstairs --chapter rmSequence13 --seed 1 --frames " +
                                  std::to_string(road.end) + " --every 10 --timeline " + VELMORA_TESTS_DIR +
                                  "/tools/data/" + road.timeline + ".timeline",
                              &rc, true);
        ASSERT_EQ(rc, 0) << out;
        std::vector<std::string> rooms;
        bool gown = false, dressed = false, chiefTalked = false, prisonerMet = false, chiefBody = false;
        bool groundTalk = false, executed = false, filesOut = false;
        int menLeft = -1;
        const nlohmann::json* top = nullptr;  // the top floor's last frame
        const std::vector<nlohmann::json> frames = printedFrames(out);
        ASSERT_FALSE(frames.empty()) << out;
        for (const nlohmann::json& f : frames) {
            const std::string room = f["room"];
            if (rooms.empty() || rooms.back() != room) rooms.push_back(room);
            int men = 0;
            for (const auto& i : f["instances"]) {
                const std::string kind = i["object"];
                if (kind == "objPlayerMouseHouse" && room == "rmSequence13Downstairs" && rooms.size() == 1)
                    gown = gown || i["sprite_index"] == "sprPWalkHospital";
                if (room == "rmSequence13" && f["globals"]["done"] == 1) dressed = true;
                if (kind == "objChief" && i["state"] == 2) chiefTalked = true;
                if (kind == "objPrisoner" && i["state"] == 2) prisonerMet = true;
                if (kind == "objAssassinGround" && i["state"] == 1) groundTalk = true;
                if (kind == "objAssassinDie") executed = true;
                if (kind == "objFiles" && i["on"] == 1) filesOut = true;
                chiefBody = chiefBody || i["sprite_index"] == "sprChiefDead";
                men += kind.rfind("objPolice", 0) == 0 && kind != "objPoliceHat";
            }
            if (room == "rmPoliceHQFloor2") menLeft = men;
            if (room == "rmPoliceHQFloor3") top = &f;
        }
        // Past the score's details the unlock screens come as the points allow.
        std::vector<std::string> road13(rooms.begin(), std::find(rooms.begin(), rooms.end(), "rmScoreDetails"));
        EXPECT_EQ(road13, (std::vector<std::string>{"rmSequence13Downstairs", "rmSequence13", "rmSequence13Downstairs",
                                                     "rmChapter", "rmPoliceHQFloor1", "rmPoliceHQFloor2",
                                                     "rmPoliceHQFloor3", "rmPoliceHQFloor1", "rmScore"}));
        EXPECT_EQ(rooms.back(), "rmSequence14");
        EXPECT_EQ(frames.back()["globals"]["xbox"], std::string(road.input) == "pad" ? 1 : 0) << "played on the " << road.input;
        EXPECT_TRUE(gown) << "he comes home in the hospital gown";
        EXPECT_TRUE(dressed) << "the jacket on, the flat's task is done";
        EXPECT_EQ(menLeft, 0) << "the second floor was fought clear before the lift went up";
        EXPECT_TRUE(chiefTalked) << "the chief talked and fought";
        EXPECT_TRUE(chiefBody) << "the chief bled to death in his office";
        EXPECT_TRUE(prisonerMet) << "the prisoner talked in his cell";
        EXPECT_TRUE(groundTalk) << "the man on the floor talked";
        EXPECT_TRUE(filesOut) << "his talk gave up the files";
        EXPECT_TRUE(executed) << "he was finished where he lay";
        ASSERT_NE(top, nullptr);
        EXPECT_EQ((*top)["globals"]["locked"], 0) << "the keys were taken";
        EXPECT_EQ((*top)["globals"]["done"], 1) << "the files taken, the floor is done";
        bool chief = false, prisoner = false, files = false, doorShut = true;
        for (const auto& i : (*top)["instances"]) {
            chief = chief || i["object"] == "objChief";
            prisoner = prisoner || i["object"] == "objPrisoner" || i["object"] == "objAssassinGround";
            files = files || (i["object"] == "objFiles" && i["on"] == 1);
            if (i["object"] == "objCellDoor") doorShut = i["solid"] == 1;
        }
        EXPECT_FALSE(chief);
        EXPECT_FALSE(doorShut) << "the cell door was opened";
        EXPECT_FALSE(prisoner) << "the prisoner is dead";
        EXPECT_FALSE(files) << "the files were taken";
    }
}

// The eighth chapter's road up the apartment building and down again, replayed: each floor's way back
// stands grey as it was placed, until the floor above is done; the call on the top floor opens the stairs
// down, and the car below drives on to the boss's house with every floor's flag set.
TEST(Sim, TheBuildingIsClimbedToItsPhoneAndLeftByTheCar) {
    int rc = 0;
    const std::string out = run(std::string("--room rmSequence8 --seed 1 --frames 8060 --print 3000,7550,8060 "
                                            "--only objTeleporter --timeline ") +
                                    VELMORA_TESTS_DIR + "/tools/data/eighth_chapter.timeline",
                                &rc, true);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_EQ(frames.size(), 3u) << out;
    const auto arrowTo = [](const nlohmann::json& frame, const char* room) {
        for (const auto& t : frame["instances"])
            if (t["nextroom"] == room) return t["sprite_index"].get<std::string>();
        return std::string("no exit to ") + room;
    };
    EXPECT_EQ(frames[0]["room"], "rmBuildingFloor2");
    EXPECT_EQ(arrowTo(frames[0], "rmBuildingFloor1"), "sprArrowGray") << "the way back, placed grey";
    EXPECT_EQ(arrowTo(frames[0], "rmBuildingFloor3"), "sprGoArrow");
    EXPECT_EQ(frames[1]["room"], "rmBuildingFloor3");
    EXPECT_EQ(frames[1]["globals"]["done"], 1) << "the call is taken";
    EXPECT_EQ(arrowTo(frames[1], "rmBuildingFloor2"), "sprGoArrow") << "the floor above is done";
    EXPECT_EQ(frames[2]["room"], "rmPhoneHomEntrance");
    for (const char* flag : {"done1", "done2", "done3", "done4"}) EXPECT_EQ(frames[2]["globals"][flag], 1) << flag;
}

// The machine player's road through the cleaver boss's house, replayed: the ground floor fought through, the
// cabin up, his fight won with the golf club and the club finish; he lies dead, the level is done, and the
// car drives to the score screen.
TEST(Sim, TheCleaverBossTimelineBeatsHimAndReachesTheScoreScreen) {
    // The seed of the recording, the frame just after the finish, and one on the score screen.
    const int seed = 8, finished = 10270, score = 10910;
    int rc = 0;
    std::string out = run("--room rmPhoneHomEntrance --chapter rmSequence8 --seed " + std::to_string(seed) +
                              " --frames " + std::to_string(score) + " --print " + std::to_string(finished) + "," +
                              std::to_string(score) + " --timeline " + VELMORA_TESTS_DIR +
                              "/tools/data/cleaver_boss.timeline",
                          &rc, true);
    ASSERT_EQ(rc, 0) << out;
    const std::vector<nlohmann::json> printed = printedFrames(out);
    ASSERT_EQ(printed.size(), 2u) << out;
    EXPECT_EQ(printed[0]["room"], "rmPhoneHomUpstairs");
    EXPECT_EQ(printed[0]["globals"]["done"], 1) << "the level is done";
    int standing = 0, clubbed = 0;
    for (const auto& i : printed[0]["instances"]) {
        const std::string o = i["object"];
        standing += o.rfind("objBoss2", 0) == 0;
        clubbed += o == "objDeadBody" && i["sprite_index"] == "sprBoss2Clubbed";
    }
    EXPECT_EQ(standing, 0) << "no stage of him is left";
    EXPECT_EQ(clubbed, 1) << "he lies where the club left him";
    EXPECT_EQ(printed[1]["room"], "rmScore");
}

TEST(Sim, RefusesBadArguments) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--room rmNoSuchRoom --frames 1", "no room named rmNoSuchRoom"},
        {"--frames many", "--frames takes a whole number"},
        {"--timeline /nonexistent/timeline.txt", "timeline.txt: missing"},
        {"--wat 1", "unknown option --wat"},
        {"--input wheel --frames 1", "--input takes keyboard, pad or touch, not \"wheel\""},
        {"--room rmAlley --chapter rmAlley --frames 1", "rmAlley is no chapter's start room"},
    };
    for (const auto& c : cases) {
        int rc = 0;
        std::string out = run(c.args, &rc);
        EXPECT_NE(rc, 0) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
    }
}

TEST(Timeline, EventsApplyAtTheirFrameAndHold) {
    auto t = vm::Timeline::parse(
        "# walk up, then fire\n2 key:W 1\n5 key:W 0\n3 pad0:RightX -0.5\n3 mouse:left 1\n4 finger:1 1 20 30\n"
        "4 pointer 100 50\n",
        "walk.txt");
    vm::Input in;
    for (std::uint64_t f = 1; f <= 5; ++f) {
        t.apply(f, in);
        EXPECT_EQ(in.keys['W'].down, f >= 2 && f < 5) << f;
        EXPECT_EQ(in.keys['W'].pressed, f == 2) << f;
        in.endFrame();
    }
    EXPECT_EQ(in.pads[0].axes[static_cast<int>(vm::PadAxis::RightX)], -0.5);
    EXPECT_TRUE(in.mouse[0].down);
    EXPECT_TRUE(in.fingers[1].touch.down);
    EXPECT_EQ(in.fingers[1].guiY, 30);
    EXPECT_EQ(in.mouseRoomX, 100);
}

TEST(Timeline, BadLinesAreReportedWithFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 key:W 1\n", "t.txt:1: the frame must be a whole number from 1"},
        {"\n3 key:NOPE 1\n", "t.txt:2: unknown input \"key:NOPE\""},
        {"3 pointer 1\n", "t.txt:1: pointer takes 2 value(s)"},
        {"3 key:W yes\n", "t.txt:1: \"yes\" is not a number"},
        {"3 finger:7 1 0 0\n", "t.txt:1: unknown input \"finger:7\""},
        {"3 pointer nan 4\n", "t.txt:1: \"nan\" is out of range"},
        {"3 pad0:LeftX 1e308\n", "t.txt:1: \"1e308\" is out of range"},
        {"3 pointer inf 4\n", "t.txt:1: \"inf\" is out of range"},
        {"-1 key:W 1\n", "t.txt:1: the frame must be a whole number from 1"},
    };
    for (const auto& [text, message] : cases) {
        try {
            vm::Timeline::parse(text, "t.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const vm::TimelineError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// Constants are compiled from the data's lists: a data folder changed since the build must stop the program
// before a renamed sprite or an extra room line misnames everything after it.
TEST(Sim, RefusesADataFolderWhoseListsDifferFromTheBuild) {
    struct Case {
        const char* file;
        std::string from, to, message;
    };
    const Case cases[] = {
        {"sprites/player.json", "\"sprLegs\"", "\"sprLegr\"", "\"sprLegr\" in the data but \"sprLegs\" in this build"},
        {"rooms/order.txt", "rmPause\n", "rmNew\nrmPause\n", "is \"rmNew\" in the data but \"rmPause\" in this build"},
    };
    for (const Case& c : cases) {
        vm::test::TempDir dir;
        std::filesystem::copy(VELMORA_DATA_DIR, dir.path() / "data", std::filesystem::copy_options::recursive);
        const auto path = dir.path() / "data" / c.file;
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer lists " << c.from;
        text.replace(at, c.from.size(), c.to);
        std::ofstream(path, std::ios::trunc) << text;
        int rc = 0;
        const std::string out = run("--frames 1 --data " + (dir.path() / "data").string(), &rc);
        EXPECT_NE(rc, 0) << c.file;
        EXPECT_NE(out.find("the data folder does not match this build"), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    int rc = 0;
    run("--frames 1", &rc);
    EXPECT_EQ(rc, 0);
}

// A recorded new game replayed from the title with the seed its header names, over `save`, past its last
// input by 300 frames (the part title has time to type its lines): the frames every `every`, with the
// instances of kind `only`.
std::vector<nlohmann::json> replayNewGame(const std::string& name, const std::filesystem::path& save, int every,
                                          const std::string& only = "objPartTitle") {
    const std::string timeline = std::string(VELMORA_TESTS_DIR) + "/tools/data/" + name + ".timeline";
    std::ifstream file(timeline);
    std::string line, seed;
    long last = 0;
    while (std::getline(file, line)) {
        if (const auto at = line.find(" with seed "); line.starts_with("# Fights through") && at != std::string::npos)
            seed = line.substr(at + 11, line.find(' ', at + 11) - at - 11);
        if (!line.empty() && line[0] != '#') last = std::stol(line);
    }
    if (seed.empty()) {
        ADD_FAILURE() << name << " does not name its seed";
        return {};
    }
    int rc = 0;
    const std::string out = run("--room rmMenu --seed " + seed + " --frames " + std::to_string(last + 300) +
                                    " --every " + std::to_string(every) + " --only " + only + " --save " +
                                    save.string() + " --timeline " + timeline,
                                &rc, true);
    EXPECT_EQ(rc, 0) << out.substr(0, 2000);
    return printedFrames(out);
}

// The first of the frames from `from` on that is in `room`; frames.size() when none is.
std::size_t firstIn(const std::vector<nlohmann::json>& frames, const std::string& room, std::size_t from) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i]["room"] == room) return i;
    return frames.size();
}

// Every level named is played with a mask put on in the mask menu that opens it.
void expectMaskedOn(const std::vector<nlohmann::json>& frames, std::initializer_list<const char*> levels) {
    for (const char* level : levels) {
        bool masked = false;
        for (std::size_t i = firstIn(frames, level, 0); i < frames.size(); ++i)
            masked = masked || (frames[i]["room"] == level && frames[i]["globals"]["maskon"] == 1);
        EXPECT_TRUE(masked) << level << " is played unmasked";
    }
}

// A new game played by the machine player from the title through the tutorial and the four chapters of the
// first part, replayed: every chapter ends on a score screen with a grade and opens the next in "saves.dat",
// and the run ends on the part title typing "PART TWO.". The timeline's first line names the command that
// recorded it (record it again after a change to a room or to the game on its road).
TEST(Sim, ANewGameIsPlayedThroughPartOneToThePartTwoTitle) {
    vm::test::TempDir save;
    const std::vector<nlohmann::json> frames = replayNewGame("part_one", save.path(), 10);
    ASSERT_FALSE(frames.empty());
    const auto firstIn = [&](const std::string& room, std::size_t from) { return ::firstIn(frames, room, from); };
    // Each chapter: its flat, a score screen after it, then the next chapter's flat (the part title after the
    // last) with the chapter graded and the next one open.
    const char* flats[] = {"rmSequence1", "rmSequence2", "rmSequence3", "rmSequence4", "rmPart"};
    std::size_t at = firstIn("rmTutorial", 0);
    ASSERT_LT(at, frames.size()) << "START GAME leads to the tutorial";
    for (int chapter = 0; chapter < 4; ++chapter) {
        SCOPED_TRACE(flats[chapter]);
        at = firstIn(flats[chapter], at);
        ASSERT_LT(at, frames.size()) << "the chapter's flat is never reached";
        const std::size_t score = firstIn("rmScore", at), next = firstIn(flats[chapter + 1], at);
        ASSERT_LT(score, next) << "no score screen before the next chapter";
        ASSERT_LT(next, frames.size()) << "the next chapter is never reached";
        const auto& globals = frames[next]["globals"];
        EXPECT_GT(globals["grade"][chapter].get<double>(), 0) << "the chapter was graded";
        EXPECT_EQ(globals["levels"][chapter + 1], 1) << "the next chapter is open";
        at = next;
    }
    // The part title types its first line, the second part's, whole, and goes on to the second.
    double typed = -1;
    bool second = false;
    std::string first;
    for (std::size_t i = at; i < frames.size(); ++i) {
        if (frames[i]["room"] != "rmPart" || frames[i]["instances"].size() != 1) continue;
        const auto& title = frames[i]["instances"][0];
        first = frames[i]["globals"]["parttitle"][0];
        if (title["current"] == 0) typed = std::max(typed, title["letter"].get<double>());
        second = second || title["current"] == 1;
    }
    EXPECT_EQ(first, "PART TWO.");
    EXPECT_GE(typed, 9) << "the first line is typed whole";
    EXPECT_TRUE(second) << "and then the second";
    std::ifstream saves(save.path() / "saves.dat");
    std::string masks, chapters;
    ASSERT_TRUE(std::getline(saves, masks) && std::getline(saves, chapters)) << "no saves.dat";
    ASSERT_GT(chapters.size(), 4u);
    EXPECT_EQ(chapters.substr(0, 5), "11111") << "saves.dat keeps the chapters of the first part open";
    expectMaskedOn(frames, {"rmTrainstationEntrance", "rmApartment1Entrance", "rmApartment2Entrance", "rmHouse1Downstairs"});
    EXPECT_TRUE(std::filesystem::exists(save.path() / "mask.nfo")) << "the mask menu never wrote its choice";
    // The run is cut on the part title and the game closed: started again over the same save area, CONTINUE's
    // chapter select stands on the second part's first chapter, the first part's chapters open and graded.
    expectPickedUp(continueFromTheTitle(save.path(), 0), 4, {0, 1, 2, 3, 4}, frames.back()["globals"]["grade"],
                   "rmSequence5");
}

// A new game played by the machine player to the end of the second storyline, replayed: the tutorial, every
// chapter of the first storyline, its credits and the rewind card, the second storyline to the bike ending
// and the run's restart at the title. A chapter with a score screen is graded on it and opens the next; the
// part titles type their first lines whole; every level of the first storyline is played with a mask worn;
// the ending's mask is won, and "saves.dat" keeps every chapter open.
TEST(Sim, ANewGameIsPlayedThroughBothStorylinesToTheRestartAfterTheLastEnding) {
    vm::test::TempDir save;
    const std::vector<nlohmann::json> frames = replayNewGame("whole_game", save.path(), 20);
    ASSERT_FALSE(frames.empty());
    const auto firstIn = [&](const std::string& room, std::size_t from) { return ::firstIn(frames, room, from); };
    // In story order, a row per chapter index.
    struct Chapter {
        const char *flat, *next;
        bool scored;  // a score screen comes between the two
        bool opensNext;  // the next chapter is open once its flat is reached
        const char* part = nullptr;  // the part title on the way, typed whole
    };
    const Chapter chapters[] = {
        {"rmSequence1", "rmSequence2", true, true},
        {"rmSequence2", "rmSequence3", true, true},
        {"rmSequence3", "rmSequence4", true, true},
        {"rmSequence4", "rmSequence5", true, true, "PART TWO."},
        {"rmSequence5", "rmSequence6", true, true},
        {"rmSequence6", "rmSequence7", true, true},
        {"rmSequence7", "rmSequence8", true, true},
        {"rmSequence8", "rmSequence9", true, true, "PART THREE."},
        {"rmSequence9", "rmSequence10", true, true},
        {"rmSequence10", "rmSequence11", true, true},
        {"rmSequence11", "rmSequence12", true, true},
        {"rmSequence12", "rmSequence12bDownstairs", true, true, "PART FOUR."},
        // The hospital has no score screen: its way home leads into the next chapter.
        {"rmSequence12bDownstairs", "rmSequence13", false, true},
        {"rmSequence13", "rmSequence14", true, true},
        {"rmSequence14", "rmMansionEntrance", true, true},
        // The story's last chapter is graded by its credits; the rewind card's chapter opens as it is played.
        {"rmMansionEntrance", "rmRewind", false, false, "PART FIVE."},
        {"rmMCBar", "rmMCSequence2", true, true},
        {"rmMCSequence2", "rmMCSequence3", true, true},
        // The phone company's bike rides straight on to the next flat.
        {"rmMCSequence3", "rmMCSequence4", false, false},
        {"rmMCSequence4", "rmBikeEnding", false, false},
    };
    std::size_t at = firstIn("rmTutorial", 0);
    ASSERT_LT(at, frames.size()) << "START GAME leads to the tutorial";
    for (int index = 0; index < static_cast<int>(std::size(chapters)); ++index) {
        const Chapter& c = chapters[index];
        SCOPED_TRACE(c.flat);
        at = firstIn(c.flat, at);
        ASSERT_LT(at, frames.size()) << "the chapter's flat is never reached";
        const std::size_t next = firstIn(c.next, at + 1);
        ASSERT_LT(next, frames.size()) << "the next chapter is never reached";
        const std::size_t score = firstIn("rmScore", at);
        if (c.scored) EXPECT_LT(score, next) << "no score screen before the next chapter";
        else EXPECT_GE(score, next) << "a score screen where none belongs";
        const nlohmann::json& g = frames[next]["globals"];
        if (c.scored) EXPECT_GT(g["grade"][index].get<double>(), 0) << "the chapter was graded";
        if (index == 15) EXPECT_EQ(g["grade"][15], 15) << "the credits grade the last chapter";
        if (c.opensNext) EXPECT_EQ(g["levels"][index + 1], 1) << "the next chapter is open";
        if (c.part) {
            double typed = -1;
            for (std::size_t i = at; i < next; ++i)
                if (frames[i]["room"] == "rmPart" && frames[i]["instances"].size() == 1 &&
                    frames[i]["globals"]["parttitle"][0] == c.part && frames[i]["instances"][0]["current"] == 0)
                    typed = std::max(typed, frames[i]["instances"][0]["letter"].get<double>());
            EXPECT_GE(typed, std::string(c.part).size()) << c.part << " is typed whole";
        }
        at = next;
    }
    // The bike ending's unlock restarts the run at the title, its mask won and the other ending's still to win.
    EXPECT_LT(firstIn("rmUnlock", at), firstIn("rmMenu", at));
    ASSERT_EQ(frames.back()["room"], "rmMenu") << "the run restarts at the title";
    const nlohmann::json& g = frames.back()["globals"];
    EXPECT_EQ(g["masks"][18], 1) << "the ending's mask";
    EXPECT_EQ(g["masks"][20], 0) << "the other ending's mask is still to win";
    // Every level of the first storyline.
    expectMaskedOn(frames, {"rmTrainstationEntrance", "rmApartment1Entrance", "rmApartment2Entrance",
                            "rmHouse1Downstairs", "rmHouse5Downstairs", "rmHouse2Downstairs", "rmHotelEntrance",
                            "rmBuildingFloor1", "rmHouse3Downstairs", "rmSwatDownstairs", "rmHouse4Middle",
                            "rmOfficeEntrance", "rmPoliceHQFloor1", "rmBossClubFloor1", "rmMansionEntrance"});
    std::ifstream saves(save.path() / "saves.dat");
    std::string masks, opened;
    ASSERT_TRUE(std::getline(saves, masks) && std::getline(saves, opened)) << "no saves.dat";
    EXPECT_EQ(opened, std::string(20, '1')) << "saves.dat keeps every chapter of both storylines open";
}

// In the hideout (frames printed with the dialogue panels): the hack's reading of the puzzle stands, `talk` is
// shown and `otherTalk` never, and the talk ends the job.
void expectHideoutTalk(const std::vector<nlohmann::json>& frames, double ending, const char* talk, const char* other) {
    bool talked = false, otherTalk = false, doneBelow = false;
    for (const nlohmann::json& f : frames) {
        if (f["room"] != "rmHideout") continue;
        EXPECT_EQ(f["globals"]["ending"], ending) << "the hack's reading of the puzzle, at frame " << f["frame"];
        for (const auto& i : f["instances"]) {
            talked = talked || i["object"] == talk;
            otherTalk = otherTalk || i["object"] == other;
        }
        doneBelow = doneBelow || f["globals"]["done"] == 1;
    }
    EXPECT_TRUE(talked) << talk << " was shown";
    EXPECT_FALSE(otherTalk) << other << " was not";
    EXPECT_TRUE(doneBelow) << "the talk ended the job";
}

// A new game played by the machine player as the whole road above, taking the letter token of each chapter
// of the first storyline on the way, replayed: each letter is found on the floor its token lies on, chapter
// by chapter; with all sixteen the puzzle is put together from the pause menu in the last chapter;
// the last chapter's hack reads it, the hideout's talk is the puzzle's, and that ending's mask is won before
// the run restarts at the title. "saves.dat" keeps every letter and the puzzle done.
TEST(Sim, ANewGameGathersEveryLetterOnTheWayAndEndsWithThePuzzleSolved) {
    vm::test::TempDir save;
    const std::vector<nlohmann::json> frames = replayNewGame("whole_game_letters", save.path(), 20, "objDialoguePanel");
    ASSERT_FALSE(frames.empty());
    // In story order: the letter of each chapter and the floor its token lies on.
    const std::pair<int, const char*> letters[] = {
        {13, "rmTrainstationEntrance"}, {10, "rmApartment1Upstairs"}, {2, "rmApartment2Upstairs"},
        {5, "rmHouse1Upstairs"},        {15, "rmHouse5Upstairs"},     {12, "rmHouse2Downstairs"},
        {8, "rmHotelSuite"},            {9, "rmBuildingFloor4"},      {6, "rmHouse3Basement"},
        {14, "rmSwatUpstairs"},         {0, "rmHouse4Right"},         {7, "rmOfficeFloor2"},
        {1, "rmHospitalTopFloor"},      {3, "rmPoliceHQFloor1"},      {4, "rmBossClubFloor3"},
        {11, "rmMansionEntrance"},
    };
    std::size_t last = 0;
    for (const auto& [letter, floor] : letters) {
        SCOPED_TRACE(floor);
        std::size_t found = 0;
        while (found < frames.size() && frames[found]["globals"]["letter"][letter] != 1) ++found;
        ASSERT_LT(found, frames.size()) << "letter " << letter << " is never found";
        EXPECT_EQ(frames[found]["room"], floor) << "letter " << letter;
        EXPECT_GT(found, last) << "after the chapter before";
        last = found;
    }
    std::size_t solved = last;
    while (solved < frames.size() && frames[solved]["globals"]["puzzledone"] != 1) ++solved;
    ASSERT_LT(solved, frames.size()) << "the puzzle is never put together";
    EXPECT_EQ(frames[solved]["room"], "rmPause");
    EXPECT_LT(firstIn(frames, "rmMCSequence4", last), solved) << "in the last chapter";
    expectHideoutTalk(frames, 1, "objFinalDialogue2", "objFinalDialogue");
    ASSERT_EQ(frames.back()["room"], "rmMenu") << "the run restarts at the title";
    const nlohmann::json& g = frames.back()["globals"];
    EXPECT_EQ(g["masks"][20], 1) << "the puzzle's ending's mask";
    EXPECT_EQ(g["masks"][18], 0) << "the bike ending's is still to win";
    std::ifstream saves(save.path() / "saves.dat");
    std::vector<std::string> lines;
    for (std::string line; std::getline(saves, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 46u) << "no saves.dat";
    EXPECT_EQ(lines[3], std::string(16, '1')) << "saves.dat keeps every letter";
    EXPECT_EQ(lines[45], "1") << "and the puzzle done";
}

// The raid's letter lies in the glass office, where the officers come once the raid is on: the machine player
// with --letters 1 takes it before the sniper's beams come on, and the road goes on to the next chapter.
TEST(Sim, TheRaidsLetterIsTakenBeforeItsBeamsOnTheWayToTheNextChapter) {
    vm::test::TempDir save;
    int rc = 0;
    const std::string out = run("--room rmSequence10 --seed 2 --frames 11500 --every 5 --only objLaser --save " +
                                    save.path().string() + " --timeline " + VELMORA_TESTS_DIR +
                                    "/tools/data/tenth_chapter_letter.timeline",
                                &rc, true);
    ASSERT_EQ(rc, 0) << out.substr(0, 2000);
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_FALSE(frames.empty()) << out.substr(0, 2000);
    // A death upstairs puts the floor back as it was entered, the letter with it: each time it is found counts.
    int takes = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i]["globals"]["letter"][14] != 1 || frames[i - 1]["globals"]["letter"][14] == 1) continue;
        ++takes;
        SCOPED_TRACE(frames[i]["frame"]);
        EXPECT_EQ(frames[i]["room"], "rmSwatUpstairs");
        ASSERT_EQ(frames[i]["instances"].size(), 2u) << "the two beams";
        for (const auto& beam : frames[i]["instances"]) EXPECT_EQ(beam["on"], 0) << "taken before the beams";
    }
    EXPECT_GT(takes, 0) << "the raid's letter is never found";
    EXPECT_EQ(frames.back()["room"], "rmSequence11") << "the next chapter's flat";
    EXPECT_EQ(frames.back()["globals"]["letter"][14], 1) << "the letter stays found";
}

// The rooms a run went through, in order, from the printed frames.
std::vector<std::string> roomsOf(const std::vector<nlohmann::json>& frames) {
    std::vector<std::string> rooms;
    for (const nlohmann::json& f : frames)
        if (rooms.empty() || rooms.back() != f["room"]) rooms.push_back(f["room"]);
    return rooms;
}

// The second storyline's last chapter as the machine player played it on the keyboard and pointer, once as a
// player who never put the letters together and once booted with a progress file where every letter is
// found, the puzzle put together from the pause menu on the way: from the rider's flat through the basement
// (the hack settles the ending), down the manhole to the hideout (its hidden mask, the talk of that ending,
// both janitors), up the ladder to the bike, the ride out and the unlock screen of the ending's mask, which
// restarts the run at the title. The restarted run reads back what was stored: the ending's mask and the
// hidden one, the other ending's mask still missing, the chapter open and graded, the puzzle as it ended.
TEST(Sim, EachEndingOfTheLastChapterPlaysFromTheRidersFlatToTheRestartOfTheRun) {
    struct Ending {
        const char *timeline, *saves;
        int frames;
        double ending;
        const char *talk, *otherTalk;
        int mask, otherMask;
        char puzzle;
    };
    const Ending endings[] = {
        {"nineteenth_chapter_unsolved", nullptr, 2730, 0, "objFinalDialogue", "objFinalDialogue2", 18, 20, '0'},
        {"nineteenth_chapter_solved", "letters_found.saves.dat", 3700, 1, "objFinalDialogue2", "objFinalDialogue", 20, 18, '1'},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.timeline);
        vm::test::TempDir save;
        const std::string data = std::string(VELMORA_TESTS_DIR) + "/tools/data/";
        if (e.saves) std::filesystem::copy_file(data + e.saves, save.path() / "saves.dat");
        int rc = 0;
        const std::string out = run("--room rmMCSequence4 --seed 1 --frames " + std::to_string(e.frames) +
                                        " --every 10 --only objDialoguePanel --save " + save.path().string() +
                                        " --timeline " + data + e.timeline + ".timeline",
                                    &rc, true);
        ASSERT_EQ(rc, 0) << out;
        const std::vector<nlohmann::json> frames = printedFrames(out);
        ASSERT_FALSE(frames.empty()) << out;
        // With every letter found, the puzzle is put together from the pause menu in the yard.
        std::vector<std::string> rooms{"rmMCSequence4", "rmMCSequence4Downstairs", "rmMCChapter", "rmJanitors",
                                       "rmHideout",     "rmJanitors",              "rmBikeEnding", "rmUnlock", "rmMenu"};
        if (e.saves) rooms.insert(rooms.begin() + 2, {"rmPause", "rmMCSequence4Downstairs"});
        EXPECT_EQ(roomsOf(frames), rooms);
        expectHideoutTalk(frames, e.ending, e.talk, e.otherTalk);
        const nlohmann::json& end = frames.back();
        const nlohmann::json& g = end["globals"];
        EXPECT_EQ(g["xbox"], 0) << "played on the keyboard";
        EXPECT_EQ(g["sequence"], "rmSequence1") << "the run began anew";
        EXPECT_EQ(g["masks"][e.mask], 1) << "the ending's mask";
        EXPECT_EQ(g["masks"][19], 1) << "the hideout's hidden mask";
        EXPECT_EQ(g["masks"][e.otherMask], 0) << "the other ending's mask is still to win";
        EXPECT_EQ(g["levels"][19], 1);
        EXPECT_EQ(g["grade"][19], 15);
        std::ifstream saves(save.path() / "saves.dat");
        std::vector<std::string> lines;
        for (std::string line; std::getline(saves, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 46u) << "no saves.dat";
        ASSERT_EQ(lines[0].size(), 26u);
        EXPECT_EQ(lines[0][e.mask], '1') << "saves.dat keeps the ending's mask: " << lines[0];
        EXPECT_EQ(lines[0][19], '1') << "and the hidden one";
        EXPECT_EQ(lines[0][e.otherMask], '0');
        ASSERT_EQ(lines[1].size(), 20u);
        EXPECT_EQ(lines[1][19], '1') << "saves.dat keeps the chapter open: " << lines[1];
        EXPECT_EQ(lines[5 + 19], "15") << "and its grade";
        EXPECT_EQ(lines[45], std::string(1, e.puzzle)) << "the puzzle as it was";
    }
}

// Each bonus chapter as the machine player played it from a real start: booted with a progress file that
// has reached the mansion, the title's CHAPTERS, the chapter select walked right to the bonus chapter, its
// title card, the floor fought clear (in the boat bar the tied man's three talks first), and the car, which
// shows no score screen but restarts the run at the title with the progress file as it was.
TEST(Sim, EachBonusChapterIsPickedOnTheChapterSelectAndItsCarRestartsTheRun) {
    struct Bonus {
        const char *timeline, *room;
        int seed, frames;
        bool talks;
    };
    for (const Bonus& b : {Bonus{"corvaneer", "rmCorvaneer", 2, 6600, true}, Bonus{"vexashow", "rmVexashow", 3, 15400, false}}) {
        SCOPED_TRACE(b.room);
        vm::test::TempDir save;
        const std::string data = std::string(VELMORA_TESTS_DIR) + "/tools/data/";
        std::filesystem::copy_file(data + "mansion_reached.saves.dat", save.path() / "saves.dat");
        int rc = 0;
        std::string out = run("--room rmMenu --seed " + std::to_string(b.seed) + " --frames " + std::to_string(b.frames) +
                                  " --every 10 --only objSacrifice --save " + save.path().string() + " --timeline " + data +
                                  b.timeline + ".timeline",
                              &rc, true);
        ASSERT_EQ(rc, 0) << out;
        const std::vector<nlohmann::json> frames = printedFrames(out);
        ASSERT_FALSE(frames.empty()) << out;
        EXPECT_EQ(roomsOf(frames),
                  (std::vector<std::string>{"rmMenu", "rmLevelSelect", "rmChapter", b.room, "rmMenu"}));
        bool done = false, talked = false;
        for (const nlohmann::json& f : frames) {
            if (f["room"] != b.room) continue;
            done = done || f["globals"]["done"] == 1;
            for (const auto& i : f["instances"]) talked = talked || i["state"] == 4;
        }
        EXPECT_TRUE(done) << "the floor was cleared";
        EXPECT_EQ(talked, b.talks) << "the tied man's talks";
        const nlohmann::json& end = frames.back();
        EXPECT_EQ(end["globals"]["xbox"], 0) << "played on the keyboard";
        EXPECT_EQ(end["globals"]["levels"][15], 1) << "the progress read again after the restart";
        EXPECT_EQ(end["globals"]["levels"][20], 0) << "the bonus chapters are open in memory only, until the select";
        EXPECT_EQ(end["globals"]["sequence"], "rmSequence1") << "the run began anew";
        std::ifstream saves(save.path() / "saves.dat");
        std::string masks, opened;
        ASSERT_TRUE(std::getline(saves, masks) && std::getline(saves, opened)) << "no saves.dat";
        EXPECT_EQ(opened, "11111111111111110000") << "a bonus chapter stores nothing";
    }
}

// The fish mask makes the talks French, as a player gets them: with a progress file in which the mask was
// found, the title's chapter select starts the fourth chapter, the mask menu is scrolled to the fish mask and
// it is worn. The party house's talks downstairs show the French pages, not the English ones; the bar, where
// the mask comes off, talks in English; the chapter is graded at the score screen and the grade kept in
// "saves.dat" on the way to the part title.
TEST(Sim, WithTheFishMaskWornAChaptersTalksAreFrench) {
    vm::test::TempDir save;
    const std::string data = std::string(VELMORA_TESTS_DIR) + "/tools/data/";
    std::filesystem::copy_file(data + "fish_mask_found.saves.dat", save.path() / "saves.dat");
    int rc = 0;
    std::string out = run("--room rmMenu --seed 1 --frames 8504 --every 10 --only objPhoneConversation --save " +
                              save.path().string() + " --timeline " + data + "fourth_chapter_french.timeline",
                          &rc, true);
    ASSERT_EQ(rc, 0) << out.substr(0, 2000);
    const std::vector<nlohmann::json> frames = printedFrames(out);
    ASSERT_FALSE(frames.empty()) << out.substr(0, 2000);
    EXPECT_EQ(roomsOf(frames), (std::vector<std::string>{"rmMenu", "rmLevelSelect", "rmChapter", "rmHouse1Downstairs",
                                                         "rmHouse1Upstairs", "rmHouse1Downstairs", "rmScore",
                                                         "rmScoreDetails", "rmBar1", "rmInterlude"}));
    const auto pagesOf = [](const char* language) {
        const std::string file = std::string(VELMORA_DATA_DIR) + "/text/conversations." + language + ".txt";
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return parseConversationFile(text, file).blocks;
    };
    const auto french = pagesOf("fr"), english = pagesOf("en");
    // Each page shown, by the room's block whose pages it is; an unknown page fails.
    const auto blockOf = [](const auto& blocks, const std::string& room, const std::string& upper, const std::string& lower) {
        for (const auto& [name, pages] : blocks)
            if (name.rfind(room + " ", 0) == 0)
                for (const ConvPage& p : pages)
                    if (p.upper == upper && p.lower == lower) return name;
        return std::string();
    };
    std::set<std::string> shown;  // the table and the block of each page shown
    for (const nlohmann::json& f : frames) {
        const nlohmann::json& g = f["globals"];
        if (f["room"] == "rmHouse1Upstairs") {
            EXPECT_EQ(g["maskindex"], 19) << "the fish mask was chosen at frame " << f["frame"];
            EXPECT_EQ(g["maskon"], 1) << "and is worn at frame " << f["frame"];
        }
        for (const nlohmann::json& box : f["instances"]) {
            const auto page = static_cast<std::size_t>(box["current"].get<double>());
            const std::string upper = box["line1"][page], lower = box["line2"][page], room = f["room"];
            const std::string fr = blockOf(french, room, upper, lower), en = blockOf(english, room, upper, lower);
            EXPECT_TRUE(fr.empty() != en.empty()) << "a page of one table at frame " << f["frame"] << ": " << upper;
            shown.insert(fr.empty() ? "en " + en : "fr " + fr);
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"fr rmHouse1Downstairs 0", "fr rmHouse1Downstairs 3", "en rmBar1 0"}))
        << "the mask worn, the talks are French; off in the bar, English";
    const nlohmann::json& end = frames.back()["globals"];
    EXPECT_EQ(end["xbox"], 0) << "played on the keyboard";
    EXPECT_EQ(end["grade"][3], 15) << "graded at the score screen";
    std::ifstream saves(save.path() / "saves.dat");
    std::vector<std::string> lines;
    for (std::string line; std::getline(saves, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 20u) << "no saves.dat";
    EXPECT_EQ(lines[5 + 3], "15") << "saves.dat keeps the grade";
    EXPECT_EQ(lines[0][19], '1') << "and the fish mask";
}

}  // namespace
