// The two janitors the first protagonist runs into: the one mopping downstairs, who speaks once when he
// comes close and lets him walk on, and the one vacuuming the hotel suite, who speaks to him through the
// window while he is out on the ledge. Both lower the music while their line is open.
#pragma once

#include "controls/controls.hpp"
#include "engine/object.hpp"

// The music level of a janitor's line: down towards 0.35 while a conversation box is open, back up to
// full once it has closed. The track's gain follows every change.
void janitorDuck(double& vol);

struct objJanitorClean : vm::Instance {
    VM_CLASS(objJanitorClean, vm::Instance)
    double smirked = 0;  // 1 once he has spoken
    double vol = 1;
    VM_FIELDS(smirked, vol)

    void create() override;
    void step() override;
    void draw() override;
};

struct objJanitorVacuum : vm::Instance {
    VM_CLASS(objJanitorVacuum, vm::Instance)
    double smirked = 0;  // 1 once the scene is over
    double state = 0;    // 0 idle, 1 talking or pausing after the line, 2 done
    double wait = 0;     // frames of pause after the line
    double vol = 1;
    VM_FIELDS(smirked, state, wait, vol)

    void create() override;
    void step() override;
    void draw() override;

private:
    bool walkerInSight() const;
    void finish();
};

// ---- the biker's last chapter

// The blood of a cleaver cut from the side p (the direction from the biker to the one cut).
void scrCleaverCutBlood(double x, double y, double p);
// The first player of `kind` standing at the front of `at` (its mask raised 8 px meets him, his x strictly
// between left and right) sits down to hack at (hx, hy); true when one did.
bool scrSitDownToHack(const vm::Instance& at, vm::ObjectType kind, double left, double right, double hx, double hy);

// Cleaning when the biker comes in; he notices him from 220 px, says his line with the biker held, and sends
// the other one running.
struct objJanitorNotice : vm::Instance {
    VM_CLASS(objJanitorNotice, vm::Instance)
    double smirked = 0;  // 0 unaware, 1 spoken, 2 the other one is gone
    double vol = 1;
    VM_FIELDS(smirked, vol)
    void create() override;
    void step() override;
    void draw() override;
};

// The one who runs off to the left, the camera after him, and then back to the biker, who is let go.
struct objJanitorFlee : vm::Instance {
    VM_CLASS(objJanitorFlee, vm::Instance)
    double wait = 60;  // 60 down to 0 the camera follows him; 0 down to -16 it returns
    VM_FIELDS(wait)
    void create() override;
    void step() override;
    void draw() override;
};

// Their computer. The biker's hack of it settles how the story ends: the letters put together, or not.
struct objJanitorComputer : vm::Instance {
    VM_CLASS(objJanitorComputer, vm::Instance)
    PRESS_LATCHES
    double active = 1;  // 0 once used, or dead when the job is already done
    double dir = 0;     // phase of the cue arrow
    double started = 0; // 1 once the biker's line for the ending has opened
    VM_FIELDS(PRESS_LATCH_FIELDS, active, dir, started)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMouseHeld(int button) override;
    void roomStart() override;
    void draw() override;
    // The biker sits down at it when he stands at its front; true when he did.
    bool tryUse();
};
void scrXboxJanitorComputer(objJanitorComputer& self);

// The two waiting in the hideout. The one placed active starts the last talk when the biker is within 60 px.
struct objJanitor : vm::Instance {
    VM_CLASS(objJanitor, vm::Instance)
    double active = 0;
    double facing = 90;
    double vol = 1;
    VM_FIELDS(active, facing, vol)
    void create() override;
    void step() override;
    void draw() override;
};

// The first one cut down: he slides, sinks and bleeds.
struct objJanitorGolvikDie : vm::Instance {
    VM_CLASS(objJanitorGolvikDie, vm::Instance)
    double bled = 0;
    VM_FIELDS(bled)
    void create() override;
    void step() override;
    void draw() override;
};

// The biker's kill of the second one, who stood there with his finger up.
struct objBikerKillTavrin : vm::Instance {
    VM_CLASS(objBikerKillTavrin, vm::Instance)
    double bled = 0;
    double stood = 0;  // 1 once the biker has stood up beside the body
    VM_FIELDS(bled, stood)
    void create() override;
    void step() override;
    void draw() override;
};
