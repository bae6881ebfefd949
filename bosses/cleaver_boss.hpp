// The cleaver boss: a helmeted man at a computer upstairs in his house. When he sees the player he walks
// him in for a talk, locks every door and fights: he circles the player at 70 px, cuts at him twice in each
// 700-step cycle and whenever he comes within 32 px, dodges thrown weapons, and ends each cycle by throwing
// his cleaver. A cleaver that bounces off a wall he picks up; one that sticks he must pry out, and while he
// pries a blow of the golf club knocks him down: the first time he gets up, the second his helmet breaks
// and he crawls, talks, and is finished with the club (objPClubBoss2), which ends the level.
//
// Stages, each kept in its instance's own fields so that a checkpoint reload resumes it:
//   objBoss2       state 0 at the computer, 1 walking the player in (the snapshot is taken as he rises),
//                  2 the talk, 3 the fight cycle, 4 the throw and the fetch, 1000 once the player is gone;
//   objBoss2Pry    prying a stuck cleaver out; a club blow or the end of the pry replaces him;
//   objBoss2GetUp  knocked down, up again after 100 frames as a new objBoss2 in the fight;
//   objBoss2Crawl  after the second blow: talks, then waits for the player with the club.
// `energie` is handed on at each replacement: the knock-downs he can still get up from.
#pragma once

#include "enemies/enemies.hpp"
#include "engine/object.hpp"

struct objSolid;
struct objDoorV;

struct objBoss2 : objEnemy {
    VM_CLASS(objBoss2, objEnemy)
    double state = 0;     // 0 computer, 1 walk-in, 2 talk, 3 fight, 4 throw and fetch, 1000 player gone
    double wait = 700;    // the fight cycle, 700 down to 1; 100 in the throw until the cleaver leaves him
    double attack = 0;    // 1 while he swings at the player
    double pdir = 0;      // his orbit angle around the player; `diradd` (objWalker's) is its sense
    double turnwait = 0;  // steps before the orbit may turn round again
    double vol = 1;       // the music volume, lowered while he sits
    double targetx = 0, targety = 0, dist = 0, myspeed = 0, lastx = 0, lasty = 0;
    double handed = 0;    // 1 when another stage of him takes his place (his end is not the fight's end)
    VM_FIELDS(state, wait, attack, pdir, turnwait, vol, targetx, targety, dist, myspeed, lastx, lasty,
              handed)

    void create() override;
    void alarmEvent(int) override {}
    void step() override;
    void animationEnd() override;
    void roomStart() override;
    void draw() override;
    void destroy() override;
    void keyPressed(int key) override;
    void restartKey();
    // Gives way to another stage of him.
    void handOn();

private:
    void sits(vm::Instance& player);
    void walkIn();
    void fight(vm::Instance& player);
    void fetch(vm::Instance* player);
    void cut(bool loud);
    void moveToward(double tx, double ty, double speed);
};

struct objCleaver : vm::Instance {
    VM_CLASS(objCleaver, vm::Instance)
    double bounced = 0;  // 1 once it has bounced off a wall: it is picked up, not pried
    VM_FIELDS(bounced)
    void create() override;
    void step() override;
    void draw() override;
    void hitWall(objSolid& wall);
    void hitDoor(objDoorV& door);
};

struct objBoss2Pry : vm::Instance {
    VM_CLASS(objBoss2Pry, vm::Instance)
    double energie = 0;
    VM_FIELDS(energie)
    void create() override;
    void step() override;
    void animationEnd() override;
    void draw() override;
    // A club blow on him: knocked down, or crawling when he has no rise left.
    void clubbed(const vm::Instance& player);
};

struct objBoss2GetUp : vm::Instance {
    VM_CLASS(objBoss2GetUp, vm::Instance)
    double energie = 0, wait = 100;
    VM_FIELDS(energie, wait)
    void create() override;
    void step() override;
    void draw() override;
};

struct objBoss2Crawl : vm::Instance {
    VM_CLASS(objBoss2Crawl, vm::Instance)
    double wait = 30;  // counted down every step, past 0: the finish is open from -100
    VM_FIELDS(wait)
    void create() override;
    void step() override;
};

// His body as a prop in a later scene, which sets `state`: 1 plays its animation, 2 lets the loop end.
struct objBoss2Corpse : vm::Instance {
    VM_CLASS(objBoss2Corpse, vm::Instance)
    double state = 0;
    VM_FIELDS(state)
    void create() override;
    void step() override;
    void animationEnd() override;
};

// The point 14 px from where a cleaver lies, beside and behind it, where he stands to pry it out.
void boss2PryPoint(double x, double y, double angle, double& px, double& py);
