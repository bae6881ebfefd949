// From the launch to the title: the store switch, the publisher and maker splashes, the display-port rule,
// the volume file, the "skip" marker; and the title menu with its five pages.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "core/menu_globals.hpp"
#include "engine/object.hpp"

// Marker files of the start-up and the menu: an empty file whose presence is the value.
inline constexpr const char* kSkipMarker = "skip";
inline constexpr const char* kVolumeFile = "volume.dat";

// Reads the music and sound volumes from "volume.dat" when it exists (percent, one a line); a line that is
// missing or not a number in 0..100 keeps its volume.
void scrLoadVol();
// Writes "volume.dat" anew.
void scrSaveVol();
// The port rule for small displays: below 1200 pixels wide every room is shown through one fixed view.
void scrSetPort();
// The views the port rule gives a room, for a display `displayWidth` wide (tests call it directly).
void applyPortRule(int displayWidth);

// The store switch of the first room.
struct objSteamQuestion : vm::Instance {
    VM_CLASS(objSteamQuestion, vm::Instance)
    void create() override;
};

// The publisher splash.
struct objOrvandel : vm::Instance {
    VM_CLASS(objOrvandel, vm::Instance)
    double fade = 0;    // 1 while the logo fades out
    double amount = 0;  // fade level, 0 black to 180 clear
    VM_FIELDS(fade, amount)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
};

// The maker's splash: the logo's halves meet, flash, sound, and the noise hands over to the title.
struct objSplash : vm::Instance {
    VM_CLASS(objSplash, vm::Instance)
    double startx = 256, state = 0;
    double index1 = 7.5, index2 = 0, index3 = 12, index4 = 0, index5 = 0, index6 = 0;
    double factor1 = 0, factor2 = 0;
    double wait = 50, wait2 = 20;
    double dir = 0;
    VM_FIELDS(startx, state, index1, index2, index3, index4, index5, index6, factor1, factor2, wait, wait2, dir)
    void create() override;
    void step() override;
    void draw() override;
    void roomEnd() override;
};

// The animated backdrop the maker splash and the title share: a gradient, the sway and the bands.
void drawSplashBackdrop(double dir, double bandHeight);

// The title menu.
struct objTitle : vm::Instance {
    VM_CLASS(objTitle, vm::Instance)
    // The pages.
    static constexpr int Main = 0, Options = 1, Volume = 2, Warning = 3, Display = 4;
    double level = Main, select = 0;
    std::vector<std::string> alt = std::vector<std::string>(5);
    double fade = 0, c_amount = 0, wait = 0;
    PRESS_LATCHES
    vm::RoomId nextlevel;
    double dir = 0, coldir = 0, repeats = 1;
    double anchorx = 0, anchory = 0;
    VM_FIELDS(level, select, alt, fade, c_amount, wait, PRESS_LATCH_FIELDS, nextlevel, dir, coldir, repeats,
              anchorx, anchory)

    void create() override;
    void alarmEvent(int n) override;
    void roomStart() override;
    void step() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyHeld(int key) override;
    void globalMousePressed(int button) override;

    // The input both twins share.
    void up();
    void down();
    void sideways();  // left or right on the warning page
    void volumeStep(double delta);
    void confirm();
    void escape();
    // Sets the labels of the page now open.
    void setLabels();
    int itemCount() const;  // the items of the page now open

private:
    void openPage(int page);
    void mainLabels();
    void fadeAndEnd();
    void renderMenu();
};

// Pad twins of the title's input, in the title's name.
void scrXboxMenuUp(objTitle& self);
void scrXboxMenuDown(objTitle& self);
void scrXboxMenuLeft(objTitle& self);
void scrXboxMenuRight(objTitle& self);
void scrXboxMenuStart(objTitle& self);
