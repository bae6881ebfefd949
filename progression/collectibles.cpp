/*
 * Draws the hidden letters and masks, drops those found before and records new finds in the
 * progress lists. The token's alarm and the masks' creation code look themselves up in
 * global.letter or global.masks and remove or mark the instance; the draw methods then glint as
 * near() decides. scrTakeToken and scrTakeMask write those same lists and raise an objLetterFound,
 * which removes itself. A list may be shorter than the index asked for, which reads as not found.
 */
#include "progression/collectibles.hpp"

#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "levels/mission.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objToken)
VM_REGISTER(objSecretMask)
VM_REGISTER(objMaskCorpse)
VM_REGISTER(objCobraDead)
VM_REGISTER(objLocustDead)
VM_REGISTER(objWalrusDead)
VM_REGISTER(objLetterFound)

namespace {

// A player within `range` px, centre to centre, or mask 1 worn: the collectible glints.
bool near(const Instance& self, double range) {
    if (global.maskindex == 1) return true;
    for (objPlayer* p : world().all<objPlayer>())
        if (point_distance(self.x, self.y, p->x, p->y) <= range) return true;
    return false;
}

// An index past the end counts as locked, because setEntry grows the list only as far as the
// highest mask taken.
bool unlocked(int mask) {
    return mask >= 0 && static_cast<std::size_t>(mask) < global.masks.size() && global.masks[mask] == 1;
}

// A mask picture lying on the floor: raised and lit white while it glints, still otherwise.
void drawMaskPicture(Instance& self, SpriteId s, double frame, bool glint, double& dir) {
    if (!glint) {
        draw_sprite_ext(s, frame, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle,
                        self.image_blend, self.image_alpha);
        return;
    }
    // The absolute cosine keeps the lift between 0 and 1.5 px, so the picture never sinks below
    // its shadow. At 4 degrees a draw one bounce takes 45 draws; dir stands still while nobody is
    // near, so the bob resumes where it stopped.
    const double lift = std::abs(1.5 * geo::dcos(dir));
    draw_sprite_ext(s, frame, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle, c_black, 0.5);
    draw_sprite_ext(s, frame, self.x, self.y - lift, self.image_xscale, self.image_yscale, self.image_angle,
                    self.image_blend, self.image_alpha);
    // A white silhouette of the same picture, pulsing.
    d3d_set_fog(true, c_white, 0, 0);
    draw_sprite_ext(s, frame, self.x, self.y - lift, self.image_xscale, self.image_yscale, self.image_angle, c_white,
                    0.1 + 0.1 * geo::dcos(dir));
    // Fog is global drawing state: left on, it would paint whatever is drawn next white as well.
    d3d_set_fog(false, c_white, 0, 0);
    dir += 4;
}

}  // namespace

// ---- the letter token

void objToken::create() {
    sprite_index = sprToken;
    image_speed = 0;
    init = 0;
    dir = 0;
    // Until this alarm has run, init stays 0 and draw() shows nothing, so a letter already found
    // does not flash up before it is removed.
    alarm[0] = 2;
}

void objToken::alarmEvent(int n) {
    if (n != 0) return;
    // A token placed with its letter names the chapter's letter, as the room's own code for it does;
    // otherwise it takes the chapter's.
    if (letter >= 0) global.letter_target = letter;
    else letter = global.letter_target;
    init = 1;
    // The clamp keeps a negative letter out of the unsigned cast, where it would not give a usable
    // index.
    const auto i = static_cast<std::size_t>(std::max(0.0, letter));
    if (i < global.letter.size() && global.letter[i] == 1) instance_destroy();
}

void objToken::draw() {
    if (init == 0) return;
    if (near(*this, 32)) {
        image_speed = 0.25;
        draw_sprite_ext(sprite_index, image_index, x, y + std::abs(1.5 * geo::dcos(dir)), 1, 1, 0, image_blend,
                        image_alpha);
        dir += 4;
    } else {
        image_speed = 0;
        draw_sprite_ext(sprite_index, 0, x, y, 1, 1, 0, image_blend, image_alpha);
    }
}

// ---- the floor mask

int secretMaskOfRoom(RoomId room) {
    if (room == rmHideout) return 19;
    if (room == rmNoodleShop) return 17;
    if (room == rmPoliceHQFloor3) return 25;
    if (room == rmSecretSewer) return 22;
    return 0;
}

void objSecretMask::create() {
    sprite_index = sprMaskDropFront;
    image_speed = 0;
    // The frame doubles as the mask number, which is why image_speed must stay 0: an advancing
    // frame would turn it into another mask.
    image_index = secretMaskOfRoom(room());
    image_angle = random(360);
    dir = 0;
    if (unlocked(static_cast<int>(image_index))) instance_destroy();
}

