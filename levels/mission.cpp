#include "levels/mission.hpp"
#include "bosses/mansion.hpp"
#include "enemies/kinds.hpp"

#include <algorithm>
#include <initializer_list>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/reflect.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "levels/objectives.hpp"
#include "levels/transit.hpp"
#include "player/player.hpp"
#include "velmora_assets.hpp"
#include "levels/props.hpp"
#include "story/alley.hpp"

using namespace vm;

namespace {

int enemies() { return instance_number(obj<objEnemy>()); }
int knockedOut() { return instance_number(obj<objKnockedOut>()); }
int riflemen() { return instance_number(obj<objEHideM16>()); }
bool bulletsFlying() { return instance_exists(obj<objEBullet>()); }


bool parcelInDumpster() {
    for (objDumpster* d : world().all<objDumpster>())
        if (d->on == 1) return true;
    return false;
}

void complete(const objEffector& self) {
    world().create<objLevelComplete>(self.x, self.y);
    global.done = 1;
}
// The usual way: once, and never while a hostile bullet is in flight.
void completeOnce(const objEffector& self) {
    if (global.done == 0 && !bulletsFlying()) complete(self);
}

// A level of several rooms: each room seen clear raises its flag; the level completes in whichever room
// fills the set.
void multiRoom(const objEffector& self, std::initializer_list<RoomId> rooms) {
    double* flags[] = {&global.done1, &global.done2, &global.done3, &global.done4};
    int n = 0;
    double sum = 0;
    for (RoomId r : rooms) {
        if (room() == r && roomIsClear()) *flags[n] = 1;
        sum += *flags[n++];
    }
    if (sum == n) completeOnce(self);
}

bool targetDown() {
    const SpriteId die = assets().findSprite("sprFatmanShitDie");
    const SpriteId head = assets().findSprite("sprFatmanShitDecapitated");
    if (!obj<objFatmanShit>().valid()) return false;
    for (Instance* f : world().all(obj<objFatmanShit>()))
        if ((die.valid() && f->sprite_index == die) || (head.valid() && f->sprite_index == head)) return true;
    return false;
}

// Floor n of the building: while it is clear, the way back down turns into a "go" arrow once the floor
// above has been cleared too.
void buildingFloor(int n) {
    double* flags[] = {&global.done1, &global.done2, &global.done3, &global.done4};
    if (!roomIsClear()) return;
    *flags[n - 1] = 1;
    const RoomId below = world().room_previous(room());
    for (objTeleporter* t : world().all<objTeleporter>())
        if (t->nextroom == below) t->sprite_index = *flags[n] == 0 ? sprArrowGray : sprGoArrow;
}

void mansionHall(const objEffector& self) {
    if (instance_exists(obj<objBoss>())) return;
    for (objDoorH* d : world().all<objDoorH>())
        if (d->solid) d->solid = false;
    bool talked = false;
    for (objBossPhone* p : world().all<objBossPhone>()) {
        if (p->on == 0) {
            p->on = 1;
            audio_play_sound(sndPhoneCall, 10, true);
        }
        talked = talked || p->talked == 1;
    }
    // Latched on done, so the banner and its music start once.
    if (!instance_exists(obj<objBossgun>()) && talked && global.done == 0) complete(self);
}

}  // namespace

bool roomIsClear() { return enemies() + knockedOut() + riflemen() == 0; }

void scrCheckMissionComplete(objEffector& self) {
    if (!instance_exists(obj<objPlayer>())) return;
    const RoomId r = room();
    const auto in = [r](std::initializer_list<RoomId> rooms) {
        return std::find(rooms.begin(), rooms.end(), r) != rooms.end();
    };
    if (in({rmApartment1Upstairs, rmArcadeUpstairs, rmCorvaneer, rmVexashow, rmApartment2Upstairs, rmHouse1Upstairs,
            rmHouse5Upstairs, rmHouse2Upstairs})) {
        if (roomIsClear()) completeOnce(self);
    } else if (r == rmAlley) {
        // Only the standing count: the package must be in the dumpster.
        if (parcelInDumpster() && enemies() == 0) completeOnce(self);
    } else if (r == rmHotelSuite) {
        if (roomIsClear() && targetDown()) completeOnce(self);
    } else if (r == rmPoliceHQFloor3) {
        if (enemies() + knockedOut() + instance_number(obj<objFiles>()) == 0) completeOnce(self);
    } else if (in({rmHouse3Basement, rmHouse3Downstairs, rmHouse3Upstairs})) {
        multiRoom(self, {rmHouse3Basement, rmHouse3Downstairs, rmHouse3Upstairs});
    } else if (in({rmOfficeEntrance, rmOfficeFloor2, rmOfficeFloor3})) {
        multiRoom(self, {rmOfficeEntrance, rmOfficeFloor2, rmOfficeFloor3});
    } else if (in({rmHouse4Middle, rmHouse4Left, rmHouse4Right, rmHouse4Upstairs})) {
        multiRoom(self, {rmHouse4Middle, rmHouse4Left, rmHouse4Right, rmHouse4Upstairs});
    } else if (in({rmBuildingFloor1, rmBuildingFloor2, rmBuildingFloor3})) {
        buildingFloor(r == rmBuildingFloor1 ? 1 : r == rmBuildingFloor2 ? 2 : 3);
        // The phone on the top floor ends this level; the flags only open the way.
        if (global.done1 + global.done2 + global.done3 + global.done4 == 4 && global.done == 0 && !bulletsFlying())
            global.done = 1;
    } else if (r == rmBuildingFloor4) {
        if (roomIsClear()) global.done4 = 1;
    } else if (r == rmMansionMainHall) {
        mansionHall(self);
    }
}

void scrXboxEffectorStart(objEffector& self) {
    if (instance_exists(obj<objPlayer>())) return;
    self.fade = 1;
    self.next = 0;
}
