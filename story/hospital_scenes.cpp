// The hospital's people: the policeman and the doctor at the bedside, whom the cutscene's director makes
// talk in turn, and the watchers of the walk out, the doctors on their rounds and the policeman reading.
// Whoever sees the patient points at him and freezes him; the first of the room speaks, and once no talk is
// up the room fades back to the patient's checkpoint.
#include <algorithm>
#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/hospital_player.hpp"
#include "story/hospital.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objHospitalTalk)
VM_REGISTER(objPoliceTalk)
VM_REGISTER(objDoctorTalk)
VM_REGISTER(objDoctorPatrol)
VM_REGISTER(objPoliceRead)

namespace {

constexpr double kNone = -1234;
// The policeman's reach through his paper, and the line left of which he does not feel the patient near.
constexpr double kNear = 56, kNearLine = 192, kPoliceSight = 200;

bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

void shadowed(const Instance& self, double heading) {
    draw_sprite_ext(self.sprite_index, self.image_index, self.x + 1, self.y + 1, self.image_xscale,
                    self.image_yscale, heading, c_black, 0.5);
    draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                    heading, self.image_blend, self.image_alpha);
}

// The speaker comes to rest 88 px left of the screen's centre, pulled a fifth further from the room's centre
// (moved 88 px left), and the view leans with that distance.
void frameSpeaker(const Instance& speaker) {
    View& v = world().views()[0];
    const double cx = room_width() / 2 - 88, cy = room_height() / 2;
    const double d = point_distance(cx, cy, speaker.x, speaker.y);
    const double a = point_direction(cx, cy, speaker.x, speaker.y);
    const double tx = speaker.x + lengthdir_x(d * 0.2, a - 180), ty = speaker.y + lengthdir_y(d * 0.2, a - 180);
    const double vx = v.x + v.w / 2 - 88, vy = v.y + v.h / 2;
    v.x += (tx - vx) * 0.1;
    v.y += (ty - vy) * 0.1;
    v.angle = -d * 0.00625 * geo::dsin(2 * a);
}

void pointAt(Instance& self, objPlayer& p) {
    self.direction = scrRotate(self.direction, point_direction(self.x, self.y, p.x, p.y), 10);
    self.image_index = std::min(6.0, self.image_index + 0.15);
}

void fadeToCheckpoint() {
    if (conversationOpen()) return;
    if (auto* fx = world().first<objEffector>()) fx->fade = 1;
}

}  // namespace

void hospitalCatch(Instance& watcher, objPlayer& patient, double key) {
    patient.active = 0;
    if (global.talked != 0) return;
    scrGetMessageUniversal(key);
    global.talked = 1;
    global.doctor = watcher.id;
}

// ---- the cutscene

void objHospitalTalk::create() {
    talk = 0;
    talks = 6;
    reload = 40;
    View& v = world().views()[0];
    v.x = x - v.w / 2;
    v.y = y - v.h / 2;
}

void objHospitalTalk::step() {
    if (!conversationOpen()) {
        if (reload > 0) {
            reload -= 1;
            return;
        }
        reload = 10;
        auto* fx = world().first<objEffector>();
        if (talk < talks) {
            scrGetMessageUniversal(talk);
            if (fx) fx->image_xscale = fx->image_yscale = 1.5;
            talk += 1;
        } else if (fx) {
            fx->fade = 1;
            fx->next = 1;
            // The top floor, named: the room order puts the drive after the bedside.
            fx->nextroom = rmHospitalTopFloor;
        }
        return;
    }
    // Keys 0, 2 and 4 are the policeman's: after opening key k, `talk` is k + 1.
    const bool police = static_cast<long>(talk) % 2 == 1;
    const auto speak = [](Instance& figure) {
        figure.image_index += 0.1;
        frameSpeaker(figure);
    };
    if (police)
        for (objPoliceTalk* f : world().all<objPoliceTalk>()) speak(*f);
    else
        for (objDoctorTalk* f : world().all<objDoctorTalk>()) speak(*f);
}