void objSecretMask::draw() { drawMaskPicture(*this, sprite_index, image_index, near(*this, 24), dir); }

// ---- the masked corpses

void objMaskCorpse::create() {
    image_speed = 0;
    dir = 0;
    // mask() is virtual, so each corpse tests its own number. The answer is read once, here;
    // scrTakeMask changes the globals and not this field.
    taken = unlocked(mask()) ? 1 : 0;
}

void objCobraDead::create() {
    sprite_index = sprCobraDead;
    objMaskCorpse::create();
}
void objLocustDead::create() {
    sprite_index = sprLocustDead;
    objMaskCorpse::create();
}
void objWalrusDead::create() {
    sprite_index = sprWalrusDead;
    objMaskCorpse::create();
}

void objMaskCorpse::draw() {
    draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
    if (taken == 0) drawMaskPicture(*this, sprite_index, 1, near(*this, 24), dir);
}

// ---- the banner

void objLetterFound::create() {
    depth = -10000;
    dir = dir2 = 0;
}

void objLetterFound::draw() {
    // Rises from 0 to 1 at 180 degrees and falls back to 0 at 360. The outline below holds at 1
    // for the first half and only then fades; 360 / 5 gives the banner its 72 draws.
    const double factor = 0.5 - 0.5 * geo::dcos(dir2);
    if (dir2 < 360) dir2 += 5;
    const double outline = dir2 > 180 ? 0.5 - 0.5 * geo::dcos(dir2) : 1;
    drawWave(text, 3, dir, factor, outline);
    dir += 8;
    if (dir2 >= 360) instance_destroy();
}

// ---- taking

namespace {
void banner(const Instance& at, const std::string& text) {
    world().create<objLetterFound>(at.x, at.y)->text = "\"" + text + "\"";
}
// Fills the gap with zeros: entry 5 of an empty list makes six entries, the last one 1. A negative
// index is ignored.
void setEntry(std::vector<double>& list, int i) {
    if (i < 0) return;
    if (list.size() <= static_cast<std::size_t>(i)) list.resize(i + 1, 0.0);
    list[i] = 1;
}
}  // namespace

void scrTakeToken(objToken& token) {
    const int letter = static_cast<int>(token.letter);
    token.instance_destroy();
    sound_play(sndToken);
    banner(token, scrGetTokenLetter(letter));
    setEntry(global.letter, letter);
}

void scrTakeMask(const Instance& at, int mask) {
    setEntry(global.masks, mask);
    // newmasks is both the count and the next free slot: with 2 waiting, mask 21 goes to
    // newmask[2] and the count becomes 3. Taking a mask twice would list it twice. A count above 0
    // also makes afterGrading choose the mask unlock screen.
    const auto n = static_cast<std::size_t>(global.newmasks);
    if (global.newmask.size() <= n) global.newmask.resize(n + 1, 0.0);
    global.newmask[n] = mask;
    global.newmasks += 1;
    sound_play(sndToken);
    banner(at, scrMaskGetName(mask));
}

// ---- lookups

std::string scrGetTokenLetter(int letter) {
    static constexpr const char* kLetters = "IWASBORNINTHEUSA";
    return letter >= 0 && letter < 16 ? std::string(1, kLetters[letter]) : std::string();
}

int scrLevelGetPuzzle(int chapter) {
    // Each index 0 to 15 appears exactly once, so the sixteen chapters together give the whole
    // puzzle. Chapter 0 hides index 13, a "U".
    static constexpr int kLetterOfChapter[16] = {13, 10, 2, 5, 15, 12, 8, 9, 6, 14, 0, 7, 1, 3, 4, 11};
    return chapter >= 0 && chapter < 16 ? kLetterOfChapter[chapter] : -1;
}

std::string scrMaskGetName(int mask) {
    // The position is the mask number, so the order must hold; the bound of 26 below has to follow
    // the length of this list.
    static constexpr const char* kNames[] = {"Mallor", "Tibbet", "Grell", "Quillon", "Ostro Van", "Tesk",
                                             "Golvik", "Ulmoth", "Vosk", "Hobrin", "Selk", "Dravo", "Haskel",
                                             "Mirro", "Pellam", "Tolvo", "Wexlor", "Yelmo", "Kelbo", "Dunmo",
                                             "Vorrel", "Wulfo", "Grisby", "Vantil", "Hestle", "Zolbek"};
    return mask >= 0 && mask < 26 ? kNames[mask] : std::string();
}
