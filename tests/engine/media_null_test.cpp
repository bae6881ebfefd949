// The media layer as the headless backend keeps it: colours, surfaces, text measure, screenshots and sprites
// made at run time, and sounds and music streams.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/backend/null/null_backend.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/text.hpp"
#include "tests/support/test_world.hpp"

namespace vm {
namespace {

using test::LogCapture;

TEST(MediaColour, MakesAndMergesColoursWithBlueInTheHighByte) {
    struct Case {
        // Red is the low byte, so pure blue is 255 x 65536 = 16711680. Hue runs from 0 to 255,
        // which puts yellow at a sixth of it, 42.5. A merge rounds each channel: a quarter of the
        // way from red to lime is 191.25 red and 63.75 green, kept as 191 and 64.
        int got, want;
    } cases[] = {
        {make_colour_rgb(255, 0, 0), 255},
        {make_colour_rgb(0, 0, 255), 16711680},
        {make_colour_rgb(300, -5, 127.6), 255 | 128 << 16},  // clamped and rounded
        {make_colour_hsv(0, 0, 2), 0x020202},                // the floor layers' clear grey
        {make_colour_hsv(0, 255, 255), c_red},
        {make_colour_hsv(42.5, 255, 255), c_yellow},
        {make_colour_hsv(85, 255, 255), c_lime},
        {make_colour_hsv(127.5, 255, 255), c_aqua},
        {make_colour_hsv(170, 255, 255), c_blue},
        {make_colour_hsv(255, 255, 255), c_red},  // the top of the hue scale is red again
        {merge_colour(c_black, c_white, 0.5), c_gray},
        {merge_colour(c_red, c_lime, 0.25), 191 | 64 << 8},
        {merge_colour(c_fuchsia, c_aqua, 0), c_fuchsia},
        {merge_colour(c_fuchsia, c_aqua, 1), c_aqua},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

class MediaNull : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The tests below that expect 320 or 200 for the GUI or a screenshot take those numbers
        // from this room.
        load("rmMediaNull", "size 320 200\n");
    }
    // The cast is unchecked and holds only while the test world runs on the NullBackend.
    NullAudio& audio() { return static_cast<NullBackend&>(w().backend()).nullAudio(); }
};

TEST_F(MediaNull, SurfacesAreKeptWithTheirSizesAndNeverComeBackAfterFreeOrLoss) {
    const int a = surface_create(64, 32), b = surface_create(10, 10);
    ASSERT_GE(a, 0);
    EXPECT_TRUE(surface_exists(a));
    EXPECT_EQ(surface_get_width(a), 64);
    EXPECT_EQ(surface_get_height(a), 32);
    // A size of zero or less makes no surface and gives -1, which is also the width reported for a
    // surface that is gone.
    EXPECT_EQ(surface_create(0, 10), -1);
    EXPECT_EQ(surface_create(10, -1), -1);

    // Targets nest; freeing the current target leaves it.
    EXPECT_TRUE(surface_set_target(a));
    // The targets now stack as a, then b. Freeing b drops it from the top and makes a current, so
    // the first reset has a to leave and the second finds nothing and returns false.
    EXPECT_TRUE(surface_set_target(b));
    surface_free(b);
    EXPECT_FALSE(surface_exists(b));
    EXPECT_EQ(renderer().surfaceTarget(), a);
    EXPECT_TRUE(surface_reset_target());
    EXPECT_FALSE(surface_reset_target());
    EXPECT_FALSE(surface_set_target(b));

    // Asks for the same size as the freed b, the case where handing the old id out again would be
    // easiest to miss.
    const int c = surface_create(10, 10);
    EXPECT_NE(c, b) << "a freed id must not name a new surface";
    // Loss takes every surface at once, and scripts learn of it through surface_exists.
    renderer().loseSurfaces();
    EXPECT_FALSE(surface_exists(a));
    EXPECT_FALSE(surface_exists(c));
    EXPECT_EQ(surface_get_width(a), -1);
}

TEST_F(MediaNull, DrawStateReadsBackAndRefusesUnknownBlendModes) {
    LogCapture log;
    draw_set_blend_mode(bm_subtract);
    EXPECT_EQ(draw_get_blend_mode(), bm_subtract);
    // 2 is not a known mode. The state goes to bm_normal rather than staying at bm_subtract, and
    // one message is logged.
    draw_set_blend_mode(2);
    EXPECT_EQ(draw_get_blend_mode(), bm_normal);
    EXPECT_EQ(log.count("draw_set_blend_mode"), 1);
    // Alpha is clamped, so 1.7 reads back as 1.
    draw_set_alpha(1.7);
    EXPECT_EQ(draw_get_alpha(), 1);
    // The GUI is the screen's size until it is given one.
    EXPECT_EQ(display_get_gui_width(), 320);
    // The GUI size may be fractional and must not be rounded on the way.
    display_set_gui_size(341.5, 192);
    EXPECT_EQ(display_get_gui_width(), 341.5);
    EXPECT_EQ(display_get_gui_height(), 192);
}

TEST_F(MediaNull, TextMeasuresByTheFontWithHashLineBreaksAndWrapping) {
    draw_set_font(assets().fontByNumber(19));
    // One line's height in this font is the unit for the checks below, so they do not depend on
    // the face's exact metrics.
    const double line = string_height("A");
    ASSERT_GT(line, 0);
    EXPECT_GT(string_width("AB"), string_width("A"));
    EXPECT_EQ(string_width(""), 0);
    EXPECT_EQ(string_height("one#two#three"), 3 * line);
    // The width of a text with breaks is that of its widest line, here the middle one.
    EXPECT_EQ(string_width("ab#abcd#a"), string_width("abcd"));
    // A separation of 30 is the step from one line to the next; the last line adds its own height,
    // which gives 30 + line. A width of -1 means no wrapping, and a separation of -1 the font's
    // own step.
    EXPECT_EQ(string_height_ext("a#b", 30, -1), 30 + line);
    // Wrapping breaks at spaces; a word wider than the width keeps a line of its own.
    const double w = string_width("aaa bbb");
    // A line exactly as wide as the limit still fits, so "aaa bbb" stays together and only "ccc"
    // moves down.
    EXPECT_EQ(string_height_ext("aaa bbb ccc", -1, w), 2 * line);
    // The long word is not cut although it is wider than the limit, and "b" follows on the second
    // line.
    EXPECT_EQ(string_height_ext("aaaaaaaaaaaa b", -1, string_width("aa")), 2 * line);
    // Russian and accented letters are measured by real glyphs, and a font's size shows in its measure.
    EXPECT_GT(string_width("Привет"), string_width("Пр"));
    for (char32_t c : {U'П', U'ж', U'é', U'ß', U'Ё'}) EXPECT_TRUE(fonts().hasGlyph(draw_get_font(), c));
    draw_set_font(assets().fontByNumber(3));
    EXPECT_GT(string_height("A"), line);
}

// Conversation pages and mask texts are shown in capitals in every language.
TEST(MediaText, CapitalsOfLatinFrenchAndCyrillicLetters) {
    // In the last row a lead byte followed by a space is malformed: it is copied as it stands, and
    // the letter after it is still capitalised. The literal is split after \xFF because the b
    // would otherwise be read as another hex digit.
    struct Case {
        const char* why;
        std::string in, out;
    } cases[] = {
        {"Latin, digits and signs", "pick up 3 guns, #go!", "PICK UP 3 GUNS, #GO!"},
        {"Russian, with yo", "ёжик в тумане, съешь", "ЁЖИК В ТУМАНЕ, СЪЕШЬ"},
        {"the rest of Cyrillic", "ђѓєѕіїјљњћќўџѐѝ", "ЂЃЄЅІЇЈЉЊЋЌЎЏЀЍ"},
        {"French accents and ligatures", "à âme, ça été où? œuvre, ÿ, æ", "À ÂME, ÇA ÉTÉ OÙ? ŒUVRE, Ÿ, Æ"},
        {"capitals stay capitals", "ÉTÉ ЖУК Œ", "ÉTÉ ЖУК Œ"},
        {"no single capital: kept", "ß ÷", "ß ÷"},
        {"other scripts and malformed bytes pass unchanged", "日本 \xD0 a\xFF" "b \xD1", "日本 \xD0 A\xFF" "B \xD1"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_upper(c.in), c.out) << c.why;
}

TEST_F(MediaNull, EveryFontOfTheTableOpensItsFace) {
    // An empty table would let the loop pass without checking a font.
    ASSERT_FALSE(assets().fonts().empty());
    for (int i = 0; i < int(assets().fonts().size()); ++i)
        EXPECT_NE(fonts().face(FontId{i}), nullptr) << assets().fonts()[i].name;
    // The numbers the game asks for by number are all there.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})
        EXPECT_TRUE(assets().fontByNumber(n).valid()) << n;
}

TEST_F(MediaNull, AMissingFaceIsToldOnceAndTheDefaultFaceStandsIn) {
    // Builds a small data folder in the test's own directory, with the tables and the room order
    // written out and no sprites or sounds.
    const auto data = dir_.path() / "data";
    std::filesystem::create_directories(data / "fonts");
    std::filesystem::create_directories(data / "sprites");
    std::filesystem::create_directories(data / "sounds");
    std::filesystem::create_directories(data / "rooms");
    // This is the only face file copied, so Gone.ttf cannot be found.
    std::filesystem::copy_file(std::filesystem::path(VELMORA_DATA_DIR) / "fonts" / kDefaultFace, data / "fonts" / kDefaultFace);
    // Both fonts have size 12, so their measures can be compared directly.
    std::ofstream(data / "fonts" / "fonts.json") << R"({"fntGone": {"number": 3, "face": "Gone.ttf", "size": 12},
                                                       "fntReal": {"number": 4, "face": "DejaVuSans.ttf", "size": 12}})";
    std::ofstream(data / "sprites" / "sprites.json") << "{}";
    std::ofstream(data / "sounds" / "sounds.json") << "{}";
    std::ofstream(data / "rooms" / "order.txt") << "rmFonts\n";
    // The folder has to be complete by now, because the world is made from it here.
    make({.dataDir = data});
    load("rmFonts", "size 64 64\n");
    // Capturing starts after loading, so the one message expected below has to come when the
    // missing face is first used for measuring.
    LogCapture log;
    draw_set_font(assets().fontByNumber(3));
    // Two texts are measured with the missing face, to show that the second does not log the
    // message again.
    const double gone = string_width("Hello"), again = string_width("Hello, again");
    draw_set_font(assets().fontByNumber(4));
    EXPECT_EQ(gone, string_width("Hello"));
    EXPECT_EQ(again, string_width("Hello, again"));
    EXPECT_EQ(log.count("Gone.ttf"), 1);
}

TEST_F(MediaNull, ScreenshotIsABmpOfTheScreenThatLoadsBackAsASprite) {
    ASSERT_TRUE(screen_save("pause.bmp"));
    // The file name leads back to the same place for saving and for loading, so the picture just
    // written can be read at once.
    const SpriteId s = sprite_add("pause.bmp", 1, 0, 0);
    ASSERT_TRUE(sprite_exists(s));
    EXPECT_EQ(sprite_get_width(s), 320);
    EXPECT_EQ(sprite_get_height(s), 200);
    // A deleted sprite has width 0, unlike a lost surface, which has -1.
    sprite_delete(s);
    EXPECT_FALSE(sprite_exists(s));
    EXPECT_EQ(sprite_get_width(s), 0);

    LogCapture log;
    // A name that climbs out of the folder is refused both for writing and for reading.
    EXPECT_FALSE(screen_save("../pause.bmp"));
    EXPECT_FALSE(sprite_add("../pause.bmp", 1, 0, 0).valid());
    EXPECT_FALSE(sprite_add("nothing.bmp", 1, 0, 0).valid());
    // This file exists but holds no picture, so its message must differ from the one for a missing
    // file.
    save().writeText("text.bmp", "not an image");
    EXPECT_FALSE(sprite_add("text.bmp", 1, 0, 0).valid());
    EXPECT_EQ(log.count("nothing.bmp: missing"), 1);
    EXPECT_EQ(log.count("text.bmp: not a BMP or PNG"), 1);
}

TEST_F(MediaNull, SpriteFromASurfaceTakesTheClippedRectangle) {
    const int s = surface_create(40, 30);
    // The rectangle starts at 30, 20 and asks for 20 x 20, but the surface ends at 40, 30, so 10 x
    // 10 is left. The origin 2, 3 is not changed by the clipping.
    const SpriteId a = sprite_create_from_surface(s, 30, 20, 20, 20, 2, 3);
    ASSERT_TRUE(sprite_exists(a));
    EXPECT_EQ(sprite_get_width(a), 10);
    EXPECT_EQ(sprite_get_height(a), 10);
    EXPECT_EQ(sprite_get_xoffset(a), 2);
    EXPECT_EQ(sprite_get_number(a), 1);
    EXPECT_NE(sprite_create_from_surface(s, 0, 0, 40, 30, 0, 0), a);
    surface_free(s);
    // With its surface freed there is nothing to copy, and the result is an invalid id.
    EXPECT_FALSE(sprite_create_from_surface(s, 0, 0, 4, 4, 0, 0).valid());
}

TEST(MediaImage, ReadsTheSizeOfBmpAndPngFiles) {
    // Five pixels of three bytes make rows of 15 bytes, padded to 16. With the 54 bytes of headers
    // the file has 54 + 48 = 102 bytes.
    const std::string bmp = encode_bmp(std::vector<std::uint8_t>(5 * 3 * 3, 7), 5, 3);
    EXPECT_EQ(bmp.size(), 54u + 16 * 3) << "rows are padded to four bytes";
    auto s = image_file_size(bmp);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 5);
    EXPECT_EQ(s->h, 3);
    // The length 24 is given because the data holds zero bytes, at which a plain C string would
    // end. PNG stores its sizes with the high byte first, so 01 02 is 258 and 30 is 48.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x02\0\0\0\x30", 24);
    s = image_file_size(png);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 258);
    EXPECT_EQ(s->h, 48);
    // The right first letters are not enough when the header is cut short.
    EXPECT_FALSE(image_file_size("BM"));
    EXPECT_FALSE(image_file_size(std::string(30, 'x')));
    // Heights as a damaged header gives them: -2^31 has no positive counterpart in 32 bits.
    auto withHeight = [&](std::uint32_t h) {
        std::string b = bmp;
        // The height sits at byte 22 of a BMP, low byte first. The change is made on a copy, so
        // each case starts from the good file.
        for (int k = 0; k < 4; ++k) b[22 + k] = char((h >> (8 * k)) & 0xff);
        return image_file_size(b);
    };
    EXPECT_FALSE(withHeight(0x80000000u));
    // The largest positive height is refused too, though it can be held in 32 bits.
    EXPECT_FALSE(withHeight(0x7fffffffu));
    ASSERT_TRUE(withHeight(std::uint32_t(-3)));
    EXPECT_EQ(withHeight(std::uint32_t(-3))->h, 3);  // top-down rows
}

