#include <array>

#include "controls/controls.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

using namespace vm;

namespace {

constexpr std::string_view kKeyFile = "keyboard.dat";

// The file's order: up, left, down, right, restart.
std::array<std::string*, 5> boundKeys() {
    ControlsGlobals& g = global;
    return {&g.upkey, &g.leftkey, &g.downkey, &g.rightkey, &g.restartkey};
}

// A character that binding a key can store: not the "no key" and "any key" codes, not a line break, and
// not a lower-case letter, since keys are stored upper-cased.
bool isKeyChar(unsigned char c) { return c > 1 && c != '\n' && !(c >= 'a' && c <= 'z'); }

}  // namespace

std::string keyText(int code) {
    if (code < 0 || code > 255) return "";
    unsigned char c = static_cast<unsigned char>(code);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (!isKeyChar(c)) return "";
    return std::string(1, static_cast<char>(c));
}

int keyCode(std::string_view text) { return text.empty() ? 0 : static_cast<unsigned char>(text.front()); }

void scrLoadKeys() {
    SaveArea& area = save_area();
    if (!area.exists(kKeyFile)) return;
    auto text = area.readText(kKeyFile);
    if (!text) {
        log_warning(text.error + "; the bound keys stay as they are");
        return;
    }
    // Only the first line counts, and of it the first five characters.
    std::string_view line = *text;
    line = line.substr(0, line.find('\n'));
    auto keys = boundKeys();
    int kept = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k < line.size() && isKeyChar(static_cast<unsigned char>(line[k]))) {
            *keys[k] = std::string(1, line[k]);
        } else {
            ++kept;
        }
    }
    if (kept > 0)
        log_warning(std::string(kKeyFile) + ": " + std::to_string(kept) +
                    " of the five keys missing or not a key; those stay as they were");
}

bool scrSaveKeys() {
    std::string line;
    for (const std::string* key : boundKeys()) {
        if (key->size() != 1 || !isKeyChar(static_cast<unsigned char>(key->front()))) {
            log_warning(std::string(kKeyFile) + " not written: a bound key is \"" + *key + "\", not one key");
            return false;
        }
        line += *key;
    }
    // The write replaces the old file whole, so a crash never leaves the player without keys.
    SaveArea& area = save_area();
    if (!area.writeText(kKeyFile, line)) {
        log_warning(area.lastError());
        return false;
    }
    return true;
}

bool boundRestartKeyPressed() {
    const int key = keyCode(global.restartkey);
    return key > 0 && key != kRestartKey && keyboard_check_pressed(key);
}
