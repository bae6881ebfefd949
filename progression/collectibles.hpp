// What the level rooms hide: one letter token in each of the first sixteen chapters (the pieces of the letter
// puzzle) and the secret masks, four on the floor and three on the corpses of men who wore them. Each glints
// when a player is near or wears mask 1; the player's pick-up takes them (player/pickup.cpp) and floats a
// banner. Taking one changes the progress values in memory only: "saves.dat" keeps it at its next save.
#pragma once

#include <string>
#include <vector>

#include "progression/collectible_globals.hpp"
#include "engine/object.hpp"

// A letter token: two frames after creation it takes its letter from global.letter_target and leaves at
// once when that letter was found before.
struct objToken : vm::Instance {
    VM_CLASS(objToken, vm::Instance)
    double letter = -1;  // 0 to 15; a room places its token with the chapter's letter, or leaves it to the chapter
    double init = 0;    // 1 once it has its letter
    double dir = 0;     // the bob's phase
    VM_FIELDS(letter, init, dir)
    void create() override;
    void alarmEvent(int n) override;
    void draw() override;
};

// A mask on the floor; its frame is its mask, which the room gives. Gone at once when already unlocked.
struct objSecretMask : vm::Instance {
    VM_CLASS(objSecretMask, vm::Instance)
    double dir = 0;
    VM_FIELDS(dir)
    void create() override;
    void draw() override;
};

// A dead man still wearing a mask: frame 0 the body, frame 1 the mask, drawn until it is taken.
struct objMaskCorpse : vm::Instance {
    VM_CLASS(objMaskCorpse, vm::Instance)
    double taken = 0;
    double dir = 0;
    VM_FIELDS(taken, dir)
    void create() override;
    void draw() override;
    virtual int mask() const { return 0; }
};
struct objCobraDead : objMaskCorpse {
    VM_CLASS(objCobraDead, objMaskCorpse)
    void create() override;
    int mask() const override { return 24; }
};
struct objLocustDead : objMaskCorpse {
    VM_CLASS(objLocustDead, objMaskCorpse)
    void create() override;
    int mask() const override { return 23; }
};
struct objWalrusDead : objMaskCorpse {
    VM_CLASS(objWalrusDead, objMaskCorpse)
    void create() override;
    int mask() const override { return 21; }
};

// The banner of a find: the letter or the mask's name rising across the middle of the screen for 72 frames.
struct objLetterFound : vm::Instance {
    VM_CLASS(objLetterFound, vm::Instance)
    std::string text;
    double dir = 0, dir2 = 0;
    VM_FIELDS(text, dir, dir2)
    void create() override;
    void draw() override;
};

// Taking a token: its letter found, the banner raised, the token gone.
void scrTakeToken(objToken& token);
// Taking mask `mask` found at `at`: unlocked, listed for the unlock screen, the banner raised.
void scrTakeMask(const vm::Instance& at, int mask);

// The capital letter of letter index 0 to 15 ("" for any other).
std::string scrGetTokenLetter(int letter);
// The letter index hidden in chapter 0 to 15, or -1.
int scrLevelGetPuzzle(int chapter);
// The name a mask is shown by ("" for no mask).
std::string scrMaskGetName(int mask);
// The mask a floor mask in `room` stands for (0, always unlocked, in rooms without one).
int secretMaskOfRoom(vm::RoomId room);
