// The end credits of the man's story: sixteen cards over a swaying smear of drifting blots, then a long list
// rolled upward that holds at its end. Start or back (Escape on the keyboard, or a click once the list has
// stopped) fades out into the title of the fifth part. Coming in opens the last chapter of the story, graded
// at the top, and saves it at once.
#pragma once

#include <string>
#include <vector>

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objCredits : vm::Instance {
    VM_CLASS(objCredits, vm::Instance)
    std::vector<std::string> topic, credit;  // the cards' headings and credited text
    std::string creditlist;                  // the rolled list, "#" between lines
    double current = 0;     // the card shown
    double fade = 0;        // 1 while the card fades out
    double topicfade = 0;   // 1 when the heading goes with the card
    double topicalpha = 0, creditalpha = 0;
    double rollcredits = 0;  // 1 once the list rolls
    double credit_y = 58;    // how far the list has risen
    double credits_y = 0;    // the roll's sub-pixel counter
    double dir = 0;
    double endfade = 0;      // 1 once the player has asked to leave
    double c_amount = 0;     // 0 black to 180 clear
    double color1 = 0, color2 = 0;
    double angle = 0;        // the sway of the picture
    PRESS_LATCHES
    VM_FIELDS(topic, credit, creditlist, current, fade, topicfade, topicalpha, creditalpha, rollcredits, credit_y,
              credits_y, dir, endfade, c_amount, color1, color2, angle, PRESS_LATCH_FIELDS)

    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void draw() override;
    void globalMousePressed(int button) override;
    void keyPressed(int key) override;

    // The list's height in its font and whether it has stopped.
    double listHeight() const;
    bool listStopped() const;

private:
    void drawTexts();
    void smear();
};

// A drifting blot of the credits' background: it turns a little, grows and plays its frames by hand, and
// starts again somewhere else when they run out. The credits draw it.
struct objSpread : vm::Instance {
    VM_CLASS(objSpread, vm::Instance)
    double ispeed = 0.2, scalespeed = 0;
    VM_FIELDS(ispeed, scalespeed)
    void create() override;
    void step() override;
    void draw() override {}

private:
    void restart();
};

// Start or back on the pad path (the touch pause button on a phone): the fade-out begins.
void scrXboxCreditsStart(objCredits& self);

// The credits' own texts, the same in every language.
const std::vector<std::string>& creditTopics();
const std::vector<std::string>& creditNames();
const std::string& creditList();
