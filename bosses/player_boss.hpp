// The masked first protagonist as the boss of the biker's phone-company floor: he comes down to the desk,
// shuts the doors, talks, takes a club from the bag and charges. One club swing that reaches the biker
// kills him; one cleaver cut drops him to his knees with his mask off, and the biker kicks him flat, walks
// up, says his line and stamps: the floor is done and its doors and cabins work again.
#pragma once

#include "engine/object.hpp"

struct objPlayerBoss : vm::Instance {
    VM_CLASS(objPlayerBoss, vm::Instance)
    double state = 0;  // 0 in, 1 talk, 2 talking then to the bag, 3 charging, 4 after his swing, 5 kneeling, 6 flat
    double maskon = 1;
    double legindex = 0;
    double pdir = 0;   // where the cut came from
    VM_FIELDS(state, maskon, legindex, pdir)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    void keyPressed(int key) override;

private:
    bool cutByCleaver();
};

// The biker's kick, his walk up to the fallen man, the line and the stamp; he stands in the player's place.
struct objPlayerBikerKick : vm::Instance {
    VM_CLASS(objPlayerBikerKick, vm::Instance)
    double state = 0;  // 0 the kick, 1 the walk, 2 the line and the stamp
    double legindex = 0;
    VM_FIELDS(state, legindex)
    void create() override;
    void step() override;
    void draw() override;
};
