#include "controls/touch_layout.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/outside_file.hpp"
#include "engine/world.hpp"

using namespace vm;
using ordered_json = nlohmann::ordered_json;

namespace {

void note(std::vector<std::string>* problems, std::string what) {
    if (problems) problems->push_back(std::move(what));
}

// A control as the file holds it, the missing or mistyped fields taken from `base`.
TouchControlEntry readEntry(const std::string& key, const ordered_json& j, const TouchControlEntry& base,
                            std::vector<std::string>* problems) {
    TouchControlEntry e = base;
    if (!j.is_object()) {
        note(problems, "\"" + key + "\" is not an object; its default is used");
        return e;
    }
    // Positions within a few screens of the GUI, scales a control can be drawn and touched at.
    struct Field {
        const char* name;
        double* value;
        double lo, hi;
    };
    for (const Field& f : {Field{"xx", &e.xx, -4096, 4096}, Field{"yy", &e.yy, -4096, 4096},
                           Field{"xscale", &e.xscale, 0.05, 16}, Field{"yscale", &e.yscale, 0.05, 16}}) {
        auto it = j.find(f.name);
        if (it == j.end() || !it->is_number()) {
            note(problems, "\"" + key + "\"." + f.name + " is missing or not a number; its default is used");
        } else if (const double v = it->get<double>(); !(v >= f.lo && v <= f.hi)) {
            note(problems, "\"" + key + "\"." + f.name + " is " + it->dump() + ", out of range; its default is used");
        } else {
            *f.value = v;
        }
    }
    auto s = j.find("sprite");
    if (s != j.end() && s->is_string()) {
        e.sprite = s->get<std::string>();
    } else {
        note(problems, "\"" + key + "\".sprite is missing or not a string; its default is used");
    }
    return e;
}

}  // namespace

const TouchControlEntry* TouchLayout::find(std::string_view key) const {
    auto it = std::find_if(controls.begin(), controls.end(), [&](const TouchControlEntry& e) { return e.key == key; });
    return it == controls.end() ? nullptr : &*it;
}

TouchControlEntry* TouchLayout::find(std::string_view key) {
    return const_cast<TouchControlEntry*>(static_cast<const TouchLayout&>(*this).find(key));
}

const std::vector<std::string_view>& touchLayoutKeys() {
    static const std::vector<std::string_view> keys{"stickl", "stickr", "auto", "far", "shot", "but2", "but3", "pause"};
    return keys;
}

TouchLayout defaultTouchLayout() {
    // Every control whole on the screen, in the two lower corners and the top-left corner, leaving free what
    // the player reads: the score box (top right), the lower panel (bottom left), the conversation's page and
    // portrait (the shot button, which turns the pages, stands under the portrait), the chapter panel (right
    // middle) and the pause menu's items (middle).
    TouchLayout l;
    l.controls = {
        {"stickl", 40, 118, 1.6, 1.6, "spr_stick"},      {"stickr", 262, 156, 1.4, 1.4, "spr_stick"},
        {"auto", 16, 64, 1.25, 1.25, "mobile_autoaim"},  {"far", 42, 64, 1.25, 1.25, "mobile_aimfar"},
        {"shot", 318, 170, 2, 2, "mobile_shot"},         {"but2", 298, 126, 1.6, 1.6, "mobile_grab"},
        {"but3", 324, 140, 1.6, 1.6, "mobile_throw"},    {"pause", 13, 13, 1.4, 1.4, "mobile_pause"},
    };
    l.brightness = 0.4;
    return l;
}

namespace {

// Half the control's width and height: a stick's rings reach 14.5 units at scale 1, a button's picture is
// 16 units square.
std::pair<double, double> halfSize(const TouchControlEntry& e) {
    const double unit = e.key.rfind("stick", 0) == 0 ? 14.5 : 8;
    return {unit * std::abs(e.xscale), unit * std::abs(e.yscale)};
}

}  // namespace

TouchBox touchControlBox(const TouchControlEntry& e) {
    const auto [hx, hy] = halfSize(e);
    return {e.xx - hx, e.yy - hy, e.xx + hx, e.yy + hy};
}

