// The interlude before the second character's chapters: a date card that fades in, rewinds like a tape to
// an earlier day, settles as his music starts, and moves on to the next room.
#pragma once

#include <string>
#include <vector>

#include "engine/object.hpp"

struct objDateRewind : vm::Instance {
    VM_CLASS(objDateRewind, vm::Instance)
    double day = 23;           // the day shown
    double currentmonth = 3;   // index into `month`, 1 to 3 in use
    std::vector<std::string> month;
    double on = 0;             // 1 while the rewind runs
    double reload = 5;         // frames until the day steps back
    double maxreload = 5;      // the step's base, falling as the rewind speeds up
    double factor = 0;         // the tape effects' strength, 0 to 1
    double fadein = 0;         // frames of the fade-in shown; the scene holds until 100
    int surf = -1;             // the card picture, three times the room's size
    VM_FIELDS(day, currentmonth, month, on, reload, maxreload, factor, fadein)
    void create() override;
    void destroy() override;
    void roomEnd() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;
    // The date as it reads now: month, day with its suffix, the year and the place line.
    std::string text() const;
};

// The English ordinal suffix of a day written "1" to "31".
std::string scrNth(const std::string& day);
