/*
 * Reads a script of input events, one per line as a frame, an input name and its values, and
 * replays them into an Input. Timeline::parse rejects the whole text at the first bad line and
 * sorts the events by frame; Timeline::apply then sets the events of one frame. The check in arity
 * is what lets apply index names and values without testing them again, so an input added to one
 * must be added to the other. apply keeps no position, so frames may be asked for in any order.
 */
#include "engine/timeline.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/outside_file.hpp"

namespace vm {

namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, hence the cast for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Names here must be lower case, since key_code lowers its argument before looking it up.
const std::map<std::string, int>& namedKeys() {
    static const std::map<std::string, int> keys = {
        {"backspace", vk::backspace}, {"tab", vk::tab},   {"enter", vk::enter},   {"shift", vk::shift},
        {"control", vk::control},     {"ctrl", vk::control}, {"alt", vk::alt},    {"escape", vk::escape},
        {"space", vk::space},         {"left", vk::left}, {"up", vk::up},         {"right", vk::right},
        {"down", vk::down},           {"f1", vk::f1},     {"f2", vk::f2},         {"f3", vk::f3},
        {"f4", vk::f4},               {"f5", vk::f5},     {"f6", vk::f6},         {"f7", vk::f7},
        {"f8", vk::f8},               {"f9", vk::f9},     {"f10", vk::f10},       {"f11", vk::f11},
        {"f12", vk::f12}};
    return keys;
}

// Timeline::apply casts a position in this array to PadButton, so the order must follow that enum.
// Names must be lower case to match.
const char* const kButtons[] = {"a",          "b",           "x",        "y",         "back",
                                "guide",      "start",       "leftstick", "rightstick", "leftshoulder",
                                "rightshoulder", "dpadup",   "dpaddown", "dpadleft",  "dpadright"};
// Positions are cast to PadAxis in the same way.
const char* const kAxes[] = {"leftx", "lefty", "rightx", "righty", "triggerleft", "triggerright"};

template <std::size_t N>
int indexIn(const char* const (&names)[N], const std::string& n) {
    for (std::size_t i = 0; i < N; ++i)
        if (n == names[i]) return static_cast<int>(i);
    return -1;
}

// How many values an input takes, or -1 when the input is unknown.
int arity(const std::string& input) {
    std::string in = lower(input);
    // The count of 1 is the pressed flag. An unknown key fails here, while parsing, and so never
    // reaches setKey as -1.
    if (in.rfind("key:", 0) == 0) return key_code(input.substr(4)) >= 0 ? 1 : -1;
    if (in.rfind("mouse:", 0) == 0) {
        std::string b = in.substr(6);
        return b == "left" || b == "right" || b == "middle" ? 1 : -1;
    }
    if (in == "pointer") return 2;
    // Only these two prefixes pass, which is why apply can read the pad number from the single
    // character after "pad".
    if ((in.rfind("pad0:", 0) == 0 || in.rfind("pad1:", 0) == 0)) {
        std::string what = in.substr(5);
        if (what == "connected" || indexIn(kButtons, what) >= 0 || indexIn(kAxes, what) >= 0) return 1;
        return -1;
    }
    if (in.rfind("finger:", 0) == 0) {
        std::string n = in.substr(7);
        // A finger is one digit below kFingers; its three values are a down flag and two
        // coordinates.
        return n.size() == 1 && n[0] >= '0' && n[0] < '0' + Input::kFingers ? 3 : -1;
    }
    return -1;
}

}  // namespace

int key_code(const std::string& name) {
    // Comes before the numeric form, so "5" is the key of the character 5 (code 53), while "65" is
    // code 65, the same as "a".
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    auto it = namedKeys().find(lower(name));
    if (it != namedKeys().end()) return it->second;
    char* end = nullptr;
    long code = std::strtol(name.c_str(), &end, 10);
    // The whole name must be a number: "12x" leaves end on the x and is refused. A number too
    // large for long saturates and fails the range test.
    if (!name.empty() && *end == '\0' && code > 0 && code < Input::kKeys) return static_cast<int>(code);
    return -1;
}

