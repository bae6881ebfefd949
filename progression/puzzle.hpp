// The letter puzzle over the pause picture: sixteen sockets drop in, the letters found lie scattered about,
// and the player drags them into the sockets with an on-screen cursor. A letter dropped on a socket of its
// own glyph locks in; once all sixteen hold theirs the row glows, and the first time the puzzle is marked
// solved, an achievement unlocks and "saves.dat" is written. Nothing of the placement outlives a visit.
#pragma once

#include "controls/controls.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct objPuzzle : vm::Instance {
    VM_CLASS(objPuzzle, vm::Instance)
    double mousex = 200, mousey = 127;  // the cursor
    double off = 0;                     // 1 while everything slides out
    double factor = 0;                  // the glow's strength, 0 to 1
    double currentletter = 0;           // the next socket of the finished-row display
    int surf1 = -1;                     // the glow layer
    PRESS_LATCHES
    VM_FIELDS(mousex, mousey, off, factor, currentletter, surf1, PRESS_LATCH_FIELDS)
    void create() override;
    void destroy() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;
    void globalMousePressed(int button) override;
    void globalMouseReleased(int button) override;
};

struct objLetterSocket : vm::Instance {
    VM_CLASS(objLetterSocket, vm::Instance)
    double target = 0;   // the glyph that locks in here
    double addy = -160;  // the drop-in
    VM_FIELDS(target, addy)
    void create() override;
    void step() override;
    void draw() override;
};

// A loose letter; its frame is its glyph.
struct objLetter : vm::Instance {
    VM_CLASS(objLetter, vm::Instance)
    double follow = 0;  // 1 while dragged
    double check = 0;   // 1 once dragged over a socket
    double addx = 0;    // the slide-in from a side
    VM_FIELDS(follow, check, addx)
    void create() override;
    void step() override;
    void draw() override;
};

// A letter locked into its socket.
struct objLetterDone : vm::Instance {
    VM_CLASS(objLetterDone, vm::Instance)
    vm::SpriteId glowsprite;
    VM_FIELDS(glowsprite)
    void create() override;
    void step() override;
};

// The sockets: their x (all at y 118) and the glyph each takes; letter i belongs in socket i.
inline constexpr double kSocketX[16] = {30, 54, 76, 98, 122, 144, 166, 188, 212, 234, 258, 280, 302, 326, 348, 370};
inline constexpr int kSocketGlyph[16] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 7, 8, 9, 10, 11, 3, 2};
inline constexpr double kSocketY = 118;

// The loose letters of the letters found, scattered over the middle band.
void scrCreateLetters();
// The locked-in and glow pictures of glyph code 0 to 11 (I W A S B O R N T H E U); none for another code.
vm::SpriteId scrGetLetterSprite(int code);
vm::SpriteId scrGetGlowSprite(int code);

void scrXboxPuzzlePress(objPuzzle& self);
void scrXboxPuzzleRelease(objPuzzle& self);
void scrXboxPuzzleQuit(objPuzzle& self);
