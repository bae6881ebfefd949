// The camera of story rooms: it follows the player, looks far on request, frames whoever speaks while the
// player is held in a talk, and frames the ringing phone while the player waits for it.
#include <cmath>

#include "bosses/chief.hpp"
#include "bosses/cleaver_boss.hpp"
#include "bosses/club_owner.hpp"
#include "bosses/first_boss.hpp"
#include "bosses/mansion.hpp"
#include "bosses/van.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/lights.hpp"
#include "engine/geometry.hpp"
#include "engine/world.hpp"
#include "player/player_parts.hpp"
#include "story/alley.hpp"
#include "story/ambush.hpp"
#include "story/dreams.hpp"
#include "story/girlfriend.hpp"
#include "story/old_man.hpp"
#include "story/prisoner.hpp"
#include "story/sacrifice.hpp"
#include "story/story.hpp"
#include "story/tutorial.hpp"
#include "text/conversation.hpp"
#include "velmora_assets.hpp"
#include "levels/scenery.hpp"

using namespace vm;

namespace {

// Boss corpses reach this file as plain Instance pointers, so their state is read through this
// field by way of state() below.
const LateField kState("state");

// Only a target strength of exactly 1 counts as lit. The tutorial dims a room to 0.8 once its talk
// ends, so a dimmed room hands the view back to the host.
bool anyLit() {
    for (objLight* l : world().all<objLight>())
        if (l->targetstrength == 1) return true;
    return false;
}

double state(const Instance& i) { return kState.get(i, 0); }

// Decides in rmStore3 whether a corpse or the player himself is framed.
bool corpseTalking() {
    for (Instance* c : world().all(obj<objBoss2Corpse>()))
        if (state(*c) == 1) return true;
    return false;
}

// The cases are not exclusive: each match calls storyFrame again, so two speakers in one step each
// pull the view a tenth of the way, and the tilt of the last call stays.
void frameSpeakers(const objPlayerMouseHouse& self) {
    if (instance_exists(obj<objLightingEngine>()) || instance_exists(obj<objTutorialLight>()))
        for (objLight* l : world().all<objLight>())
            if (l->targetstrength == 1) storyFrame(l->x, l->y, 88, false);
    // The raised flag aims the view 32 higher, which puts these speakers lower on the screen.
    for (const objBoss1* b : world().all<objBoss1>()) storyFrame(b->x, b->y, 88, true);
    for (const objBoss1Down* b : world().all<objBoss1Down>()) storyFrame(b->x, b->y, 88, true);
    // The host of the tutorial speaks while no light is lit; the last dream's figure always.
    if (!anyLit())
        for (objTutorialHobo* h : world().all<objTutorialHobo>()) storyFrame(h->x, h->y, 88, false);
    for (objDreamPlayer* d : world().all<objDreamPlayer>()) storyFrame(d->x, d->y, 88, false);
    for (objAssassinSitUzi* a : world().all<objAssassinSitUzi>()) storyFrame(a->x, a->y, 88, false);
    for (const objClubOwner* o : world().all<objClubOwner>()) storyFrame(o->x, o->y, 88, true);
    for (const objOldman* o : world().all<objOldman>()) storyFrame(o->x, o->y, 88, false);
    for (const objSacrifice* s : world().all<objSacrifice>()) storyFrame(s->x, s->y, 88, false);
    // The mansion's master in his three talks, and a bodyguard in his.
    for (const objBoss4* b : world().all<objBoss4>())
        if (b->state == 2 || b->state == 4 || b->state == 6) storyFrame(b->x, b->y, 88, false);
    for (const objBodyguard* g : world().all<objBodyguard>())
        if (g->state == 2) storyFrame(g->x, g->y, 88, false);
    for (const objBoss3Kneel* b : world().all<objBoss3Kneel>()) storyFrame(b->x, b->y, 88, false);
    if (global.talked == 2)
        for (const objDeadTable* t : world().all<objDeadTable>()) storyFrame(t->x, t->y, 88, false);
    if (room() == rmStore3) {
        for (Instance* c : world().all(obj<objBoss2Corpse>()))
            if (state(*c) == 1) storyFrame(c->x, c->y, 88, false);
        // With no corpse talking, the view goes to the player instead.
        if (!corpseTalking()) storyFrame(self.x, self.y, 88, false);
    }
    for (objHobo* h : world().all<objHobo>()) storyFrame(h->x, h->y, 88, false);
    // On the headquarters' top floor: the chief while the cells are locked, the prisoner once they are open.
    if (global.locked == 1)
        for (const objChief* c : world().all<objChief>()) storyFrame(c->x, c->y, 88, false);
    if (global.locked == 0)
        for (const objPrisoner* q : world().all<objPrisoner>()) storyFrame(q->x, q->y, 88, false);
    for (Instance* c : world().all(obj<objBoss2Crawl>())) storyFrame(c->x, c->y, 88, false);
    for (const objGirlfriend* g : world().all<objGirlfriend>())
        if (g->active == 1) storyFrame(g->x, g->y, 88, false);
    for (Instance* b : world().all(obj<objBoss2>())) storyFrame(b->x, b->y, 88, false);
}

// The tilt grows with the distance from the centre and follows the sine of twice the angle, so it
// is zero straight along either axis and strongest on the diagonals. At distance 160 and 45
// degrees it is -1 degree; at 135 degrees it is +1.
double tiltFor(double d, double a) { return -0.00625 * d * geo::dsin(2 * a); }

}  // namespace

