// The touch layout: where each on-screen control stands, how large it is, which picture it shows, and how
// opaque all of them are; and its file "mobile_config.json".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One control of the layout. Positions are in GUI units (341.5 by 192, origin top left, y downward).
struct TouchControlEntry {
    std::string key;  // stickl, stickr, auto, far, shot, but2, but3 or pause
    double xx = 0, yy = 0;          // the anchor: the centre of the control
    double xscale = 1, yscale = 1;  // the base scale
    std::string sprite;             // the picture's name; a button's action follows from it
    bool operator==(const TouchControlEntry&) const = default;
};

struct TouchLayout {
    std::vector<TouchControlEntry> controls;  // in the layout's own order, which is the order of creation
    double brightness = 0.4;                  // the opacity of every control
    bool operator==(const TouchLayout&) const = default;

    const TouchControlEntry* find(std::string_view key) const;
    TouchControlEntry* find(std::string_view key);
};

inline constexpr std::string_view kTouchLayoutFile = "mobile_config.json";
// The GUI space the layout is laid out in.
inline constexpr double kTouchLayoutWidth = 341.5, kTouchLayoutHeight = 192;

// The rectangle a control covers at its anchor and base scale, in GUI units.
struct TouchBox {
    double left, top, right, bottom;
};
TouchBox touchControlBox(const TouchControlEntry& entry);

// The eight keys a layout may hold, in the default order.
const std::vector<std::string_view>& touchLayoutKeys();

TouchLayout defaultTouchLayout();

// Reads the text of a layout file, up to its first byte 0. What the text cannot supply keeps its default:
// text that is not a JSON object gives the default layout, an entry that is not an object the default entry,
// a field of the wrong type the default field. A key the text does not hold leaves that control out, and
// unknown keys are ignored. A file without "brightness" is an old one: a shot scale of exactly 0.5 becomes
// 2.4, and the opacity 0.4. A control still at the anchor the defaults once gave it takes today's default,
// and one beyond the screen's edge is brought back inside it. Each thing put right is described in
// `problems` when given.
TouchLayout parseTouchLayout(std::string_view text, std::vector<std::string>* problems = nullptr);

// The file's bytes: the layout as a JSON object in its own order, then one byte 0.
std::string touchLayoutFileText(const TouchLayout& layout);

// The layout of "mobile_config.json", or the defaults when there is no such file (none is written then).
TouchLayout loadTouchLayout();
// Writes the layout to "mobile_config.json"; false, the old file kept, when it could not.
bool saveTouchLayout(const TouchLayout& layout);