namespace {

// Where the controls stood before they were fitted to the screen: a file saved then holds these anchors.
struct OldAnchor {
    const char* key;
    double xx, yy, scale;
};
constexpr OldAnchor kOldDefaults[] = {{"stickl", 30, 138, 2}, {"stickr", 260, 138, 2}, {"auto", 20, 90, 1.5},
                                      {"far", 320, 90, 1.5},   {"shot", 348, 128, 2.4}, {"but2", 325, 158, 2},
                                      {"but3", 308, 128, 2},   {"pause", 348, 20, 2}};

// A control the player never moved follows the new defaults; one left (partly) off the screen is brought
// back inside it, its size kept.
void fitToScreen(TouchLayout& l, const TouchLayout& defaults, std::vector<std::string>* problems) {
    for (TouchControlEntry& e : l.controls) {
        for (const OldAnchor& o : kOldDefaults) {
            if (e.key != o.key || e.xx != o.xx || e.yy != o.yy) continue;
            const TouchControlEntry* d = defaults.find(e.key);
            e.xx = d->xx;
            e.yy = d->yy;
            if (e.xscale == o.scale && e.yscale == o.scale) {
                e.xscale = d->xscale;
                e.yscale = d->yscale;
            }
        }
        const auto [hx, hy] = halfSize(e);
        const double xx = hx * 2 >= kTouchLayoutWidth ? kTouchLayoutWidth / 2
                                                      : std::clamp(e.xx, hx, kTouchLayoutWidth - hx);
        const double yy = hy * 2 >= kTouchLayoutHeight ? kTouchLayoutHeight / 2
                                                       : std::clamp(e.yy, hy, kTouchLayoutHeight - hy);
        if (xx != e.xx || yy != e.yy) note(problems, "\"" + e.key + "\" reached past the screen's edge; it is moved inside");
        e.xx = xx;
        e.yy = yy;
    }
}

}  // namespace

TouchLayout parseTouchLayout(std::string_view text, std::vector<std::string>* problems) {
    const TouchLayout defaults = defaultTouchLayout();
    text = text.substr(0, text.find('\0'));
    // The caller names the file; the problem is given without it.
    constexpr std::string_view kLabel = "layout";
    const auto parsed = parse_outside_json<ordered_json>(text, std::string(kLabel));
    if (!parsed || !parsed->is_object()) {
        note(problems, !parsed ? parsed.error.substr(kLabel.size() + 2) + "; the default layout is used"
                               : "not a JSON object; the default layout is used");
        return defaults;
    }
    const ordered_json& j = *parsed;
    TouchLayout l;
    l.controls.clear();
    bool hasBrightness = false;
    for (const auto& [key, value] : j.items()) {
        if (key == "brightness") {
            hasBrightness = true;
            if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1) {
                l.brightness = value.get<double>();
            } else {
                note(problems, "\"brightness\" is not a number from 0 to 1; 0.4 is used");
                l.brightness = defaults.brightness;
            }
            continue;
        }
        const TouchControlEntry* base = defaults.find(key);
        if (!base) {
            note(problems, "\"" + key + "\" is no control of the layout; it is ignored");
            continue;
        }
        if (l.find(key)) continue;
        l.controls.push_back(readEntry(key, value, *base, problems));
    }
    if (!hasBrightness) {
        // A file from before the opacity setting, when the shot button was drawn from a smaller picture.
        if (TouchControlEntry* shot = l.find("shot"); shot && shot->xscale == 0.5) shot->xscale = shot->yscale = 2.4;
        l.brightness = defaults.brightness;
    }
    fitToScreen(l, defaults, problems);
    return l;
}

std::string touchLayoutFileText(const TouchLayout& layout) {
    ordered_json j = ordered_json::object();
    for (const TouchControlEntry& e : layout.controls)
        j[e.key] = {{"xx", e.xx}, {"yy", e.yy}, {"xscale", e.xscale}, {"yscale", e.yscale}, {"sprite", e.sprite}};
    j["brightness"] = layout.brightness;
    std::string text = j.dump();
    text.push_back('\0');
    return text;
}

TouchLayout loadTouchLayout() {
    SaveArea& area = save_area();
    if (!area.exists(kTouchLayoutFile)) return defaultTouchLayout();
    auto text = area.readText(kTouchLayoutFile);
    if (!text) {
        log_warning(text.error + "; the default touch layout is used");
        return defaultTouchLayout();
    }
    std::vector<std::string> problems;
    TouchLayout l = parseTouchLayout(*text, &problems);
    for (const std::string& p : problems) log_warning(std::string(kTouchLayoutFile) + ": " + p);
    return l;
}

bool saveTouchLayout(const TouchLayout& layout) {
    SaveArea& area = save_area();
    if (!area.writeText(kTouchLayoutFile, touchLayoutFileText(layout))) {
        log_warning(area.lastError());
        return false;
    }
    return true;
}
