#include "progression/controls_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "combat/combat.hpp"
#include "controls/layout_editor.hpp"
#include "core/globals.hpp"
#include "core/room_controller.hpp"
#include "core/surfaces.hpp"
#include "enemies/enemies.hpp"
#include "engine/draw.hpp"
#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"
#include "progression/palm_tree.hpp"
#include "progression/screen_parts.hpp"
#include "story/story.hpp"
#include "text/language.hpp"
#include "velmora_assets.hpp"

using namespace vm;

VM_REGISTER(objShowControls)

namespace {

// The rows that the demos and the rebinding single out.
constexpr int Walk = 0, Interact = 1, PickUp = 3, Throw = 6, Drop = 7, Finish = 8, Shield = 10, Advance = 11,
              Skip = 12, Pause = 13, Restart = 14;
constexpr double kStickPush = 15000;
constexpr double kDemoFrames = 90;
constexpr double kPalmFrames = 45;
constexpr double kAnimated = 0.2;
constexpr double kBar = 44;  // the letterbox bars

bool stillAtSelection(int row) { return row == PickUp || row == Drop || row == Advance || row == Skip || row == Pause; }

// Props are drawn by the screen alone, turning with its scene.
template <class T>
T* hidden(T* i) {
    if (i) {
        i->visible = false;
    }
    return i;
}

template <class T>
void destroyEvery() {
    for (T* i : world().all<T>()) i->instance_destroy();
}

void destroyProps(bool machineToo) {
    if (machineToo) destroyEvery<objAnsweringMachine>();
    destroyEvery<objWeapon>();
    destroyEvery<objWeaponThrow>();
    destroyEvery<objKnockedOut>();
}

void knockedDownEnemy(double x, double y) {
    if (objKnockedOut* k = hidden(world().create<objKnockedOut>(x, y))) {
        k->angle = 0;
        k->speed = 0;
    }
}

void floorWeapon(double x, double y) {
    if (objWeapon* w = hidden(placeFloorWeapon(x, y, 4, 0))) w->image_angle = 0;
}

void flyingWeapon(double x, double y, double frame, double direction, double speed) {
    if (objWeaponThrow* t = hidden(throwWeapon(x, y, frame, 0, direction, speed))) t->angle = 0;
}

// The phone the Interact row shows: lifted while the figure takes it, on its cradle otherwise.
void setMachines(SpriteId s) {
    for (objAnsweringMachine* m : world().all<objAnsweringMachine>()) m->sprite_index = s;
}

// The rotation a prop adds to its own image angle: the drawn turn of weapons in flight and of bodies. A
// floor weapon lies as it fell.
double propTurn(const Instance& i) {
    if (const auto* t = dynamic_cast<const objWeaponThrow*>(&i)) return t->angle;
    if (const auto* k = dynamic_cast<const objKnockedOut*>(&i)) return k->angle;
    return 0;
}

}  // namespace

void objShowControls::create() {
    scrFreeSurfaces();
    scrInitXboxButtons(*this);
    scrInitControls(*this);
    tablepad = global.xbox;
    select = Walk;
    sprite_index = sprPWalkUnarmed;
    image_index = 0;
    image_speed = kAnimated;
    edit = 0;
    current = 0;
    fade = 0;
    c_amount = 0;
    plantPalmGrove(x, y);
    alarm[0] = kPalmFrames;
    alarm[1] = kDemoFrames;
}

void objShowControls::showRow(int row) {
    select = row;
    const auto r = static_cast<std::size_t>(row);
    sprite_index = r < sprite.size() ? sprite[r] : SpriteId{};
    image_index = 0;
    image_speed = stillAtSelection(row) ? 0 : kAnimated;
    if (row == Interact) {
        if (objAnsweringMachine* m = hidden(world().create<objAnsweringMachine>(x + 32, y))) {
            m->image_angle = -90;
            m->sprite_index = sprDrawersH24Phone;
        }
    }
    if (row == PickUp) floorWeapon(x + 16, y + 16);
}

void scrXboxControlsRight(objShowControls& self) {
    destroyProps(true);
    if (self.fade == 1) return;
    self.showRow(self.select >= kControlRows - 1 ? 0 : static_cast<int>(self.select) + 1);
}

void scrXboxControlsLeft(objShowControls& self) {
    destroyProps(true);
    if (self.fade == 1) return;
    self.showRow(self.select <= 0 ? kControlRows - 1 : static_cast<int>(self.select) - 1);
}

void scrXboxControlsBack(objShowControls& self) {
    self.restart = 1;
    self.fade = 1;
    // A rebinding left half-way keeps the keys bound so far for the run, unwritten.
    self.edit = 0;
    self.current = 0;
}