// One call eases view 0 a tenth of the remaining way, so it has to run each step to arrive. The
// goal lies four fifths of the way from the room's centre to the point: with no shift, centre 200
// and point 300 give 280, and a view centred on 200 moves 8, then 7.2.
void storyFrame(double px, double py, double shift, bool raised) {
    View& v = world().views()[0];
    const double cx = room_width() / 2 - shift, cy = room_height() / 2;
    const double d = point_distance(cx, cy, px, py), a = point_direction(cx, cy, px, py);
    const double tx = 0.8 * px + 0.2 * cx, ty = 0.8 * py + 0.2 * cy - (raised ? 32 : 0);
    // The shift is taken from both the room's centre and the view's, but the goal holds only a
    // fifth of it. A shift of 88 therefore settles the view 70.4 further right, leaving the
    // subject left of the middle.
    const double rx = v.x + v.w / 2 - shift, ry = v.y + v.h / 2;
    v.x += 0.1 * (tx - rx);
    v.y += 0.1 * (ty - ry);
    // Unlike the position, the angle is set at once and not eased.
    v.angle = tiltFor(d, a);
}

// The cases are tried in order of priority and the first that applies ends the call. The player's
// step must set valid and aimfar beforehand, as both are read here.
void scrStoryCamera(objPlayerMouseHouse& self) {
    // The photograph leaving the balcony leads the view (it eases toward it) up to the fade.
    if (instance_exists(obj<objPicture>())) return;
    const bool box = instance_exists(obj<objPhoneConversation>());
    View& v = world().views()[0];
    // An open conversation sets valid to 0, so a far look can't pull the view off a speaker.
    if (self.aimfar == 1 && self.valid == 1) {
        // The stick moves the goal away from the player: a reading of 10000 on both axes gives 45
        // right and 30 up. The vertical part is subtracted because y grows downward.
        const double lx = self.x + 0.0045 * rightthumb_x(), ly = self.y - 0.003 * rightthumb_y();
        v.x += 0.1 * (lx - (v.x + v.w / 2));
        v.y += 0.1 * (ly - (v.y + v.h / 2));
        // The tilt follows where the player stands, not the point looked at, so moving the stick
        // doesn't rock the view.
        const double cx = room_width() / 2, cy = room_height() / 2;
        v.angle = tiltFor(point_distance(cx, cy, self.x, self.y), point_direction(cx, cy, self.x, self.y));
        return;
    }
    if (self.active == 0 && (box || instance_exists(obj<objFocus>()))) {
        frameSpeakers(self);
        return;
    }
    const bool props = instance_exists(obj<objPhone>()) || instance_exists(obj<objBoss4>()) ||
                       instance_exists(obj<objBossPhone>()) || instance_exists(obj<objTrain>());
    // The view stays on the player unless he is held, one of the props exists and no bodyguard is
    // present.
    if (self.active == 1 || !props || instance_exists(obj<objBodyguard>())) {
        storyFrame(self.x, self.y, box ? 88 : 0, false);
        return;
    }
    for (objPhone* p : world().all<objPhone>()) storyFrame(p->x, p->y, 88, false);
    for (objBossPhone* p : world().all<objBossPhone>()) storyFrame(p->x, p->y, 88, false);
    // A hidden train is skipped; if it is the only prop, the view holds still until the train
    // shows.
    for (objTrain* t : world().all<objTrain>())
        if (t->visible) storyFrame(t->x, t->y, 88, false);
    for (objBoss4* b : world().all<objBoss4>()) storyFrame(b->x, b->y, 88, false);
}
