#include <array>

#include "controls/controls.hpp"
#include "engine/assets.hpp"
#include "engine/globals.hpp"
#include "text/ui_text.hpp"

using namespace vm;

namespace {

// The pose each row shows; the wordings are interface texts, a block per column, a text per row.
constexpr std::array<const char*, kControlRows> kPoses{
    "sprPWalkUnarmed", "sprPWalkUnarmed", "sprPAttackPunch", "sprPWalkUnarmed", "sprPAttackBat",
    "sprPAttackShotgun", "sprPWalkKnife", "sprPWalkBat", "sprPAttackBash", "sprPAttackSilencer",
    "sprPHumanShieldDoubleBarrel", "sprPWalkUnarmed", "sprPWalkUnarmed", "sprPWalkUnarmed", "sprPWalkUnarmed"};
constexpr std::size_t kPauseRow = 13, kRestartRow = 14;

}  // namespace

void fillControlsTable(std::vector<std::string>& move, std::vector<std::string>& control,
                       std::vector<std::string>& condition, std::vector<SpriteId>& sprite) {
    const bool pad = global.xbox == 1;
    move.clear();
    control.clear();
    condition.clear();
    sprite.clear();
    for (std::size_t r = 0; r < kControlRows; ++r) {
        move.push_back(uiText(UiText::ControlsMove, r));
        control.push_back(uiText(pad ? UiText::ControlsPad : UiText::ControlsKeyboard, r));
        condition.push_back(uiText(UiText::ControlsCondition, r));
        // Looked up by name: a pose that is not drawn yet shows as no sprite rather than stopping the screen.
        sprite.push_back(assets().findSprite(kPoses[r]));
    }
    // The keyboard path is reconfigured from the walking row, the pad path from the restart row.
    if (!pad) condition[0] = uiText(UiText::ControlsCondition, kRestartRow);
    if (pad) control[kPauseRow] = uiText(UiText::Back);
}
