// The answering machine of the start rooms, the opened parcel, the phone that rings on a cleared floor, and
// the second character's wall phone.
#include <algorithm>

#include "combat/combat.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "enemies/enemies.hpp"
#include "engine/audio.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "levels/doors.hpp"
#include "player/biker.hpp"
#include "player/player_parts.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

// Runs three phones and a parcel, with the presence of an objPhoneConversation as the signal the
// phones share: they open one and act when it has gone. The answering machine remembers the box in
// `heard` and falls silent afterwards. objPhone does its waiting in draw: on a cleared floor it
// swaps the fighting man for a held story player and starts the alarms, answer() opens the talk,
// and draw swaps him back after it. objPimpPhone keeps its progress in global.talked. Both answers
// set global.done.
VM_REGISTER(objAnsweringMachine)
VM_REGISTER(objOpenedBox)
VM_REGISTER(objPhone)
VM_REGISTER(objPimpPhone)

namespace {


bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

// The sprite drawn over its shadow, 1 px up and left (speakers) or shadow 1 px down and right (the machine).
void dropShadow(const Instance& i, double sx, double sy, double ox, double oy) {
    draw_sprite_ext(i.sprite_index, i.image_index, i.x + sx, i.y + sy, i.image_xscale, i.image_yscale, i.image_angle,
                    c_black, 0.5);
    draw_sprite_ext(i.sprite_index, i.image_index, i.x + ox, i.y + oy, i.image_xscale, i.image_yscale, i.image_angle,
                    i.image_blend, i.image_alpha);
}

}  // namespace

// ---- the answering machine

void objAnsweringMachine::create() {
    sprite_index = sprDrawersH24Phone;
    image_speed = 0.5;
    const RoomId silent[] = {rmSequence12b, rmSequence12c, rmSequence13, rmSequence14};
    active = std::find(std::begin(silent), std::end(silent), room()) != std::end(silent) ? 0 : 1;
}

// A phone conversation that closes silences every machine of the room, however it closed; another
// conversation leaves them as they are.
void objAnsweringMachine::step() {
    // A remembered box that no longer exists has closed. `heard` is cleared first, so this happens
    // once for each box, and every machine in the room goes silent together. In rmSequence1 that
    // also frees the doors, whose solidity is set from `active` on each step.
    if (heard.valid() && !instance_exists(heard)) {
        heard = Id{};
        for (objAnsweringMachine* m : world().all<objAnsweringMachine>()) m->active = 0;
    }
    for (objPhoneConversation* box : world().all<objPhoneConversation>())
        if (box->sprite == sprPhone) heard = box->id;
    // The first flat's front door holds until the message has played: it tells what waits outside.
    if (room() == rmSequence1)
        for (objDoorV* d : world().all<objDoorV>()) d->solid = active == 1;
}

void objAnsweringMachine::draw() {
    if (active == 1) {
        image_speed = 0.5;
        draw_set_blend_mode(bm_add);
        draw_circle_colour(x, y, 22 + random(1), c_dkgray, c_black, false);
        draw_set_blend_mode(bm_normal);
    } else {
        image_speed = 0;
        image_index = 0;
    }
    // Any open conversation shows the phone off the hook, though only one with sprPhone silences
    // the machine.
    sprite_index = conversationOpen() ? sprDrawersH24PhoneOff : sprDrawersH24Phone;
    dropShadow(*this, 1, 1, 0, 0);
}

void playAnsweringMachine(objAnsweringMachine& machine, objPlayer& player) {
    const Id box = scrGetMessageUniversal(kKeyAnsweringMachine, &player);
    // Remembered at once, so that a box closed before the machine's next step is still noticed.
    if (box.valid()) machine.heard = box;
    player.sprite_index = sprPTakePhone;
    player.image_index = 0;
    audio_play_sound(sndPhone, 10, false);
}

void objOpenedBox::draw() {
    sprite_index = sprOpenedBox;
    dropShadow(*this, 0, 0, -1, -1);
}

// ---- the ringing phone

void objPhone::create() {
    sprite_index = sprTelephone;
    image_speed = 0;
    dir = random(360);
    called = 0;
    wait = 160;
    answered = 0;
}

void objPhone::alarmEvent(int n) {
    if (n == 0) {
        // Answering ends the ringing here: the alarm is not set again. Until then it rings every
        // 200 steps.
        if (answered == 1) return;
        audio_play_sound(sndPhoneCall, 10, false);
        alarm[0] = 200;
    } else if (n == 1) {
        for (objPlayer* p : world().all<objPlayer>()) p->active = 1;
    }
}

void objPhone::step() {
    if (global.xbox != 1) return;
    auto* p = world().first<objPlayerMouseHouse>();
    // latchPress stands before storyReach so that it sees the trigger on each step with a story
    // player; the other way round, && would skip it while he is out of reach.
    if (p && latchPress(p->pressltrig, gettrigger_r() > 100 || gettrigger_l() > 100) && storyReach(*p, *this))
        answer();
}

void objPhone::globalMousePressed(int button) {
    if (global.xbox == 1 || button == static_cast<int>(MouseButton::Middle)) return;
    if (auto* p = world().first<objPlayerMouseHouse>(); p && storyReach(*p, *this)) answer();
}