// ---- sound

TEST_F(MediaNull, SoundsPlayForTheirRecipesLengthAndLoopsUntilStopped) {
    const SoundId blip = assets().addSound({"sndTestBlip", {{"dur", 0.5}}});
    audio_play_sound(blip, 10, false);
    EXPECT_TRUE(audio_is_playing(blip));
    // At 60 steps a second, 30 steps are exactly the 0.5 seconds of the recipe. The sound still
    // counts as playing there and ends with the next step.
    steps(30);
    EXPECT_TRUE(audio_is_playing(blip));
    steps(1);
    EXPECT_FALSE(audio_is_playing(blip));

    audio_play_sound(blip, 3, true);
    // 200 steps are several times the sound's length, so only looping can keep it playing.
    steps(200);
    EXPECT_TRUE(audio_is_playing(blip));
    audio_stop_sound(blip);
    EXPECT_FALSE(audio_is_playing(blip));
    // The backend records each play in order, which makes entry 1 the looping one.
    ASSERT_EQ(audio().played().size(), 2u);
    EXPECT_EQ(audio().played()[1].priority, 3);
    EXPECT_TRUE(audio().played()[1].loop);
}

TEST_F(MediaNull, BusyVoicesGoToTheSoundOfEqualOrHigherPriority) {
    const SoundId low = assets().addSound({"sndTestLow", {{"dur", 1}}});
    const SoundId lower = assets().addSound({"sndTestLower", {{"dur", 1}}});
    const SoundId high = assets().addSound({"sndTestHigh", {{"dur", 1}}});
    // Fills every voice with loops, which never end by themselves, so a new sound can start only
    // by taking a voice from one of them.
    for (int i = 0; i < Audio::kVoices; ++i) audio_play_sound(low, 5, true);
    audio_play_sound(lower, 4, false);
    EXPECT_FALSE(audio_is_playing(lower)) << "every voice holds a sound above it";
    // Equal priority is enough to take a voice. Only one is taken, so the lower sound goes on in
    // the others.
    audio_play_sound(high, 5, false);
    EXPECT_TRUE(audio_is_playing(high));
    EXPECT_TRUE(audio_is_playing(low));
    audio_stop_all();
    EXPECT_FALSE(audio_is_playing(low));
    EXPECT_FALSE(audio_is_playing(high));
}