void objShowControls::demoSwitch() {
    const bool unarmed = sprite_index == sprPWalkUnarmed;
    auto pose = [&](SpriteId s, double speed) {
        sprite_index = s;
        image_speed = speed;
    };
    switch (static_cast<int>(select)) {
        case Interact:
            if (unarmed) {
                pose(sprPTakePhone, 0.25);
                image_index = 0;
                setMachines(sprDrawersH24PhoneOff);
            } else {
                pose(sprPWalkUnarmed, 0);
                image_index = 0;
                setMachines(sprDrawersH24Phone);
            }
            break;
        case PickUp:
            if (unarmed) {
                pose(sprPWalkBat, 0);
            } else {
                pose(sprPWalkUnarmed, 0);
                floorWeapon(x + 16, y + 16);
            }
            image_index = 0;
            break;
        case Throw:
            if (sprite_index == sprPWalkKnife) {
                pose(sprPWalkUnarmed, 0);
                image_index = 0;
                flyingWeapon(x + 16, y, 5, 0, 9);
            } else {
                pose(sprPWalkKnife, kAnimated);
            }
            break;
        case Drop:
            if (sprite_index == sprPWalkBat) {
                pose(sprPWalkUnarmed, 0);
                flyingWeapon(x, y, 4, -70, 2);
            } else {
                pose(sprPWalkBat, 0);
            }
            image_index = 0;
            break;
        case Finish:
            if (unarmed) {
                pose(sprPAttackBash, kAnimated);
            } else {
                pose(sprPWalkUnarmed, 0);
                image_index = 0;
                knockedDownEnemy(x, y);
            }
            break;
        case Shield:
            if (sprite_index == sprPWalkDoubleBarrel) {
                pose(sprPHumanShieldDoubleBarrel, kAnimated);
            } else {
                pose(sprPWalkDoubleBarrel, 0);
                image_index = 0;
                knockedDownEnemy(x, y);
            }
            break;
        default: break;
    }
}

void objShowControls::alarmEvent(int n) {
    if (n == 0) {
        world().create<objPalmTree>(x, y);
        alarm[0] = kPalmFrames;
    } else if (n == 1) {
        destroyProps(false);
        demoSwitch();
        alarm[1] = kDemoFrames;
    }
}

void objShowControls::keyPressed(int key) {
    // Escape and the arrows (or the bound side keys outside a rebinding) act as the pad's B and stick, on
    // either path: a keyboard beside a connected pad still finds its way off this screen.
    if (key == vk::escape) {
        scrXboxControlsBack(*this);
        return;
    }
    if (edit == 0) {
        if (key == vk::left || key == keyCode(global.leftkey)) scrXboxControlsLeft(*this);
        if (key == vk::right || key == keyCode(global.rightkey)) scrXboxControlsRight(*this);
    }
    // The walking keys are the keyboard path's: on the pad path its row names the stick and rebinds nothing.
    if (key == vk::enter && ((select == Walk && global.xbox != 1) || select == Restart)) {
        edit = 1;
        wait = 10;
        return;
    }
    if (wait > 0) return;
    wait = 3;
    if (edit == 1) bindKey(key);
}

void objShowControls::bindKey(int key) {
    // A control character (Enter, Tab, Backspace) would break the one-line key file: never a binding.
    const std::string k = keyText(key);
    if (k.empty() || static_cast<unsigned char>(k.front()) < 32 || static_cast<unsigned char>(k.front()) == 127)
        return;
    ControlsGlobals& g = global;
    if (select == Walk) {
        const std::array<std::string*, 4> walking{&g.upkey, &g.leftkey, &g.downkey, &g.rightkey};
        *walking[static_cast<std::size_t>(std::clamp(current, 0.0, 3.0))] = k;
        current += 1;
        if (current < 4) return;
    } else if (select == Restart) {
        g.restartkey = k;
    } else {
        return;  // the row was moved with the pad meanwhile: the rebinding waits
    }
    edit = 0;
    current = 0;
    scrSaveKeys();  // warns itself when the file cannot be written; the keys stay bound for the run
}

void objShowControls::step() {
    wait = std::max(0.0, wait - 1);
    mapdir += 0.5;
    dir += 0.25;
    // The phone is taken in four frames and then held.
    if (sprite_index == sprPTakePhone && image_index >= 3) {
        image_index = 3;
        image_speed = 0;
    }
    if (tablepad != global.xbox) {
        scrInitControls(*this);
        tablepad = global.xbox;
    }
    if (global.xbox == 1) {
        const double sx = leftthumb_x();
        if (latchPress(pressback, checkbutton(0, getid(12)) >= 1)) scrXboxControlsBack(*this);
        if (latchPress(pressright, sx > kStickPush)) scrXboxControlsRight(*this);
        if (latchPress(pressleft, sx < -kStickPush)) scrXboxControlsLeft(*this);
    }
    if (fade == 0) {
        c_amount = std::min(180.0, c_amount + 10);
    } else if (c_amount > 0) {
        c_amount = std::max(0.0, c_amount - 5);
    } else {
        room_goto(rmMenu);  // the title's music plays on
    }
}

