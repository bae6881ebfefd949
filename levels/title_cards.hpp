// The screens of the road between chapters: the chapter title card, the road interlude, the part title, and
// the houses that drift across their night drives. None takes input; none can be skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/object.hpp"

// House silhouettes drifting across a drive: leftwards on the way out, rightwards on the way back. The host
// screen draws them; they draw nothing themselves.
struct objHouse : vm::Instance {
    VM_CLASS(objHouse, vm::Instance)
    double scale = 1;
    VM_FIELDS(scale)
    void create() override;
    void step() override;
    void draw() override {}
};
struct objHouseReturn : objHouse {
    VM_CLASS(objHouseReturn, objHouse)
    void create() override;
    void step() override;
};
// Draws every house of both kinds in its own sprite, frame, scales and alpha, in `colour`.
void drawHouses(int colour);

// Five palm silhouettes passing in front of a drive, 8 px a frame unless told.
struct PalmRow {
    std::vector<double> x = std::vector<double>(5, 0.0);
    std::vector<double> index = std::vector<double>(5, 0.0);
    void plant();
    void drawAndMove(bool rightwards, double speed = 8);
};

// The colours and pace of a title card's drive: the sweep's streak from root to tip, the flicker a letter
// settles from, the two pairs its resting colour mixes and how far toward the bright pair it swings, the
// palms' speed, the drive's pace (colour cycle and rocking), how much wider than the room the letterbox
// bars are, and the hint: hung from the bottom bar (else centred on it), in the Russian face for Russian.
struct CardLook {
    int streakRoot, streakTip, flickerA, flickerB, restA1, restA2, restB1, restB2;
    double palmSpeed;
    double restSwing = 0.5, pace = 0.25, barsWider = 0;
    bool hintHangs = false, russianHint = true;
};

// The chapter title card in rmChapter: the label and the title swept in letter by letter over a night drive
// with a hint, 300 frames, then the chapter's first level room and, two frames later, the restart snapshot.
struct objLevelTitle : vm::Instance {
    VM_CLASS(objLevelTitle, vm::Instance)
    double pointx = -192;  // the sweep point, 3 px a step
    std::vector<double> amount, on;  // per title letter: settled 0 to 1; reached by the sweep
    double dir = 90, fade = 0, c_amount = 0;
    std::vector<double> palmx = std::vector<double>(5, 0.0), palmindex = std::vector<double>(5, 0.0);
    std::vector<std::string> hint;
    double myhint = 0;
    VM_FIELDS(pointx, amount, on, dir, fade, c_amount, palmx, palmindex, hint, myhint)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;

protected:
    virtual const CardLook& look() const;
    virtual void drawSky();
    // The sweep, the houses, the palms and hints `first` to `first + count - 1`.
    void setUp(int first, int count);
    // The chapter marked open and saved, the surfaces freed, and the card set up.
    void open(int first, int count);
};

// The hospital chapter's card in rmHospitalTitle: the same card in daylight colours, which opens no
// chapter and saves nothing, and always leads into the hospital.
struct objHospitalTitle : objLevelTitle {
    VM_CLASS(objHospitalTitle, objLevelTitle)
    void create() override;

protected:
    const CardLook& look() const override;
    void drawSky() override;
};

// The second character's chapter card in rmMCChapter: the same card, brighter and faster, with his own hints;
// it keeps the list of rooms entered, so a restart in his chapters revisits the rooms before it too.
struct objMCLevelTitle : objLevelTitle {
    VM_CLASS(objMCLevelTitle, objLevelTitle)
    void create() override;

protected:
    const CardLook& look() const override;
    void drawSky() override;
};

// The road interlude in rmInterlude: 240 frames of driving, out to a shop or back from one, then
// `global.interlude`; on the way back the next song starts as it ends.
struct objInterlude : vm::Instance {
    VM_CLASS(objInterlude, vm::Instance)
    double dir = 0, wait = 240, fade = 0, c_amount = 0;
    std::vector<double> palmx = std::vector<double>(5, 0.0), palmindex = std::vector<double>(5, 0.0);
    VM_FIELDS(dir, wait, fade, c_amount, palmx, palmindex)
    void create() override;
    void draw() override;
};

// The part title in rmPart: `global.parttitle`'s two lines typed out one after the other, then
// `global.nextlevel` with its music.
struct objPartTitle : vm::Instance {
    VM_CLASS(objPartTitle, vm::Instance)
    double current = 0, texts = 1, letter = -1, factor = 1, dir = 0, fade = 0, c_amount = 0;
    std::vector<double> amount = std::vector<double>(64, 0.0);
    // The drifting specks: place, size, heading, speed and turn rate.
    std::vector<double> sx, sy, size, heading, speed2, turn;
    VM_FIELDS(current, texts, letter, factor, dir, fade, c_amount, amount, sx, sy, size, heading, speed2, turn)
    void create() override;
    void draw() override;

private:
    void type(const std::string& line);
    void drawSpecks();
    void drawLine(const std::string& line);
};