TEST_F(MediaNull, MusicStreamsOpenOggInPlaceOfMp3AndAMissingFileIsToldOnce) {
    // The content is no real music: the headless backend only has to find the file, under the .ogg
    // name although .mp3 is asked for.
    ASSERT_TRUE(save().writeText("Track.ogg", "stand-in"));
    const StreamId a = audio_create_stream("Track.mp3");
    ASSERT_TRUE(audio().stream(a)->found);
    audio_play_sound(a, 100, true);
    audio_sound_gain(a, 0.35);
    EXPECT_TRUE(audio_is_playing(a));
    EXPECT_EQ(audio().stream(a)->gain, 0.35);

    LogCapture log;
    // The same missing file is opened twice but logged once, while the name with a folder in it
    // gets a message of its own. Each call still returns an id that can be used without harm:
    // playing b does nothing.
    const StreamId b = audio_create_stream("Missing.mp3");
    const StreamId c = audio_create_stream("Missing.mp3");
    const StreamId d = audio_create_stream("../Track.ogg");
    audio_play_sound(b, 100, true);
    EXPECT_FALSE(audio_is_playing(b));
    EXPECT_TRUE(audio_is_playing(a)) << "several streams at once";
    EXPECT_EQ(log.count("Missing.mp3"), 1);
    EXPECT_EQ(log.count("not a plain file name"), 1);
    EXPECT_FALSE(audio().stream(d)->found);
    (void)c;

    audio_stop_sound(a);
    EXPECT_FALSE(audio_is_playing(a));
    audio_destroy_stream(a);
    // The id of a destroyed stream may still be held by a caller, and playing it must not open the
    // music again.
    audio_play_sound(a, 100, true);
    EXPECT_FALSE(audio_is_playing(a)) << "a closed stream stays closed";
}