void objPoliceTalk::create() {
    if (!sprite_index.valid()) sprite_index = sprPoliceTalk;
    image_speed = 0;
}
void objPoliceTalk::draw() { shadowed(*this, image_angle); }

void objDoctorTalk::create() {
    if (!sprite_index.valid()) sprite_index = sprDoctorTalk;
    image_speed = 0;
}
void objDoctorTalk::draw() { shadowed(*this, image_angle); }

// ---- the doctor on his rounds

void objDoctorPatrol::create() {
    scrDPatrolInit(*this);
    sprite_index = sprDoctorWalk;
    speed = 1;
    image_speed = 0.1;
    image_index = random(1000);
    diradd = 1;
    alert = 0;
    light = 0;
    angle = direction;
    global.talked = 0;
    global.doctor = Id{static_cast<long long>(kNone)};
}

void objDoctorPatrol::step() {
    if (!world().first<objPlayer>()) {
        alert = 0;
        direction = std::round(direction / 10) * 10;
        return;
    }
    scrMoveSolidOn();
    if (image_speed < 1) image_speed = speed * 0.1;
    if (!place_free(x, y)) {
        double a = direction;
        for (int i = 1; i <= 99; ++i) {
            const double d = 4 + i / 20.0;
            if (place_free(x + lengthdir_x(d, a), y + lengthdir_y(d, a))) {
                move_outside_solid(a, d);
                break;
            }
            a += 18;
        }
    }
    scrDPatrolStep(*this);
    scrMoveSolidOff();
}

void objDoctorPatrol::draw() {
    if (light > 0) light -= 1;
    draw_set_blend_mode(bm_add);
    draw_circle_colour(x, y, 48 + random(6) + light, make_colour_rgb(30, 30, 30), c_black, false);
    draw_set_blend_mode(bm_normal);
    const double legs = sprite_index == sprDoctorPoint ? 0 : 2 * image_index;
    draw_sprite_ext(sprELegs, legs, x + 1, y + 1, 1, 1, direction, c_black, 0.5);
    draw_sprite_ext(sprELegs, legs, x, y, 1, 1, direction, c_white, 1);
    shadowed(*this, direction);
    draw_set_colour(c_white);
}

// ---- the policeman behind his paper

void objPoliceRead::create() {
    if (!sprite_index.valid() || sprite_index == sprPolicePoint) sprite_index = sprPoliceReading;
    on = 0;
    image_index = 0;
    image_speed = 0;
    angle = direction;
    alarm[0] = 100;
}

void objPoliceRead::alarmEvent(int n) {
    if (n != 0) return;
    on = on == 1 ? 0 : 1;
    alarm[0] = on == 1 ? 100 : 200;
}

void objPoliceRead::step() {
    objPlayer* p = world().first<objPlayer>();
    if (!p) return;
    const auto point = [&] {
        sprite_index = sprPolicePoint;
        image_index = 0;
        hospitalCatch(*this, *p, 1);
    };
    if (sprite_index == sprPoliceReading && point_distance(x, y, p->x, p->y) < kNear && p->x > kNearLine) point();
    if (sprite_index == sprPoliceReading) {
        image_index = on == 1 ? std::min(3.0, image_index + 0.25) : std::max(0.0, image_index - 0.25);
        if (image_index < 3) return;
    }
    if (sprite_index == sprPoliceReading || sprite_index == sprPolicePoint) {
        angle = direction;
        const bool seen = point_distance(x, y, p->x, p->y) <= kPoliceSight && scrLook(*this, p->x, p->y, 4) != 1;
        if (seen) {
            speed = 0;
            if (sprite_index == sprPoliceReading) point();
            else pointAt(*this, *p);
        }
    }
    if (sprite_index == sprPolicePoint) fadeToCheckpoint();
}

void objPoliceRead::draw() {
    shadowed(*this, direction);
    draw_set_colour(c_white);
}
