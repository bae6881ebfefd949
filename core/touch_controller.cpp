#include <array>

#include "bosses/mansion.hpp"
#include "combat/combat.hpp"
#include "enemies/kinds.hpp"
#include "core/startup.hpp"
#include "controls/controls.hpp"
#include "controls/touch_controls.hpp"
#include "core/touch_controller.hpp"
#include "core/core.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/snapshot.hpp"
#include "enemies/enemies.hpp"
#include "engine/collision.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/motion.hpp"
#include "engine/world.hpp"
#include "player/lock_on.hpp"
#include "player/player.hpp"
#include "story/story.hpp"
#include "text/conversation.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"
#include "text/ui_text.hpp"

using namespace vm;

VM_REGISTER(obj_mobilecontroller)
VM_REGISTER(object853)
VM_REGISTER(object851)
VM_REGISTER(object852)

namespace {
// The controller lives for the whole run; a second one would answer every touch twice.
[[maybe_unused]] const bool kOneTouchController = (vm::declare_one_per_room(obj_mobilecontroller::type()), true);
}  // namespace

[[maybe_unused]] const bool kPlayerDownTest =
    (setTouchPlayerDownTest([] { return instance_exists(obj<objPlayerDead>()); }), true);

namespace {

const LateType kMiscEnemy("objMiscEnemy");

// The controller draws in front of everything else.
constexpr double kControllerDepth = -1000000;
constexpr int kDigit4 = '4';
constexpr std::string_view kEnableText = "ENABLE MOBILE TOUCH CONTROLLER";

// The studio's pages behind the two link buttons.
constexpr std::string_view kStudioPage = "https://velmora.example/studio";
constexpr std::string_view kGamePage = "https://velmora.example/";

ControlsGlobals& controls() { return global; }

void developmentKeys() {
    if (keyboard_check_pressed(vk::f1)) custom_game_save(kCheckpointSlot);
    if (keyboard_check_pressed(vk::f2)) custom_game_load(kCheckpointSlot);
    if (keyboard_check_pressed(vk::f4)) {
        for (objEnemy* e : world().all<objEnemy>()) instance_create(e->x, e->y, obj<objBullet>());
    }
    if (keyboard_check_pressed(kDigit4)) {
        for (Instance* t : world().all(obj<objTitle>())) t->instance_destroy();
        game_restart();
    }
}

// Until the browser can be opened from the game, the address is only reported.
void openLink(std::string_view address) {
    if (!url_open(std::string(address))) log_info("link: " + std::string(address));
}

}  // namespace

// ---- the controller

void obj_mobilecontroller::create() {
    ControlsGlobals& g = controls();
    persistent = true;
    depth = kControllerDepth;
    TextGlobals& t = global;
    t.language = languageList();
    g.immortal = 0;
    global.loaded = 0;
    t.current_lang = readLanguageIndex();
    global.rooms.clear();
    global.factor = 1;
    UpdateLang();
    g.canmobilecreate = 1;
    // Touch, once switched on, stays on for the rest of the run, a restart from the pause menu included.
    g.controller_connected = g.obj853_destroy != 0 ? 0 : 1;
    g.perehod = 0;
    global.done = 0;
    g.checkautoagain = 1;
    g.mobile_config = loadTouchLayout();
    global.after_game_load = 0;
    clearFingerSlots();
    clearTouchFlags();
}

void obj_mobilecontroller::beginStep() {
    // Before the frame's key and pointer events, so that they and every step see this frame's path.
    scrInputPath();
    ControlsGlobals& g = controls();
    if (room() == rmTutorial) {
        global.maskindex = 3;
        g.perehod = 1;
    } else if (room() != rmPause) {
        // A scripted scene has put the story player in place of the combat player. The pause room keeps the
        // value of the room that was paused.
        g.perehod = instance_exists(obj<objPlayerMouseHouse>()) ? 1 : 0;
    }
}

