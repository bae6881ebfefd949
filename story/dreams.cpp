// The dream figures and the last dream's scene.
#include "story/dreams.hpp"

#include <cmath>

#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "core/room_controller.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "enemies/enemies.hpp"
#include "levels/doors.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objDreamPeople)
VM_REGISTER(objDreamPlayer)

namespace {

constexpr double kSightStep = 4, kSightRange = 100;
constexpr int kChapterTwelveLabel = 172;

bool conversationOpen() { return instance_exists(obj<objPhoneConversation>()); }

// The black copy goes first, one pixel right and down at half strength, so that the figure covers
// all but its edge.
void drawShadowed(const Instance& i) {
    draw_sprite_ext(i.sprite_index, i.image_index, i.x + 1, i.y + 1, i.image_xscale, i.image_yscale, i.image_angle,
                    c_black, 0.5);
    draw_sprite_ext(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
                    i.image_blend, i.image_alpha);
}

// The man becomes the patient, and a patient high enough up the room dies: both may happen in one frame.
void patientWalk(objPlayer& p, objEffectorHouse* story) {
    if (p.x <= kPatientBandLeft || p.x >= kPatientBandRight || p.y >= kPatientBandBottom) return;
    // The sprite doubles as the state: walking unarmed, then the gown, then the burst. Each change
    // makes its own test false, so neither repeats on the next step.
    if (p.sprite_index == sprPWalkUnarmed) {
        if (story) story->brus = 10;
        p.sprite_index = sprPWalkHospital;
        for (objBackgroundColor* b : world().all<objBackgroundColor>()) {
            world().create<objBackgroundColorClear>(b->x, b->y);
            b->instance_destroy();
        }
    }
    if (p.y < kHeadBurstLine && p.sprite_index == sprPWalkHospital) {
        p.legindex = 0;
        if (auto* h = dynamic_cast<objPlayerMouseHouse*>(&p)) h->aimon = 0;
        p.sprite_index = sprPHeadExplode;
        p.image_index = 1;
        p.image_speed = 0.15;
        p.active = 0;
    }
}

}  // namespace

void objDreamPeople::create() {
    // A sprite set before creation is kept; the default fills in when there is none.
    if (!sprite_index.valid()) sprite_index = sprDreamFigure;
    image_speed = 0;
}

void objDreamPeople::draw() {
    drawShadowed(*this);
    draw_sprite_ext(sprMasks, maskindex, x, y, image_xscale, image_yscale, image_angle, c_white, 1);
}

void objDreamPlayer::create() {
    if (!sprite_index.valid()) {
        sprite_index = sprDreamFigure;
        image_index = 3;
    }
    image_speed = 0;
    state = 0;
}

// No player and a player out of range both count as 1, not seen, so scrLook traces its line in
// steps of 4 for a near player alone.
double sceneSight(Instance& figure, double range) {
    objPlayer* p = world().first<objPlayer>();
    if (!p) return 1;
    if (point_distance(figure.x, figure.y, p->x, p->y) > range) return 1;
    return scrLook(figure, p->x, p->y, kSightStep);
}

void objDreamPlayer::step() {
    objPlayer* p = world().first<objPlayer>();
    alert = sceneSight(*this, kSightRange);
    objEffectorHouse* story = world().first<objEffectorHouse>();
    // The end of the talk is noticed under this same sight test. The else below leaves the check
    // for a closed conversation to a later step than the one that opened it, and until then the
    // player stays inactive and the doors solid.
    if (p && (alert == 0 || alert == 2)) {
        if (state == 0) {
            scrGetMessageUniversal(0.0, this);
            p->active = 0;
            state = 1;
        } else if (state == 1 && !conversationOpen()) {
            p->active = 1;
            if (story) story->brus = 10;
            for (objDoorV* d : world().all<objDoorV>()) d->solid = false;
            state = 2;
        }
    }
    // While fading, fadeStep takes 10 from amount each draw; putting 9.5 back leaves a loss of 0.5
    // a frame, so falling from 180 to 0 lasts about 360 frames instead of 18. Otherwise one step
    // in a hundred, on average, starts a static burst of 2 to 9 frames.
    if (story) {
        // The last fade is slow, with the music fading along.
        if (story->fade == 1) story->amount += 9.5;
        else if (std::floor(random(100)) == 0) story->brus = 2 + std::floor(random(8));
    }
    if (state == 2 && p) patientWalk(*p, story);
}

void objDreamPlayer::alarmEvent(int n) {
    if (n != 0) return;
    // The controller reads these when its fade ends: next picks the change of room over a
    // checkpoint reload, and newsong makes the old music sink with the picture before song starts.
    for (objEffector* e : world().all<objEffector>()) {
        e->fade = 1;
        e->next = 1;
        e->nextroom = rmHospitalTitle;
        e->newsong = 1;
        e->song = "Drovana.mp3";
    }
    global.level = rmHospitalTitle;
    global.pretitle = kChapterTwelveLabel < static_cast<int>(global.localiz.size())
                          ? global.localiz[kChapterTwelveLabel] : std::string();
    global.title = "TRAUMA";
}

void objDreamPlayer::draw() { drawShadowed(*this); }

namespace {
// The second and third dreams draw their dark layer into a smaller, clear scratch surface.
void smallClearDarkSurface() {
    // The old surface is released before its handle is overwritten, or it could no longer be
    // freed.
    if (surface_exists(global.surf1)) surface_free(global.surf1);
    global.surf1 = surface_create(400, 400);
    if (!surface_exists(global.surf1)) return;
    surface_set_target(global.surf1);
    draw_clear_alpha(make_colour_hsv(0, 0, 2), 0);
    surface_reset_target();
}
// Initialised for its effect: both room hooks are registered during static initialisation, and the
// value itself is not read.
[[maybe_unused]] const bool kDreamRoomCodes = [] {
    register_room_code("rmDream2", smallClearDarkSurface);
    register_room_code("rmDream3", smallClearDarkSurface);
    return true;
}();
}  // namespace