TEST(MediaSynth, RendersRecipesExactlyAndRepeatably) {
    const auto r = parse_sound_recipe(nlohmann::json::parse(R"([
        {"wave": "sine", "freq": 100, "dur": 1, "vol": 0.5, "attack": 0, "release": 0},
        {"wave": "noise", "freq": 4000, "delay": 1.5, "dur": 0.5, "vol": 0.25}])"));
    // The length is where the last layer ends: 1.5 of delay plus 0.5 of sound.
    EXPECT_EQ(r.seconds(), 2);
    const auto s = synthesize(r, 8000);
    ASSERT_EQ(s.size(), 16000u);
    int crossings = 0, peak = 0;
    // The sine's second: 100 waves cross zero twice each, about 200 times, and a volume of 0.5
    // peaks near half of 32767. The recipe sets attack and release to 0, so no fade lowers the
    // peak.
    for (int i = 1; i < 8000; ++i) {
        crossings += (s[i - 1] < 0) != (s[i] < 0);
        peak = std::max(peak, std::abs(int(s[i])));
    }
    EXPECT_NEAR(crossings, 200, 2);
    EXPECT_NEAR(peak, 16384, 40);
    // From 1.0 to 1.5 seconds no layer sounds, and the samples must be exactly zero.
    for (int i = 8000; i < 12000; ++i) ASSERT_EQ(s[i], 0) << "silence between the layers, at " << i;
    int noisePeak = 0;
    for (int i = 12000; i < 16000; ++i) noisePeak = std::max(noisePeak, std::abs(int(s[i])));
    EXPECT_GT(noisePeak, 4000);
    // A volume of 0.25 limits the noise to a quarter of the 16-bit range, 8192.
    EXPECT_LE(noisePeak, 8192);
    // The noise has to come out the same on a second run, so it may not depend on anything outside
    // the recipe and the rate.
    EXPECT_EQ(synthesize(r, 8000), s);
}

TEST(MediaSynth, RefusesBrokenRecipesSayingWhy) {
    struct Case {
        // A misspelt key is refused rather than ignored, so it cannot quietly leave a default in
        // place.
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"wave": "hum"})", "unknown wave"},
        {R"({"freqency": 200})", "unknown key \"freqency\""},
        {R"({"dur": 0})", "\"dur\""},
        {R"({"freq": "high"})", "not a number"},
        {R"([])", "no layers"},
        {R"([3])", "not an object"},
    };
    for (const auto& c : cases) {
        try {
            parse_sound_recipe(nlohmann::json::parse(c.json));
            // Reached only when the parser did not throw.
            ADD_FAILURE() << c.json << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.json << ": " << e.what();
        }
    }
}

TEST_F(MediaNull, EverySoundOfTheTableHasAWorkingRecipe) {
    for (const auto& s : assets().sounds()) {
        // The exception is caught inside the loop, so one broken recipe is reported by name and
        // the rest are still checked.
        try {
            EXPECT_GT(parse_sound_recipe(s.recipe).seconds(), 0) << s.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << s.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace vm
