// The alley at the end of the metro: the player drops the package into the dumpster, which puts his mask on
// and brings out the hobo. The hobo talks once and then fights; a punch or a bat swing knocks him down
// (bosses/hobo.hpp), and whoever gets up again fights on without a word.
#pragma once

#include "enemies/enemies.hpp"
#include "levels/props.hpp"

// The dumpster the package goes into. `on` (1 once the package is in) is what the room's completion reads.
struct objDumpster : objFurniture {
    VM_CLASS(objDumpster, objFurniture)
    double started = 0;  // 1 once the start snapshot is taken
    double padwait = 0;  // frames left before a trigger's drop brings the hobo
    VM_FIELDS(started, padwait)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void globalMouseHeld(int button) override;
    void draw() override;
    const PropRow& row() const override;
    // Both halves of the drop; the pointer brings the hobo at once, the pad three frames later.
    void use(bool pad);
    void bringHobo();
};
// The pad half: either trigger above 100.
void scrXboxDumpster(objDumpster& self);

// The hobo. He is no objEnemy: the room completes without him, and his own knock-down decides his fate.
struct objHobo : objWalker {
    VM_CLASS(objHobo, objWalker)
    double state = 0;  // 0 waiting for the fade-in, 1 talking, 2 fighting; -1 got up again
    VM_FIELDS(state)
    void create() override;
    void step() override;
    void animationEnd() override;
    void keyPressed(int key) override;
    void draw() override;
    // The restart request of the R key and the bound restart key.
    void restartKey();

private:
    void opening();
    bool knockDown();
};

// The camera snap of the drop: the view centred a fifth of the way from (px, py) to the room's centre, tilted.
void alleySnapView(double px, double py);