void obj_mobilecontroller::step() {
    ControlsGlobals& g = controls();
    if (global.after_game_load != 0) global.after_game_load = 0;
    g.immortal = 0;
    developmentKeys();
    if (room() == rmTutorial && instance_exists(obj<objPlayerDead>()) && checkbutton(0, getid(5)) >= 1) {
        for (objEffector* e : world().all<objEffector>()) e->fade = 1;
    }
    if (!instance_exists(obj<objPlayer>())) g.mobile_touch_autoaim = 0;
    autoAim();
    if (instance_exists(obj<objPlayerDead>())) {
        for (obj_mobile_stick* s : world().all<obj_mobile_stick>()) s->disengage();
        g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
        g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
    }
    makeTouchControls();
    standAsideForTalk();
}

void obj_mobilecontroller::standAsideForTalk() {
    // The player stands still while a conversation is up: only the shot button, which turns the pages, and
    // pause stay, clear of the page and the portrait; the rest would cover them.
    const bool talk = instance_exists(obj<objPhoneConversation>());
    for (obj_mobile_stick* s : world().all<obj_mobile_stick>()) s->standAside(talk);
    for (obj_mobile_buttons* b : world().all<obj_mobile_buttons>())
        b->standAside(talk && b->action() != TouchAction::Shot && b->action() != TouchAction::Pause);
}

void obj_mobilecontroller::autoAim() {
    ControlsGlobals& g = controls();
    EffectorGlobals& e = global;
    if (g.mobile_touch_autoaim == 0) {
        // Only touch play has auto-aim. A pad's lock-on (right stick click) stays until its target is gone.
        if (g.controller_connected == 0) e.enemy = kNoTarget;
        return;
    }
    const std::array<ObjectType, 6> kinds{obj<objEnemy>(), obj<objEnemyIdle>(), obj<objEHideM16>(),
                                          obj<objBoss>(),  obj<objPanther>(),   kMiscEnemy.get()};
    std::array<Instance*, 6> nearest{};
    bool any = false;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        nearest[k] = kinds[k].valid() ? instance_nearest(e.mousex, e.mousey, kinds[k]) : nullptr;
        any = any || nearest[k];
    }
    if (!any) return;
    if (e.enemy == kNoTarget) {
        e.enemy = scrInstanceNearestExt(e.mousex, e.mousey, nearest);
        g.checkautoagain = 0;
        return;
    }
    bool stillNearest = false;
    for (const Instance* n : nearest) stillNearest = stillNearest || (n && n->id == e.enemy);
    // Dropped now and picked again at the next step.
    if (g.checkautoagain == 1 || !stillNearest) e.enemy = kNoTarget;
}

void obj_mobilecontroller::makeTouchControls() {
    const ControlsGlobals& g = controls();
    if (g.controller_connected != 0 || g.canmobilecreate != 1 || room() == rmControls) return;
    // Either kind counts: a layout of sticks alone must not get a new pair every step.
    if (instance_exists(obj<obj_mobile_buttons>()) || instance_exists(obj<obj_mobile_stick>())) return;
    const TouchLayout layout = g.mobile_config;
    for (const TouchControlEntry& entry : layout.controls) {
        if (entry.key == "stickl" || entry.key == "stickr") {
            obj_mobile_stick* s = world().create<obj_mobile_stick>(entry.xx, entry.yy);
            if (entry.key == "stickr") s->right = 1;
            s->configure(entry);
        } else {
            world().create<obj_mobile_buttons>(entry.xx, entry.yy)->configure(entry);
        }
    }
}

void obj_mobilecontroller::roomStart() {
    ControlsGlobals& g = controls();
    global.rooms.emplace_back(room(), world().room_persistent());
    g.mobile_touch_autoaim = g.mobile_touch_aimfar = 0;
    clearFingerSlots();
    g.mobile_touch_up = g.mobile_touch_down = g.mobile_touch_left = g.mobile_touch_right = 0;
    g.mobile_touch_rightthumb_x = g.mobile_touch_rightthumb_y = 0;
    g.mobile_touch_shot = 0;
    // The buttons that held these are gone with the last room; kept, a pause finger would hold Start and
    // Back for good.
    g.mobile_touch_grab = g.mobile_touch_throw = g.mobile_touch_pause = 0;
    for (object851* o : world().all<object851>()) o->instance_destroy();
    for (object852* o : world().all<object852>()) o->x = o->y = 0;
}

