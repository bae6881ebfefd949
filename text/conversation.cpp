/*
 * Turns a room and a key into an open conversation box, then runs that box until it closes. A
 * lookup goes from a catalogue entry to a block name, from there to the pages in the language's
 * text file, and ends in a box that holds copies of those rows. A Russian lookup that reports a
 * fault has not yet created a box or changed the room, which lets the same request be repeated in
 * English. Parsed page files stay in a static cache, so page references remain valid. The open box
 * takes input from buttons when global.xbox is 1 and from the mouse otherwise.
 */
#include "text/conversation.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <tuple>

#include "core/globals.hpp"
#include "core/lights.hpp"
#include "levels/objectives.hpp"
#include "core/core.hpp"
#include "core/room_controller.hpp"
#include "core/room_controller_parts.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objPhoneConversation)
VM_REGISTER(objConversationNotice)

// ---- the page files

namespace {

// The police files, which the talks on the police station's top floor make takeable.

// The pages of one language, by block header ("rmSequence1 objAnsweringMachine", "rmTutorial 0 keyboard").
struct PageFile {
    // A block with a header but no pages is kept as an empty list, which lookups treat like a
    // missing block.
    std::map<std::string, std::vector<ConvPage>, std::less<>> blocks;
    std::vector<std::string> problems;
};

std::string trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

PageFile readPages(const std::filesystem::path& file) {
    PageFile pf;
    std::ifstream in(file);
    const std::string name = file.filename().string();
    if (!in) {
        pf.problems.push_back(name + ": cannot be read");
        return pf;
    }
    std::string line, block;
    // n also counts blank and comment lines, so a reported position matches the line in the file.
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string t = trim(line);
        if (t.empty() || t.starts_with("//")) continue;
        const std::string at = name + ":" + std::to_string(n) + ": ";
        if (t.front() == '[') {
            if (t.back() != ']') {
                pf.problems.push_back(at + "a block header ends with ]");
                // Forgetting the block makes the pages under a bad header get reported too,
                // instead of being added to the block before it.
                block.clear();
                continue;
            }
            // A lone "[" has already failed the check above, so at least two characters are left
            // and size() - 2 cannot wrap around.
            block = trim(std::string_view(t).substr(1, t.size() - 2));
            if (pf.blocks.count(block)) pf.problems.push_back(at + "block [" + block + "] is written twice");
            // Creates the block even if no page follows, so a second header of that name is
            // noticed. The pages of a repeated block are appended to the first one's.
            pf.blocks[block];
            continue;
        }
        if (block.empty()) {
            pf.problems.push_back(at + "a page stands before any block");
            continue;
        }
        ConvPage page;
        // Only the first bar splits: "a | b | c" gives the upper row "a" and the lower row "b |
        // c". Without a bar the lower row stays empty.
        if (const auto bar = t.find('|'); bar == std::string::npos) {
            page.upper = t;
        } else {
            page.upper = trim(std::string_view(t).substr(0, bar));
            page.lower = trim(std::string_view(t).substr(bar + 1));
        }
        pf.blocks[block].push_back(std::move(page));
    }
    return pf;
}

// Loaded once per data folder and language; tests and the game share the data folder.
const PageFile& pagesOf(std::string_view language) {
    // Adding to a std::map does not move its elements, so references handed out earlier survive
    // the loading of another language. A file that could not be read is cached as well and is not
    // tried again.
    static std::map<std::tuple<std::string, std::string>, PageFile> cache;
    const std::filesystem::path dir = assets().dataDir() / "text";
    auto key = std::make_tuple(dir.string(), std::string(language));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, readPages(dir / ("conversations." + std::string(language) + ".txt"))).first;
    return it->second;
}

