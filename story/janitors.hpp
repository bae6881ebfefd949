// The two janitors the first protagonist runs into: the one mopping downstairs, who speaks once when he
// comes close and lets him walk on, and the one vacuuming the hotel suite, who speaks to him through the
// window while he is out on the ledge. Both lower the music while their line is open.
#pragma once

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
