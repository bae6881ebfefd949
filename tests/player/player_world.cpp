/*
 * Makes an ordinary enemy, then stops its movement, animation and alarms.
 */
#include "tests/player/player_world.hpp"

VM_REGISTER(objTestTarget)

void objTestTarget::create() {
    objEnemy::create();
    speed = 0;
    image_speed = 0;
    alarm.fill(-1);
}