void objShowControls::drawTexts(double w, double h) {
    if (!surface_exists(global.surf1)) {
        global.surf1 = surface_create(static_cast<int>(w), static_cast<int>(h));
        if (!surface_exists(global.surf1)) return;
    }
    if (!surface_set_target(global.surf1)) return;
    draw_clear_alpha(c_black, 0);
    const auto row = static_cast<std::size_t>(select);
    auto text = [&](const std::vector<std::string>& v) -> const std::string& {
        static const std::string none;
        return row < v.size() ? v[row] : none;
    };
    custom_draw_set_font(15);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    // The move's name as a deepening stack of copies.
    const int copies = std::clamp(static_cast<int>(7 + 15 * geo::dcos(15 * dir)), 1, 22);
    const int nameColour = merge_colour(c_lime, c_yellow, 0.5 + 0.5 * geo::dsin(8 * dir));
    for (int i = 0; i < copies; ++i) {
        const int c = merge_colour(nameColour, c_white, i / 22.0);
        const double s = 1 + 0.01 * i;
        draw_text_transformed_colour(w / 2, h * 0.28 - 0.5 * i, text(move), s, s, 0, c, c, c, c, 1);
    }
    // The input and the situation, each over a flickering copy in the opposite phase.
    const double t = 0.5 + 0.5 * geo::dsin(16 * dir);
    auto flicker = [&](double y, const std::string& s, int front, int back) {
        draw_set_colour(back);
        draw_text(w / 2 + 1, y + 1, s);
        draw_set_colour(front);
        draw_text(w / 2, y, s);
    };
    if (edit == 1) {
        const int green = merge_colour(c_lime, c_white, 0.3 + 0.3 * t);
        flicker(h * 0.67, text(control), green, green);
    } else {
        flicker(h * 0.67, text(control), merge_colour(c_orange, c_white, t), merge_colour(c_orange, c_white, 1 - t));
    }
    flicker(h * 0.75, text(condition), merge_colour(c_lime, c_white, t), merge_colour(c_lime, c_white, 1 - t));
    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    surface_reset_target();
}

void objShowControls::drawScene() {
    for (Instance* i : world().everything()) {
        if (i == this || !i->sprite_index.valid() || i->is<objPalmTree>()) continue;
        const double d = point_distance(x, y, i->x, i->y), a = point_direction(x, y, i->x, i->y) + mapdir;
        const double px = x + lengthdir_x(d, a), py = y + lengthdir_y(d, a);
        draw_sprite_ext(i->sprite_index, i->image_index, px, py, i->image_xscale, i->image_yscale,
                        mapdir + i->image_angle + propTurn(*i), i->image_blend, i->image_alpha);
        if (i->is<objAnsweringMachine>() && i->sprite_index == sprDrawersH24Phone)
            draw_sprite(sprArrow, 0, px, py - 16 + 4 * geo::dcos(16 * mapdir));
    }
    if (sprite_index.valid()) draw_sprite_ext(sprite_index, image_index, x, y, 1, 1, mapdir, c_white, 1);
}

void objShowControls::draw() {
    World& wd = world();
    const bool views = wd.views_enabled();
    const double w = views ? wd.views()[0].w : room_width(), h = views ? wd.views()[0].h : room_height();
    const double turn = views ? wd.views()[0].angle : 0;
    drawTexts(w, h);

    d3d_set_projection_ortho(0, 0, w, h, 0);
    const int top = merge_colour(c_yellow, c_red, 0.5 + 0.5 * geo::dsin(2 * dir));
    const int bottom = merge_colour(c_orange, c_red, 0.5 + 0.5 * geo::dcos(3 * dir));
    draw_rectangle_colour(0, kBar, w, h - kBar, top, top, bottom, bottom, false);
    global.color3 = merge_colour(merge_colour(c_lime, c_aqua, 0.5 + 0.5 * geo::dsin(3 * dir)), c_blue,
                                 0.25 + 0.25 * geo::dcos(2 * dir));
    drawPalmTrees(global.color3, 0.5, 250);

    // The texts and the scene sway with the view.
    d3d_set_projection_ortho(0, 0, w, h, turn);
    if (surface_exists(global.surf1)) {
        const int s = global.surf1;
        for (const auto& [dx, dy] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}})
            draw_surface_ext(s, dx, dy, 1, 1, 0, c_black, 1);
        draw_surface_ext(s, 0, 0, 1, 1, 0, merge_colour(c_aqua, c_fuchsia, 0.5 + 0.5 * geo::dsin(dir)), 1);
    }
    drawScene();

    d3d_set_projection_ortho(0, 0, w, h, 0);
    screens::drawLetterboxed(c_amount, fade == 1, w, h, kBar);
    if (views) wd.views()[0].angle = -3 * geo::dsin(3.33 * dir);
}

// rmControls is the controls screen; while the touch controls are on it is the touch layout editor instead,
// whose touch gestures are the only way a player without pad or keyboard could leave it.
namespace {
[[maybe_unused]] const bool kControlsRoomCode = [] {
    register_room_code("rmControls", [] {
        const double cx = room_width() / 2, cy = room_height() / 2;
        if (global.controller_connected == 0) world().create<obj_customize_control>(cx, cy);
        else world().create<objShowControls>(cx, cy);
    });
    return true;
}();
}  // namespace