void obj_mobilecontroller::gameStart() {
    removeTouchControls();
    reset_buttons();
}

void obj_mobilecontroller::preDraw() {
    // Black behind every view, so the bars beside a view of another shape stay black.
    draw_set_colour(c_black);
    draw_rectangle(0, 0, 3000, 3000, false);
}

void obj_mobilecontroller::draw() {
    if (room() != rmMenu) return;
    draw_set_font(fntDate);
    draw_set_halign(fa_right);
    draw_set_valign(fa_middle);
    draw_set_colour(c_white);
    draw_text(450, 260, uiText(UiText::Version));
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
}

bool startPathOf(std::string_view name, StartPath& out) {
    if (name == "keyboard") out = StartPath::Keyboard;
    else if (name == "pad") out = StartPath::Pad;
    else if (name == "touch") out = StartPath::Touch;
    else return false;
    return true;
}

const char* startPathName(StartPath path) {
    return path == StartPath::Keyboard ? "keyboard" : path == StartPath::Pad ? "pad" : "touch";
}

namespace {
// A room point on the instance's mask, searched near its origin.
bool pointOn(const Instance& i, double& x, double& y) {
    constexpr int kReach = 64;
    for (int dy = -kReach; dy <= kReach; dy += 2)
        for (int dx = -kReach; dx <= kReach; dx += 2)
            if (point_in_mask(i, i.x + dx, i.y + dy)) {
                x = i.x + dx;
                y = i.y + dy;
                return true;
            }
    return false;
}
}  // namespace

bool startAsPlayer(World& w, const PlayerStart& how) {
    if (!w.saveArea().touch(kSkipMarker)) log_warning(w.saveArea().lastError());
    if (how.path == StartPath::Pad) w.input().pads[0].connected = true;
    w.start();
    // The splashes hand over to the title within a few frames once "skip" exists.
    constexpr int kBootFrames = 30;
    for (int f = 0; f < kBootFrames && !(w.room() == rmMenu && instance_exists(obj<objTitle>())); ++f) w.step();
    if (w.room() != rmMenu) {
        log_warning("startAsPlayer: the title was not reached");
        return false;
    }
    if (how.path == StartPath::Touch) {
        // A click on the title's touch button once the title has faded in, as a player turns the touch
        // controls on.
        for (int f = 0; f < kBootFrames && w.first<objTitle>()->c_amount < 180; ++f) w.step();
        object853* button = w.first<object853>();
        if (!button) {
            log_warning("startAsPlayer: the title has no touch button");
            return false;
        }
        Input& in = w.input();
        if (!pointOn(*button, in.mouseRoomX, in.mouseRoomY)) {
            log_warning("startAsPlayer: the touch button has no mask to click");
            return false;
        }
        in.setMouse(MouseButton::Left, true);
        w.step();
        in.setMouse(MouseButton::Left, false);
        w.step();
    }
    if (how.beforeRoom) how.beforeRoom();
    if (how.room && *how.room != rmMenu) {
        w.room_goto(*how.room);
        w.step();
    }
    return true;
}

// ---- the enable button

void object853::create() { sprite_index = spr_enable_touch; }

void object853::draw() {
    // Once pressed anywhere in the run, every copy of the button takes itself away.
    if (global.obj853_destroy != 0) {
        global.controller_connected = 0;
        instance_destroy();
        return;
    }
    draw_self(*this);
    draw_set_font(fntDate);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    draw_set_colour(c_white);
    draw_text(x + 48, y - 16, kEnableText);
    draw_set_valign(fa_top);
}

void object853::mousePressed(int button) {
    if (button != static_cast<int>(MouseButton::Left)) return;
    global.controller_connected = 0;
    global.obj853_destroy = 1;
    instance_destroy();
}

// ---- the link buttons

void object851::create() { sprite_index = spr_link_studio; }
void object851::mousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left)) openLink(kStudioPage);
}
void object852::create() { sprite_index = spr_link_site; }
void object852::mousePressed(int button) {
    if (button == static_cast<int>(MouseButton::Left)) openLink(kGamePage);
}
