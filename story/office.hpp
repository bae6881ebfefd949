// The phone company's top floor: the executive who walks his office until he sees the biker, talks once
// when he comes close and then backs away, and dies to the cleaver; his desk, whose computer the biker
// hacks once he is dead, which calls in the chapter's boss. His body for dressing.
#pragma once

#include "controls/controls.hpp"
#include "engine/object.hpp"

struct objCEO : vm::Instance {
    VM_CLASS(objCEO, vm::Instance)
    double angle = 0;        // wander heading, also how he is drawn
    double alert = 0;        // 1 once he has seen the biker, for good
    double talked = 0;       // 0 not yet, 1 talk opened, 2 the fighting biker given back
    double checkreload = 0;  // frames to the next sight test
    double light = 0;        // extra radius of his light
    double dist = 0;
    VM_FIELDS(angle, alert, talked, checkreload, light, dist)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override;

private:
    void die();
};

struct objCeoTable : vm::Instance {
    VM_CLASS(objCeoTable, vm::Instance)
    PRESS_LATCHES
    double state = 0;   // 0 idle, 1 the biker's line at the screen, 2 handed to the fight
    double active = 1;  // 0 once used
    double dir = 0;     // phase of the cue arrow
    VM_FIELDS(PRESS_LATCH_FIELDS, state, active, dir)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMousePressed(int button) override;
    void draw() override;
    // The biker sits down at it when he stands at its top edge; true when he did.
    bool tryUse();
};
void scrXboxCeoTable(objCeoTable& self);

struct objCeoDead : vm::Instance {
    VM_CLASS(objCeoDead, vm::Instance)
    void create() override;
};