// The key as block headers write it. anyKey is tested first because such an entry carries an
// unused key of 0. Numbers lose their fraction: 2.0 becomes "2".
std::string keyText(const ConvEntry& e) {
    if (e.anyKey) return "any";
    switch (e.key.object) {
        case ConvObject::AnsweringMachine: return "objAnsweringMachine";
        case ConvObject::OpenedBox: return "objOpenedBox";
        case ConvObject::None: break;
    }
    return std::to_string(static_cast<long>(e.key.number));
}

std::string_view inputText(ConvInput i) {
    switch (i) {
        case ConvInput::Gamepad: return "gamepad";
        case ConvInput::Touch: return "touch";
        case ConvInput::Keyboard: return "keyboard";
    }
    return "";
}

// Must give the header text exactly, since the block is found by equality. Tutorial key 2 with the
// keyboard gives "rmTutorial 2 keyboard". An entry with a pagesRoom reads that room's block
// although it is opened in its own.
std::string blockName(const ConvEntry& e, ConvInput input) {
    const RoomId room = e.pagesRoom.valid() ? e.pagesRoom : e.room;
    std::string b = std::string(assets().name(room)) + " " + keyText(e);
    if (e.inputVariants) b += " " + std::string(inputText(input));
    return b;
}

// The key for the log. Unlike keyText it keeps a fraction, so 2.5 is logged as asked for.
std::string describe(ConvKey key) {
    switch (key.object) {
        case ConvObject::AnsweringMachine: return "objAnsweringMachine";
        case ConvObject::OpenedBox: return "objOpenedBox";
        case ConvObject::None: break;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", key.number);
    return buf;
}

// The first match in table order wins, so an any-key entry hides whatever follows it for its room.
// Keys compare by object and number together: the answering machine key also holds number 0 but
// does not equal ConvKey(0.0). The pointer refers into a static catalogue and stays valid.
const ConvEntry* findEntry(std::string_view language, RoomId room, ConvKey key) {
    for (const ConvEntry& e : conversationCatalogue(language)) {
        if (e.room != room && e.room2 != room) continue;
        if (e.anyKey || e.key == key) return &e;
    }
    return nullptr;
}

// Removes the first `c` from `s`.
void dropFirst(std::string& s, char c) {
    if (auto p = s.find(c); p != std::string::npos) s.erase(p, 1);
}

ConvInput inputInUse() {
    if (global.xbox != 1) return ConvInput::Keyboard;
    return global.controller_connected == 1 ? ConvInput::Gamepad : ConvInput::Touch;
}

void applyEffect(ConvEffect effect) {
    // Sets every light, not just the matching ones: those of another colour get a target of 0, so
    // one talk's light replaces the last one's.
    auto light = [](int colour) {
        for (objLight* l : world().all<objLight>()) l->targetstrength = l->color == colour ? 1 : 0;
    };
    switch (effect) {
        case ConvEffect::None: break;
        case ConvEffect::Phone: global.phone = 1; break;
        case ConvEffect::Package: global.package = 1; break;
        case ConvEffect::Done: global.done = 1; break;
        case ConvEffect::Files:
            for (objFiles* f : world().all<objFiles>()) f->on = 1;
            break;
        case ConvEffect::LightCyan: light(c_aqua); break;
        case ConvEffect::LightYellow: light(c_yellow); break;
        case ConvEffect::LightRed: light(c_red); break;
    }
}

// What a lookup found: the box it opened, or what went wrong when the language's table names an entry it
// cannot give.
struct Opened {
    Id box;
    std::string fault;
};

bool frenchMaskWorn() { return global.maskindex == 19 && global.maskon == 1; }

// Under the French mask the French table answers what it holds; the rest stays in the language in use.
bool frenchAnswers(ConvKey key) { return frenchMaskWorn() && findEntry("fr", room(), key); }

// Whatever can fail comes before the box is created, so an unsuccessful call leaves no box,
// portrait or effect behind. The fault text is set only for a Russian page count that does not
// match; a missing entry gives an empty fault and no box.
Opened lookup(std::string_view language, ConvKey key, const Instance* caller) {
    const ConvEntry* e = findEntry(language, room(), key);
    if (!e) {
        log_warning("conversation: room " + std::string(assets().name(room())) + " has no conversation for key " +
                    describe(key));
        return {};
    }
    // blockName ignores the input of an entry without variants, so Gamepad is only a filler there.
    const ConvInput input = e->inputVariants ? inputInUse() : ConvInput::Gamepad;
    const std::vector<ConvPage>* pages = &conversationPages(language, *e, input);
    // Any difference counts: for an entry of seven pages, eight fail just as six do.
    if (language == "ru" && static_cast<int>(pages->size()) != e->pages)
        return {Id{}, "conversation: [" + blockName(*e, input) + "] has " + std::to_string(pages->size()) +
                          " Russian pages of " + std::to_string(e->pages)};
    // A French entry without pages borrows the English block of the same name, but keeps its own
    // portrait, frame and effect.
    if (pages->empty() && language != "en") pages = &conversationPages("en", *e, input);
    if (pages->empty()) {
        log_warning("conversation: no pages for [" + blockName(*e, input) + "] in any language");
        return {};
    }
    auto* box = world().create<objPhoneConversation>(caller ? caller->x : 0, caller ? caller->y : 0);
    const double zoom = conversationZoom(language, *e);
    for (objEffector* fx : world().all<objEffector>()) {
        fx->image_xscale = fx->image_yscale = zoom;
        fx->sprite = e->portrait;
    }
    box->sprite = e->portrait;
    box->index = e->frame;
    // step() adds indexspeed to the frame each time, so 0 holds the portrait where it starts.
    if (e->still) box->indexspeed = 0;
    for (const ConvPage& p : *pages) {
        std::string lower = p.lower;
        // The key names are put in when the box opens, so a later change of keys does not reach a
        // box already open. Just the first "{keys}" of a lower row is replaced, and upper rows are
        // not searched.
        if (const auto k = lower.find("{keys}"); k != std::string::npos)
            lower.replace(k, 6, tutorialMoveKeys(global.upkey, global.leftkey, global.downkey, global.rightkey));
        box->line1.push_back(p.upper);
        box->line2.push_back(lower);
    }
    // Seven pages give 6. The list cannot be empty here, so the last index is never -1.
    box->messages = static_cast<double>(box->line1.size()) - 1;
    applyEffect(e->effect);
    return {box->id, {}};
}

}  // namespace

