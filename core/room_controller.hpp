// The room controller of gameplay rooms and its arena variant: fades and the room changes they end in, the
// aim point and its cursor, screen shake, the level clock, the street title, pause capture and the reload
// after a death. Other objects act on a controller only through its protocol fields (fade, next, nextroom,
// newsong, song, restart, action, uzisnd, blackx).
#pragma once

#include <string>

#include "controls/controls.hpp"
#include "core/effector_globals.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"

struct objEffector;
// Finishes a pause capture asked for in the frame before; false when none was.
bool effectorPauseTaken(objEffector& self);

struct objEffector : vm::Instance {
    VM_CLASS(objEffector, vm::Instance)
    double fade = 0;     // 1: fading out toward the end-of-fade action
    double amount = 0;   // 0 black to 180 clear
    double next = 0;     // at the end of the fade go to nextroom
    vm::RoomId nextroom;
    double newsong = 0;  // switch the music to `song` when going to nextroom
    std::string song;    // a track in the form the music player takes; empty for none
    double restart = 0;  // at the end of the fade restart the whole run
    double action = 0;   // cursor icon: 0 none, 1 a knocked-down enemy under the player, 2 a weapon near
    double blackx = 0;   // letterbox bar height, closing by itself
    double bamount = 0;  // strength of the mask halo
    std::string leveltitle;
    double levelshow = 240;
    double uzisnd = 0;
    PRESS_LATCHES
    int c_cursor = 0xFFFFFF;
    int bm_cursor = 1;
    bool hasPlayedSFX = false;
    double width = 0, height = 0;  // the display, read again every frame
    vm::SpriteId sprite;           // speaker portrait, drawn by the story controller
    int phonecolor1 = 0, phonecolor2 = 0;
    double brus = 0;
    double vlastx = 0, vlasty = 0;  // the view's place before the screen shake, recorded every step
    // Working fields of the heads-up display, which runs in the controller's name.
    double ammoy = -32, dir = 0, update = 0, showfinished = 0;
    std::string scorestring, ammostring, finishstring;
    double finish = 0, showammo = 0, maxammo = 0;
    int color1 = 0, color2 = 0;
    // 1 while the room is drawn once more without the aim cursor, for the picture behind the pause menu.
    double pausepicture = 0;
    VM_FIELDS(fade, amount, next, nextroom, newsong, song, restart, action, blackx, bamount, leveltitle, levelshow,
              uzisnd, PRESS_LATCH_FIELDS, c_cursor, bm_cursor, hasPlayedSFX, width, height, sprite, phonecolor1,
              phonecolor2, brus, vlastx, vlasty, ammoy, dir, update, showfinished, scorestring, ammostring,
              finishstring, finish, showammo, maxammo, color1, color2, pausepicture)

    void create() override;
    // Finishes a pause capture asked for in the frame before, once that frame is drawn without the cursor.
    void beginStep() override { effectorPauseTaken(*this); }
    void step() override;
    void roomStart() override;
    void draw() override;
    void keyPressed(int key) override;

    // The key-press R handler; the bound restart key runs it too.
    virtual void restartKey();
    // Key press Escape: the pause capture, once the fade-in is complete.
    virtual void escapeKey();

protected:
    // The fields' starting values, and the aim point as an offset from the screen centre.
    void initFields();
    void initAim();
    // One frame of the fade: in by 5, or out by 10, or the end of a fade-out whose action is now due.
    enum class FadeStep { In, Out, Ended };
    FadeStep advanceFade();
    void postLoad();
    void shake();
    void endOfFade();
    void placeAimPoint();
    void drawActionIcon(double ax, double ay);
    void drawCursor(double ax, double ay, int colour, int blend);
    void drawStreetTitle();
    void drawWash();
};

// The arena controller: a plain fade that restarts the room, goes to the next one or back to the menu.
struct objEffectorInstant : objEffector {
    VM_CLASS(objEffectorInstant, objEffector)
    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;
    void keyPressed(int key) override;
};

// The pause capture in the controller's name: the room is drawn once more without the aim cursor, then kept
// as it stands, its picture saved behind the pause menu, and the game goes to the pause room (at the
// controller's next begin step). Refused (false) unless the fade-in is complete.
bool effectorPauseCapture(objEffector& self);

// The street address shown when a chapter's first room opens: by `global.sequence` while a mask menu exists,
// or by the room while the second character is the player; empty for none.
std::string streetTitle(vm::RoomId sequence, vm::RoomId room, bool maskMenu, bool secondCharacter);

// The colours of the fade wash at level `amount`: the side that clears first and the side that lags.
struct WashColours {
    int c1, c2;
};
WashColours washColours(double amount);
// The fade wash over a w × h screen at level `amount` (0 black, 180 clear), fading in or out.
void drawFadeWash(double amount, bool fadingOut, double w, double h);
