#include <array>

#include "controls/controls.hpp"
#include "engine/assets.hpp"
#include "engine/globals.hpp"

using namespace vm;

namespace {

struct Row {
    const char* move;
    const char* pad;       // while the pad path is on
    const char* keyboard;  // while it is off
    const char* condition;
    const char* sprite;
};

// Row 0's condition and row 13's pad wording depend on the run and are filled in below.
constexpr std::array<Row, kControlRows> kRows{{
    {"Walk", "Left Thumbstick", "W, A, S, D", "", "sprPWalkUnarmed"},
    {"Interact", "Left/Right Trigger", "Left/Right Mouse Button", "(story object)", "sprPWalkUnarmed"},
    {"Punch", "Right Trigger", "Left Mouse Button", "(unarmed)", "sprPAttackPunch"},
    {"Pick Up", "Left Trigger", "Right Mouse Button", "(close to weapon)", "sprPWalkUnarmed"},
    {"Swing Weapon", "Right Trigger", "Left Mouse Button", "(melee weapon)", "sprPAttackBat"},
    {"Shoot Weapon", "Right Trigger", "Left Mouse Button", "(firearm)", "sprPAttackShotgun"},
    {"Throw Weapon", "Left Trigger", "Right Mouse Button", "(when armed)", "sprPWalkKnife"},
    {"Drop Weapon", "N/A", "Hold Right Mouse Button", "(when armed)", "sprPWalkBat"},
    {"Finish Enemy", "A Button", "Space", "(close to enemy)", "sprPAttackBash"},
    {"Look", "Left Button", "Shift", "", "sprPAttackSilencer"},
    {"Human Shield", "A Button", "Space", "(close to fallen enemy)", "sprPHumanShieldDoubleBarrel"},
    {"Advance Dialogue", "A Button", "Left/Right Mouse Button", "(cutscene)", "sprPWalkUnarmed"},
    {"Skip Dialogue", "Hold Start", "Hold Right Mouse Button", "(cutscene)", "sprPWalkUnarmed"},
    {"Pause Menu", "", "ESC", "", "sprPWalkUnarmed"},
    {"Restart", "Start", "R", "[enter] to reconfigure", "sprPWalkUnarmed"},
}};

// The interface text of that index in the current language, "" while the text table is not there.
std::string interfaceText(std::size_t index) {
    auto v = globals().get("localiz");
    if (!v) return "";
    const auto* texts = std::get_if<std::vector<std::string>>(&*v);
    return texts && index < texts->size() ? (*texts)[index] : "";
}

}  // namespace

void fillControlsTable(std::vector<std::string>& move, std::vector<std::string>& control,
                       std::vector<std::string>& condition, std::vector<SpriteId>& sprite) {
    const bool pad = global.xbox == 1;
    move.clear();
    control.clear();
    condition.clear();
    sprite.clear();
    for (const Row& r : kRows) {
        move.emplace_back(r.move);
        control.emplace_back(pad ? r.pad : r.keyboard);
        condition.emplace_back(r.condition);
        // Looked up by name: a pose that is not drawn yet shows as no sprite rather than stopping the screen.
        sprite.push_back(assets().findSprite(r.sprite));
    }
    if (!pad) condition[0] = "[enter] to reconfigure";
    if (pad) control[13] = interfaceText(8);
}