const std::vector<ConvPage>& conversationPages(std::string_view language, const ConvEntry& entry, ConvInput input) {
    // Gives callers a lasting empty list to refer to when the block is missing.
    static const std::vector<ConvPage> none;
    const PageFile& pf = pagesOf(language);
    auto it = pf.blocks.find(blockName(entry, input));
    return it == pf.blocks.end() ? none : it->second;
}

const std::vector<std::string>& conversationFileProblems(std::string_view language) {
    return pagesOf(language).problems;
}

// Works on its own copies of the names. "W", "A", "S", "D" give "WASD"; "&", "%", "(", "'" give
// "arrow", because the up key alone is replaced by the word and the other three vanish. With "&",
// "A", "S", "D" the result is "arrowASD".
std::string tutorialMoveKeys(std::string up, std::string left, std::string down, std::string right) {
    if (auto p = up.find('&'); p != std::string::npos) up.replace(p, 1, "arrow");
    for (char c : {'%', '\'', '('}) dropFirst(up, c);
    for (std::string* k : {&left, &down, &right})
        for (char c : {'&', '%', '\'', '('}) dropFirst(*k, c);
    return up + left + down + right;
}

// A phone is drawn at 1.4 in Russian and 1 elsewhere, the mask letter at 1.9 against 1, and other
// portraits at 1.9 against 1.5.
double conversationZoom(std::string_view language, const ConvEntry& entry) {
    // Russian pages are drawn smaller beside a larger portrait, the parcel letter's too; a phone stays small.
    if (language == "ru") return entry.portrait == sprPhone ? 1.4 : 1.9;
    return entry.portrait == sprPhone || entry.portrait == sprMaskLetter ? 1 : 1.5;
}

