// Conversations: the catalogue of every conversation of the game (which room and key opens which pages,
// with which portrait and what it changes), the lookup that opens one, and the conversation box that is
// read page by page.
//
// Contract. A lookup is made in the current room with a key; it finds at most one entry. When it finds one
// it creates exactly one box with at least one page, writes the portrait and its zoom on every room
// controller, and carries out the entry's side effects at once, before the first page shows. When it finds
// none it logs which room and key were asked for and creates no box, so callers that wait for the box to go
// away go on at once. While a box exists other objects wait: the level clock stops, walking does nothing.
// The box closes itself after its last page or when a page button is held; nothing else should read it
// but its existence (the story controller draws its current page).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "text/language.hpp"  // custom_draw_set_font, which the pages are drawn with
#include "engine/value.hpp"

// The two object types that serve as keys, named here so that the catalogue does not depend on the story
// objects themselves.
enum class ConvObject { None, AnsweringMachine, OpenedBox };

// A conversation key: a small number chosen by the caller (its talk counter or state) or one of the two
// object keys. A number never matches an object key.
struct ConvKey {
    ConvObject object = ConvObject::None;
    double number = 0;
    ConvKey(double n) : number(n) {}  // NOLINT: a number is the common key
    ConvKey(ConvObject o) : object(o) {}  // NOLINT
    bool operator==(const ConvKey&) const = default;
};
inline const ConvKey kKeyAnsweringMachine{ConvObject::AnsweringMachine};
inline const ConvKey kKeyOpenedBox{ConvObject::OpenedBox};

// The conversation box.
struct objPhoneConversation : vm::Instance {
    VM_CLASS(objPhoneConversation, vm::Instance)
    std::vector<std::string> line1, line2;  // the upper and lower rows of each page
    double messages = 0;                    // index of the last page
    double current = 0;                     // index of the page shown
    vm::SpriteId sprite;                    // the speaker's portrait
    double index = 0;                       // portrait frame
    double indexspeed = 0.15;               // portrait frames per step; 0 holds a still portrait
    double reload = 10;                     // frames of pause after the box opened or turned a page
    double skip = 0;                        // frames a skip button has been held
    PRESS_LATCHES
    VM_FIELDS(line1, line2, messages, current, sprite, index, indexspeed, reload, skip, PRESS_LATCH_FIELDS)

    void create() override;
    void step() override;
    void globalMouseReleased(int button) override;
    void globalMousePressed(int button) override;
    void globalMouseHeld(int button) override;

    // The next page, or closing after the last; the pause starts again.
    void nextPage();
    void close();
};

// The page step of the gamepad path, run as the box.
void scrXboxConversationStart(objPhoneConversation& self);

// Opens the conversation of the current room for `key` in the language in use (French while mask 19 is
// worn), at the caller's position. Returns the new box, or no instance when the room has no such entry.
// When the Russian table cannot give an entry it names (its pages are missing or short), the English
// table answers instead and the notice below comes up over the game, which goes on.
vm::Id scrGetMessageUniversal(ConvKey key, const vm::Instance* caller = nullptr);
// The English table alone (the fallback of the others).
vm::Id scrGetMessage(ConvKey key, const vm::Instance* caller = nullptr);

// What the player is asked when a Russian conversation failed; shown in Russian whatever the language.
inline constexpr std::string_view kConversationFailureNotice =
    "возникла ошибка! Скажите разработчику уровень с ошибкой";

// The notice of a failed lookup: drawn over everything for a few seconds, in the way of nothing.
struct objConversationNotice : vm::Instance {
    VM_CLASS(objConversationNotice, vm::Instance)
    std::string text;
    double timer = 300;  // frames left on screen
    VM_FIELDS(text, timer)
    void step() override;
    void drawGui() override;
};

// ---- the catalogue, for tools and tests

enum class ConvEffect { None, Phone, Package, Done, Files, LightCyan, LightYellow, LightRed };
// Which pages a tutorial entry shows: the gamepad's, the touch controls' or the keyboard's.
enum class ConvInput { Gamepad, Touch, Keyboard };

struct ConvEntry {
    vm::RoomId room;
    vm::RoomId room2;      // a second room served by the same entry, or none
    bool anyKey = false;   // the room's single entry answers to every key
    ConvKey key = 0.0;
    vm::SpriteId portrait;
    double frame = 0;      // start frame of the portrait
    bool still = false;    // the portrait holds `frame`
    int pages = 1;         // page count of the entry (of each input variant)
    ConvEffect effect = ConvEffect::None;
    bool inputVariants = false;  // the tutorial's entries: pages for each input setup
    vm::RoomId pagesRoom;        // where the pages are another room's, that room (the files are written once)
};
// The English catalogue: every entry, in table order.
const std::vector<ConvEntry>& conversationCatalogue();
// The catalogue a language's table holds: the Russian one has entries of its own, its own dream faces and
// portraits; the French one ("fr") is frenchCatalogue(); every other language follows the English.
const std::vector<ConvEntry>& conversationCatalogue(std::string_view language);
// The French catalogue, which answers while mask 19 is worn; a room or key it lacks is answered by the
// table of the language in use.
const std::vector<ConvEntry>& frenchCatalogue();

struct ConvPage {
    std::string upper, lower;
};
// The pages of an entry in a language ("en"), for an input variant where the entry has them; empty when the
// language's file lacks them. The keyboard variant's "{keys}" is left as written.
const std::vector<ConvPage>& conversationPages(std::string_view language, const ConvEntry& entry,
                                               ConvInput input = ConvInput::Gamepad);
// Problems found reading a language's file ("file:line: what is wrong"), for the catalogue check.
const std::vector<std::string>& conversationFileProblems(std::string_view language);
// The movement keys as the tutorial names them: up, left, down, right joined, the arrow keys read "arrow".
std::string tutorialMoveKeys(std::string up, std::string left, std::string down, std::string right);

// The longest row of a page, in characters: English, Russian (in letters, not bytes) and French.
inline constexpr std::size_t kConvLineMax = 31;
inline constexpr std::size_t kConvLineMaxRu = 48;
inline constexpr std::size_t kConvLineMaxFrench = 34;
// The portrait's zoom on the room controllers for an entry in a language.
double conversationZoom(std::string_view language, const ConvEntry& entry);
// The font number the pages are drawn with, and the widest row in pixels: from the box's left margin to
// where the portrait panel begins beside the upper row, on the narrowest view that shows a conversation
// (384 pixels wide).
inline constexpr int kConvPageFont = 19;
inline constexpr double kConvRowWidth = 236;
