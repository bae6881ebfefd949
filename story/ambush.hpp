// The ambush at home after the last job: the man in the rat mask sits waiting in the flat with a silenced
// gun, by the woman he has killed. He talks, takes up the gun and shoots the man dead; there is no way out
// and no reload, and the restart goes on to the last dream, where the body lies as it fell.
#pragma once

#include "engine/object.hpp"

// The gunman in his chair.
struct objAssassinSitUzi : vm::Instance {
    VM_CLASS(objAssassinSitUzi, vm::Instance)
    double state = 0;        // 0 waiting to see the man, 1 talking, 2 shooting
    double wait = 40;        // frames to the first shot, then between shots
    double alert = 1;        // this frame's sight of the man: 0 clear, 1 not seen, 2 through glass or furniture
    VM_FIELDS(state, wait, alert)
    void create() override;
    void step() override;
    void keyPressed(int key) override;
    void draw() override;
    // The restart once the man lies dead: on to the last dream with his body's place and angle. Asked of
    // while he lives, or once the room is already fading, it does nothing.
    void restart();

private:
    void shoot();
};

// The pad's half of the gunman's restart: Start or the main button held, with no player left.
void scrXboxAssassinRestart(objAssassinSitUzi& self);

// The woman on the floor of the flat: the first time the man comes close she has her one page; in any
// other room she is a still body.
struct objGirlfriendDead : vm::Instance {
    VM_CLASS(objGirlfriendDead, vm::Instance)
    double smirked = 0;  // 1 once her page has opened
    VM_FIELDS(smirked)
    void create() override;
    void step() override;
    void draw() override;
};