// ---- lookups

Id scrGetMessage(ConvKey key, const Instance* caller) {
    return lookup(frenchAnswers(key) ? "fr" : "en", key, caller).box;
}

Id scrGetMessageUniversal(ConvKey key, const Instance* caller) {
    // Languages other than Russian take the English table here, and a worn French mask goes ahead
    // of Russian where the French table has the key.
    if (currentLanguageCode() != "ru" || frenchAnswers(key)) return scrGetMessage(key, caller);
    Opened ru = lookup("ru", key, caller);
    // An empty fault does not promise a box: a key the Russian table lacks also ends here, and is
    // not tried in English.
    if (ru.fault.empty()) return ru.box;
    log_warning(ru.fault + "; the English conversation is shown");
    auto* notice = world().create<objConversationNotice>(0, 0);
    notice->text = std::string(kConversationFailureNotice);
    // The failed attempt stopped before its effect, so the effect is not applied twice.
    return scrGetMessage(key, caller);
}

// ---- the notice

void objConversationNotice::step() {
    // Counts down before testing, so a timer of 300 ends the notice on its 300th step.
    timer -= 1;
    if (timer <= 0) instance_destroy();
}

void objConversationNotice::drawGui() {
    draw_set_font(fntDate);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    // The margins are 8 pixels left and right and 4 above and below, which is why the text starts
    // at 16, 12 in a panel that starts at 8, 8.
    const double w = string_width(text) + 16, h = string_height(text) + 8;
    draw_set_alpha(0.8);
    draw_set_colour(c_black);
    draw_rectangle(8, 8, 8 + w, 8 + h, false);
    // Only the panel is see-through; the text is drawn at full strength.
    draw_set_alpha(1);
    draw_set_colour(c_white);
    draw_text(16, 12, text);
}

// ---- the box

void objPhoneConversation::create() {
    if (global.xbox == 1) scrInitXboxButtons(*this);
}

// With messages at 2, calls lead from page 0 to 1 to 2, and the third call closes the box.
void objPhoneConversation::nextPage() {
    if (current < messages) {
        current += 1;
    } else {
        close();
    }
    // This pause holds back mouse clicks only; the button path in step() does not read it.
    reload = 10;
}

void scrXboxConversationStart(objPhoneConversation& self) { self.nextPage(); }

void objPhoneConversation::close() {
    // The check makes a second close in the same step harmless.
    if (alive()) instance_destroy();
}

void objPhoneConversation::step() {
    if (global.xbox == 1) {
        // One press turns one page, however long it lasts: presstart stays 1 until both buttons
        // are up. Held on, the press raises skip from 0 to 30 over the next 30 steps, and the step
        // after that closes the box.
        if (checkbutton(0, getid(5)) >= 1 || checkbutton(0, getid(11)) >= 1) {
            if (presstart == 0) {
                presstart = 1;
                scrXboxConversationStart(*this);
            } else if (skip < 30) {
                skip += 1;
            } else {
                close();
            }
        } else {
            presstart = 0;
            skip = 0;
        }
        // The box may have closed just above, and its counters should not run on after that.
        if (!alive()) return;
    }
    if (reload > 0) reload -= 1;
    index += indexspeed;
}

void objPhoneConversation::globalMousePressed(int button) {
    // A click during the pause is dropped, not kept for later.
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Left) || reload > 0) return;
    nextPage();
}

void objPhoneConversation::globalMouseHeld(int button) {
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Right)) return;
    // The first 30 calls only count; the 31st closes the box.
    if (skip < 30) {
        skip += 1;
        return;
    }
    close();
}

void objPhoneConversation::globalMouseReleased(int button) {
    if (global.xbox == 1 || button != static_cast<int>(MouseButton::Right)) return;
    // Without this, several short presses would add up to a skip.
    skip = 0;
}
