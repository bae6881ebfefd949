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

struct objEBullet;
struct objBullet;

// ---- the story-room controller

struct objEffectorHouse : objEffector {
    VM_CLASS(objEffectorHouse, objEffector)
    double phonex = 0;     // width of the conversation panel, 0 to 180
    double index = 0;      // portrait frame, copied from the conversation
    double show_date = 0;  // 1 while the date card shows
    double hold = 0;       // frames the black still holds before the date card and the room fade in
    std::string text;      // the date card's line
    double start = 0;      // 1: the slow fade-in of a date room
    double lastbrus = 0;   // `brus` after the previous frame
    double save = 0;       // 1: take the checkpoint on the next step
    double mousedir = 0;   // the pad's aim direction, kept while the stick rests
    double hasmousedir = 0;
    VM_FIELDS(phonex, index, show_date, hold, text, start, lastbrus, save, mousedir, hasmousedir)

    void create() override;
    void step() override;
    void roomStart() override;
    void draw() override;
    void keyPressed(int key) override;

protected:
    // The letterbox height below which the panel's close-out stops (the hospital's keeps closing to 0).
    virtual double panelRest() const;
    // Whether the reload at the end of a fade clears the floor surfaces first.
    virtual bool reloadClearsSurfaces() const { return true; }
    void drawPanel(double w, double h);
    void fadeStep(double w, double h);
    void drawDateCard(double w, double h);

private:
    void placeStoryAim();
    void drawHintArrows();
    void drawStatic(double w, double h);
    void drawBanners(double w, double h);
};

// The date line of a date room's card, and whether the room shows one.
bool storyDateRoom(vm::RoomId room, int* textIndex);

// A scene figure's sight of the player, walked in steps of 4 px: 0 clear, 2 through glass or furniture, 1
// when it is blocked, when there is no player or when he stands more than `range` away.
double sceneSight(vm::Instance& figure, double range);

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
    void hitByEnemyBullet(objEBullet& bullet);
    void hitByOwnBullet(objBullet& bullet);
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

// The older melee tests the story player runs while a scene holds it in an attack pose (its animation does
// not run, so the pose lasts until the scene changes it); false when a wall between ends its step.
bool storyMeleeHits(objPlayerMouseHouse& self);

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

// The wall phone of the second character's home: it rings (its picture shakes) until he answers it from
// below; the call completes the room.
struct objPimpPhone : vm::Instance {
    VM_CLASS(objPimpPhone, vm::Instance)
    double dir = 0;  // the cue arrow's swing
    VM_FIELDS(dir)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    void answer();
};
// The pad half: either trigger above 100, no latch.
void scrXboxPimpPhone(objPimpPhone& self);

// ---- readables: read once (no hold), then they lie flat

struct objReadable : vm::Instance {
    VM_CLASS(objReadable, vm::Instance)
    double seen = 0, dir = 90;
    VM_FIELDS(seen, dir)
    void create() override;
    void step() override;
    void globalMouseHeld(int button) override;
    void draw() override;
    // The conversation key of the readable.
    virtual double key() const { return 1; }
    // The pointer path's reading test.
    virtual bool pointerReach(const objPlayer& p) const { return storyReach(p, *this); }
    // Whether it lifts and bobs this frame.
    virtual bool cue(const objPlayer& p) const;
    void read();
};
struct objBedClip : objReadable {
    VM_CLASS(objBedClip, objReadable)
};
struct objLivingRoomClip1 : objReadable {
    VM_CLASS(objLivingRoomClip1, objReadable)
    double key() const override { return 2; }
};
struct objInvestigationFileSpread : objReadable {
    VM_CLASS(objInvestigationFileSpread, objReadable)
    void create() override;
    bool pointerReach(const objPlayer& p) const override;
    bool cue(const objPlayer& p) const override;
    void draw() override;
};
// The pad halves: either trigger above 100, no latch.
void scrXboxClipRead1(objReadable& self);
void scrXboxClipRead2(objReadable& self);

// ---- the home props of the room after the hospital

struct objLaundryBasket : vm::Instance {
    VM_CLASS(objLaundryBasket, vm::Instance)
    PRESS_LATCHES
    double clothes = 0, dir = 0;
    VM_FIELDS(PRESS_LATCH_FIELDS, clothes, dir)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    void take(bool pointer);
};
struct objPlayerPants : vm::Instance {
    VM_CLASS(objPlayerPants, vm::Instance)
    void create() override;
    void draw() override;
};
struct objPlayerJacket : vm::Instance {
    VM_CLASS(objPlayerJacket, vm::Instance)
    PRESS_LATCHES
    double reload = 10, dir = 0;
    VM_FIELDS(PRESS_LATCH_FIELDS, reload, dir)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    void putOn();
};
void scrXboxLaundry(objLaundryBasket& self);
void scrXboxClothes(objPlayerJacket& self);

// ---- visitors in the shops on the later visits

struct objAssassinBar : vm::Instance {
    VM_CLASS(objAssassinBar, vm::Instance)
    double talked = 0, dir = 0;
    VM_FIELDS(talked, dir)
    void create() override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // Below, except the video visitor, who answers from its right.
    virtual bool sideTest(const objPlayer& p) const;
    virtual double arrowTurn() const { return image_angle + 180; }
    virtual void afterTalk() { global_talked(); }
    void talk(bool pad);
    static void global_talked();
};
struct objAssassinPizza : objAssassinBar {
    VM_CLASS(objAssassinPizza, objAssassinBar)
    void create() override;
    void afterTalk() override {}
};
struct objAssassinVHS : objAssassinBar {
    VM_CLASS(objAssassinVHS, objAssassinBar)
    void create() override;
    bool sideTest(const objPlayer& p) const override;
    double arrowTurn() const override { return image_angle - 90; }
    void afterTalk() override {}
    void draw() override;
};
struct objAssassinWait : vm::Instance {
    VM_CLASS(objAssassinWait, vm::Instance)
    void create() override;
};
void scrXboxAssassinTalkBar(objAssassinBar& self);

// The dead man at a table in the bar: once the visitor has talked and the player walks on past him, he
// has his two pages, lifting his head while they are open.
struct objDeadTable : vm::Instance {
    VM_CLASS(objDeadTable, vm::Instance)
    void create() override;
    void step() override;
};