void objPhone::answer() {
    auto* p = world().first<objPlayerMouseHouse>();
    if (!p || answered != 0 || called != 1) return;
    // A weapon in hand is thrown down with its ammo. This has to come before the sprite changes,
    // since scrCurrentWeaponExt works the weapon out from it.
    if (p->sprite_index != sprPWalkUnarmed && p->sprite_index != sprPAttackPunch &&
        p->sprite_index != sprPAttackBash) {
        auto* w = world().create<objWeaponThrow>(p->x, p->y);
        w->direction = random(360);
        w->speed = 2 + random(1);
        w->image_index = scrCurrentWeaponExt(*p, p->sprite_index);
        w->ammo = p->ammo;
    }
    p->sprite_index = sprPTakePhone;
    p->image_index = 0;
    p->active = 0;
    image_index = 1;
    scrGetMessageUniversal(0.0, this);
    answered = 1;
    audio_stop_sound(sndPhoneCall);
    audio_play_sound(sndPhone, 10, false);
    global.done = 1;
}

void objPhone::draw() {
    // Runs on each draw after the talk, but the swap happens once, because it destroys the story
    // player it looks for. The mask he wore goes over to the new man.
    if (answered == 1 && !conversationOpen()) {
        if (auto* sp = world().first<objPlayerMouseHouse>(); sp && sp->sprite_index == sprPTakePhone) {
            auto* p = world().create<objPlayerMouse>(sp->x, sp->y);
            p->maskon = 1;
            p->maskindex = sp->maskindex;
            p->sprite_index = sprPWalkUnarmed;
            global.maskon = 1;
            sp->instance_destroy();
        }
        image_index = 0;
    }
    dropShadow(*this, 0, 0, -1, -1);
    if (!instance_exists(obj<objEnemy>()) && !instance_exists(obj<objKnockedOut>())) {
        // Counts 160 draws with neither an enemy nor a knocked-out one present; if one turns up
        // the count stops where it is and does not start over.
        if (wait > 0) wait -= 1;
        if (wait <= 0 && called == 0) {
            // The first ring comes almost at once, while the man is held for 90 steps until alarm
            // 1 makes him active. `called` keeps this from running twice, and is set even when
            // there is no objPlayerMouse to swap.
            alarm[0] = 1;
            alarm[1] = 90;
            called = 1;
            if (auto* cp = world().first<objPlayerMouse>()) {
                auto* sp = world().create<objPlayerMouseHouse>(cp->x, cp->y);
                sp->active = 0;
                sp->maskon = 1;
                sp->maskindex = cp->maskindex;
                sp->sprite_index = cp->sprite_index;
                global.maskon = 1;
                const double px = cp->x, py = cp->y;
                for (objEffector* e : world().all<objEffector>()) e->instance_destroy();
                auto* fx = world().create<objEffectorHouse>(px, py);
                fx->blackx = 0;
                fx->amount = 180;
                cp->instance_destroy();
            }
        }
    }
    dir += 4;
}

// ---- the second character's wall phone

void objPimpPhone::create() {
    sprite_index = sprPimpPhone;
    image_speed = 0.15;
    dir = random(360);
    global.talked = 0;
}

// He answers from below; there is no ring sound, the ringing is the picture.
void objPimpPhone::answer() {
    if (global.talked != 0) return;
    // The phone's own shape, moved 32 px down, must touch him. A press with nobody there leaves
    // global.talked at 0, so he can try again.
    auto* p = static_cast<objPlayerBikerHouse*>(instance_place(x, y + 32, obj<objPlayerBikerHouse>()));
    if (!p) return;
    p->image_index = 0;
    p->sprite_index = sprMCPickUpPhone;
    p->active = 0;
    sprite_index = sprPimpPhoneOff;
    scrGetMessageUniversal(0.0, this);
    global.talked = 1;
    global.done = 1;
    global.phone = 1;
    sound_play(sndPhone);
}

void scrXboxPimpPhone(objPimpPhone& self) {
    // A held trigger calls this on every step; once he has answered, global.talked turns the later
    // calls away.
    if (gettrigger_r() > 100 || gettrigger_l() > 100) self.answer();
}

void objPimpPhone::step() {
    if (global.xbox == 1) scrXboxPimpPhone(*this);
}

void objPimpPhone::globalMousePressed(int button) {
    if (global.xbox == 1 || button == static_cast<int>(MouseButton::Middle)) return;
    answer();
}

void objPimpPhone::draw() {
    // After the talk the phone is back on its hook and still. While the box is open this is
    // skipped, which leaves the picture answer() chose.
    if (!conversationOpen() && global.talked == 1) {
        sprite_index = sprPimpPhone;
        image_speed = 0;
        image_index = 0;
    }
    dropShadow(*this, 0, 0, -1, -1);
    if (global.talked != 0) return;
    draw_sprite_ext(sprArrow, 0, x, y - 16 - 3 * geo::dcos(dir), 1, 1, 0, c_white, 1);
    // Eight degrees a draw, so the arrow bobs 3 px each way in 45 draws.
    dir += 8;
}
