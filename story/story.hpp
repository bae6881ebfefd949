// The story: the controller of story rooms, the passive story player and its camera, the answering machine
// and the phones, the parcel's opened box, readables, home props and visitors.
//
// Talk protocol. Whatever starts a talk (a press, being near, a scene's clock), the player is held (frozen,
// or swapped for the story player), the conversation opens with scrGetMessageUniversal, the speaker waits
// until no objPhoneConversation exists, and then lets the player go or moves the scene on. A conversation's
// side effects happen when it opens, so a skipped talk counts as a heard one.
#pragma once

#include <string>

#include "controls/controls.hpp"
#include "core/room_controller.hpp"
#include "engine/object.hpp"
#include "engine/value.hpp"
#include "player/player.hpp"

// ---- the story-room controller

struct objEffectorHouse : objEffector {
    VM_CLASS(objEffectorHouse, objEffector)
    double phonex = 0;     // width of the conversation panel, 0 to 180
    double index = 0;      // portrait frame, copied from the conversation
    double show_date = 0;  // 1 while the date card shows
    std::string text;      // the date card's line
    double start = 0;      // 1: the slow fade-in of a date room
    double lastbrus = 0;   // `brus` after the previous frame
    double save = 0;       // 1: take the checkpoint on the next step
    double mousedir = 0;   // the pad's aim direction, kept while the stick rests
    double hasmousedir = 0;
    VM_FIELDS(phonex, index, show_date, text, start, lastbrus, save, mousedir, hasmousedir)

    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;
    void keyPressed(int key) override;

private:
    void placeStoryAim();
    void drawHintArrows();
    void drawPanel(double w, double h);
    void fadeStep(double w, double h);
    void drawDateCard(double w, double h);
    void drawStatic(double w, double h);
    void drawBanners(double w, double h);
};

// The date line of a date room's card, and whether the room shows one.
bool storyDateRoom(vm::RoomId room, int* textIndex);

// ---- the story player

struct objPlayerMouseHouse : objPlayer {
    VM_CLASS(objPlayerMouseHouse, objPlayer)
    PRESS_LATCHES
    double aimon = 1;                 // 0: the body keeps the facing a scene gave it, the cursor hides
    std::vector<double> throwadd = std::vector<double>(9, 0.0);
    vm::SpriteId last_sprite;
    double previousx = 0, previousy = 0;
    double addx = 0, addy = 0;        // the walk into the next room while carried
    double xview = 0, yview = 0;      // the view at the end of the camera step
    double valid = 1;                 // 1 while no conversation box exists
    double aimfar = 0;                // the look-far button is held
    double lastx = 0, lasty = 0;      // where the melee probe started
    VM_FIELDS(PRESS_LATCH_FIELDS, aimon, throwadd, last_sprite, previousx, previousy, addx, addy, xview, yview,
              valid, aimfar, lastx, lasty)

    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
};

// The story player's pad half: its action on a fresh pull of either trigger.
void scrXboxPlayerMouseHouse(objPlayerMouseHouse& self);
// The action: a hidden mask, else the answering machine and the parcel (both may act on one press).
void scrXboxPlayerHousePickup(objPlayerMouseHouse& self);
// The camera of story rooms, run by the story player every step.
void scrStoryCamera(objPlayerMouseHouse& self);
// One framing step: eases view 0 a tenth of the way toward the point pulled a fifth toward the room centre
// (moved `shift` px left), then tilts it; `raised` frames the point 32 px higher.
void storyFrame(double px, double py, double shift, bool raised);

// The reach test of the talk protocol: the player's mask moved `ahead` px along its facing meets `target`.
bool storyReach(const objPlayer& player, const vm::Instance& target, double ahead = 12);

// ---- phones and the answering machine

struct objAnsweringMachine : vm::Instance {
    VM_CLASS(objAnsweringMachine, vm::Instance)
    double active = 1;  // 1 while a message waits
    vm::Id heard;       // the phone conversation being played, while it runs
    VM_FIELDS(active, heard)
    void create() override;
    void step() override;
    void draw() override;
};
// Plays the machine's message for the player at once (the reach and flag tests are the caller's).
void playAnsweringMachine(objAnsweringMachine& machine, objPlayer& player);

// The opened parcel left where the box stood.
struct objOpenedBox : vm::Instance {
    VM_CLASS(objOpenedBox, vm::Instance)
    void draw() override;
};

// The phone that rings on a cleared floor.
struct objPhone : vm::Instance {
    VM_CLASS(objPhone, vm::Instance)
    double dir = 0, called = 0, wait = 160, answered = 0;
    VM_FIELDS(dir, called, wait, answered)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    void answer();
};