Timeline Timeline::parse(const std::string& text, const std::string& file) {
    Timeline t;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so that the number in an error message is the line's
        // place in the file.
        ++n;
        // The \r makes an empty line with Windows line endings count as blank.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        Event e;
        e.line = n;
        std::string frameText;
        ls >> frameText >> e.input;
        auto fail = [&](const std::string& what) {
            return TimelineError(file + ":" + std::to_string(n) + ": " + what);
        };
        char* end = nullptr;
        unsigned long long f = std::strtoull(frameText.c_str(), &end, 10);
        // The digit test refuses "-1", which strtoull would wrap to a huge number. ULLONG_MAX is
        // what it returns on overflow, so that value is refused as well.
        if (frameText.empty() || !std::isdigit(static_cast<unsigned char>(frameText[0])) || *end != '\0' || f == 0 ||
            f == ULLONG_MAX)
            throw fail("the frame must be a whole number from 1");
        e.frame = f;
        int want = arity(e.input);
        if (want < 0) throw fail("unknown input \"" + e.input + "\"");
        std::string v;
        // Reads every remaining word, so surplus values are caught by the count below as well as
        // missing ones.
        while (ls >> v) {
            char* vend = nullptr;
            double d = std::strtod(v.c_str(), &vend);
            if (*vend != '\0') throw fail("\"" + v + "\" is not a number");
            // Inputs are flags, axes and screen positions: NaN, infinities and huge values mean nothing.
            if (!std::isfinite(d) || std::fabs(d) > kMaxTimelineValue)
                throw fail("\"" + v + "\" is out of range");
            e.values.push_back(d);
        }
        if (static_cast<int>(e.values.size()) != want)
            throw fail(e.input + " takes " + std::to_string(want) + " value(s)");
        t.events_.push_back(std::move(e));
    }
    // Stable, so events of one frame keep their order in the text and the later of two on the same
    // input wins. apply's binary search needs the sorting.
    std::stable_sort(t.events_.begin(), t.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return t;
}

Timeline Timeline::load(const std::string& path) {
    // The size limit bounds what is read; a file that cannot be read surfaces as the same
    // exception type as a bad line.
    auto text = read_outside_file(path, kMaxTimelineBytes);
    if (!text) throw TimelineError(text.error);
    return parse(*text, path);
}

void Timeline::apply(std::uint64_t frame, Input& in) const {
    // Finds the first event not before the frame. With events at 1, 3, 3 and 7, frame 3 applies
    // two of them, and frame 5 lands on 7 and applies none.
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const Event& e, std::uint64_t f) { return e.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) {
        std::string name = lower(it->input);
        const auto& v = it->values;
        if (name.rfind("key:", 0) == 0) {
            in.setKey(key_code(it->input.substr(4)), v[0] != 0);
        } else if (name.rfind("mouse:", 0) == 0) {
            std::string b = name.substr(6);
            in.setMouse(b == "left" ? MouseButton::Left : b == "right" ? MouseButton::Right : MouseButton::Middle,
                        v[0] != 0);
        } else if (name == "pointer") {
            // One pair of values sets both the room and the display position, so the two are equal
            // after this event.
            in.mouseRoomX = in.mouseDisplayX = v[0];
            in.mouseRoomY = in.mouseDisplayY = v[1];
        } else if (name.rfind("pad", 0) == 0) {
            int pad = name[3] - '0';
            std::string what = name.substr(5);
            if (what == "connected") {
                in.pads[pad].connected = v[0] != 0;
            } else if (int b = indexIn(kButtons, what); b >= 0) {
                in.setPadButton(pad, static_cast<PadButton>(b), v[0] != 0);
            } else {
                // What is neither "connected" nor a button must be an axis, as arity admitted
                // nothing else, so the index is not -1.
                in.setPadAxis(pad, static_cast<PadAxis>(indexIn(kAxes, what)), v[0]);
            }
        } else if (name.rfind("finger:", 0) == 0) {
            in.setFinger(name[7] - '0', v[0] != 0, v[1], v[2]);
        }
    }
}

}  // namespace vm
