/*
 * Reads the text of a room file into a RoomLayout, one command a line, and reads single typed
 * values for instance settings. Each line is split into tokens, whose numbers are checked before
 * they enter the layout, while a map block consumes its own lines up to its end. Object types and
 * assets are looked up during parsing, so both have to be registered beforehand. Malformed text
 * throws a RoomFileError with the line number; surplus instances and kinds that cannot run here
 * are left out with a warning. Positions are checked last, because the size line may stand
 * anywhere.
 */
#include "engine/room_file.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/assets.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/outside_file.hpp"
#include "engine/reflect.hpp"

namespace vm {

namespace {

// Blanks split only outside quotes and brackets, and the quotes stay in the token so later steps
// can tell text from a bare word. The line at 32 64 door label="a b" list=[1, 2] gives six tokens.
// There is no escape for a quote inside a string, and an unclosed quote takes in the rest of the
// line.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    int brackets = 0;
    for (char c : line) {
        if (quoted) {
            cur += c;
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            cur += c;
        } else if (c == '[') {
            ++brackets;
            cur += c;
        } else if (c == ']') {
            --brackets;
            cur += c;
        } else if ((c == ' ' || c == '\t') && brackets == 0) {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

std::optional<double> number(const std::string& t) {
    // Without this test strtod would read an empty token as 0, with nothing left over.
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double v;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Ten characters are 0x and eight digits, so 0xFFFFFFFF is the longest that passes.
        if (t.size() > 10) return std::nullopt;  // more than 32 bits
        v = static_cast<double>(std::strtoll(t.c_str() + 2, &end, 16));
    } else {
        v = std::strtod(t.c_str(), &end);
    }
    // The whole token has to be consumed: 12px stops at the p and is refused.
    if (end == nullptr || *end != '\0') return std::nullopt;
    // NaN, infinities and numbers no layout or setting can mean are refused here, once for every use.
    if (!std::isfinite(v) || std::fabs(v) > kMaxFileNumber) return std::nullopt;
    return v;
}

std::string show(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A quoted string; one that is not UTF-8 is refused, as every text is written out again as JSON.
std::optional<std::string> unquote(const std::string& t) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"' && valid_utf8(t)) return t.substr(1, t.size() - 2);
    return std::nullopt;
}

// Commas inside quotes do not split.
std::vector<std::string> splitList(const std::string& inner) {
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : inner) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            items.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // An empty list gives no items, but a trailing comma gives an empty last one: "1," becomes "1"
    // and "", which number and unquote both refuse.
    if (!trim(cur).empty() || !items.empty()) items.push_back(trim(cur));
    return items;
}

}  // namespace

// Arrays and strings must be written exactly as such. The other kinds are tried as a number, then
// as quoted text, then as a bare word, and coerce decides whether the result fits. A sprite can
// thus be named with or without quotes, but one whose name reads as a number needs them. Quoted
// digits are no number, so "5" does not fit a number field.
std::optional<Value> parseValueText(ValueKind kind, const std::string& text) {
    std::string t = trim(text);
    if (kind == ValueKind::RealArray || kind == ValueKind::StringArray) {
        if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
        auto items = splitList(t.substr(1, t.size() - 2));
        if (kind == ValueKind::RealArray) {
            std::vector<double> out;
            for (auto& i : items) {
                auto n = number(i);
                if (!n) return std::nullopt;
                out.push_back(*n);
            }
            return Value(out);
        }
        std::vector<std::string> out;
        for (auto& i : items) {
            auto s = unquote(i);
            if (!s) return std::nullopt;
            out.push_back(*s);
        }
        return Value(out);
    }
    if (kind == ValueKind::String) {
        auto s = unquote(t);
        if (!s) return std::nullopt;
        return Value(*s);
    }
    if (auto n = number(t)) return coerce(kind, Value(*n));
    if (auto s = unquote(t)) return coerce(kind, Value(*s));
    return coerce(kind, Value(t));
}

// The file name is used for messages and kept in the layout; nothing is opened here. The first
// error throws, so a caller gets a complete layout or none.
RoomLayout parseRoomLayout(const std::string& text, const std::string& file) {
    RoomLayout room;
    room.file = file;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    struct Legend {
        std::string type;
        // Looked up once on the legend line, so that map cells need no search by name.
        const TypeInfo* info = nullptr;
        bool merge = false;
        bool leftOut = false;  // its kind cannot run here: its cells place nothing
    };
    std::map<char, Legend> legend;
    // Applies to the maps that follow, so a file may change it between two maps.
    double cell = 16;
    bool sawSize = false;
    bool overCap = false;
    std::map<const TypeInfo*, int> controllerLine;  // the line of each controller kind's first instance

    // Builds the error without throwing it, so each throw stays visible where the flow ends. It
    // holds lineNo by reference and so reports the line being read, map rows included.
    auto fail = [&](const std::string& what) -> RoomFileError { return RoomFileError(file, lineNo, what); };
    auto num = [&](const std::string& t, const char* what) {
        auto n = number(t);
        if (!n) throw fail(std::string("expected a number for ") + what + ", got \"" + t + "\"");
        return *n;
    };
    // Both ends of the range are allowed.
    auto numIn = [&](const std::string& t, const char* what, double lo, double hi) {
        const double n = num(t, what);
        if (n < lo || n > hi)
            throw fail(std::string(what) + " must be from " + show(lo) + " to " + show(hi) + ", got " + t);
        return n;
    };
    auto warn = [&](const std::string& what) { log_warning(file + ":" + std::to_string(lineNo) + ": " + what); };
    // Past the cap the room loads what fits: the instances placed first (the player's start among them in
    // every room we make) rather than nothing at all.
    auto place = [&](PlacedInstance p, const TypeInfo& t) {
        // Surplus instances are dropped before the controller check below, so they cause no second
        // warning.
        if (room.instances.size() >= kMaxPlacedInstances) {
            if (!overCap) warn("more than " + std::to_string(kMaxPlacedInstances) + " instances; the rest are left out");
            overCap = true;
            return;
        }
        if (const TypeInfo* c = one_per_room_kind(t)) {
            // emplace keeps the existing entry, so the map holds the line of the first one. A
            // second controller is still placed; only the warning is given.
            auto [first, isFirst] = controllerLine.emplace(c, lineNo);
            if (!isFirst && first->second > 0) {
                warn("a second " + c->name + " (the first is on line " + std::to_string(first->second) +
                     "); a room runs with one");
                // Line numbers start at 1, so 0 is free to mark a kind already warned about.
                first->second = 0;  // said once
            }
        }
        room.instances.push_back(std::move(p));
    };
    auto typeOrFail = [&](const std::string& name) {
        const TypeInfo* t = findType(name);
        if (!t) throw fail("unknown object type \"" + name + "\"");
        return t;
    };
    // A kind that hands over to one not built yet would stop the game where it does: it is left out.
    auto runsHere = [&](const TypeInfo& t) {
        // An empty answer means that nothing is lacking.
        const std::string need = unbuilt_need(t);
        if (need.empty()) return true;
        warn(t.name + " needs " + need + ", which this build lacks; left out");
        return false;
    };
    auto flag = [&](const std::string& t, const char* what) {
        const double n = num(t, what);
        if (n != 0 && n != 1) throw fail(std::string(what) + " takes 0 or 1, got " + t);
        return n == 1;
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment is a whole line starting with "#"; inside a map "#" is an ordinary cell character.
        std::string stripped = trim(line);
        if (stripped.empty() || stripped[0] == '#') continue;
        auto tok = tokenize(line);
        if (tok.empty()) continue;
        const std::string& cmd = tok[0];

        if (cmd == "size") {
            if (tok.size() != 3) throw fail("size takes a width and a height");
            // The flag, not the stored size, tells whether a size line was seen, as the layout may
            // start with a size of its own.
            if (sawSize) throw fail("a second size line");
            room.width = num(tok[1], "the width");
            room.height = num(tok[2], "the height");
            if (room.width <= 0 || room.height <= 0) throw fail("the room size must be positive");
            if (room.width > kMaxRoomSide || room.height > kMaxRoomSide)
                throw fail("the room size must be at most " + show(kMaxRoomSide));
            sawSize = true;
        } else if (cmd == "background") {
            if (tok.size() != 2) throw fail("background takes one colour");
            // number also reads hexadecimal, so 0x204080 works here as it does elsewhere.
            room.background = static_cast<int>(numIn(tok[1], "the colour", 0, 0xFFFFFF));
        } else if (cmd == "persistent") {
            if (tok.size() != 2) throw fail("persistent takes 0 or 1");
            room.persistent = flag(tok[1], "persistent");
        } else if (cmd == "cell") {
            if (tok.size() != 2) throw fail("cell takes one size");
            cell = num(tok[1], "the cell size");
            if (cell <= 0 || cell > 1024) throw fail("the cell size must be above 0 and at most 1024");
        } else if (cmd == "view") {
            if (tok.size() < 2) throw fail("view takes its number and settings");
            double n = num(tok[1], "the view number");
            // The range test comes before the cast, which would be undefined for a huge number.
            // Comparing with the cast value refuses fractions such as 1.5.
            if (n < 0 || n >= kViews || n != static_cast<int>(n)) throw fail("view number must be 0 to 7");
            // A second line for the same view changes the same record: settings it does not name
            // are kept, but the view is made visible again.
            View& v = room.views[static_cast<int>(n)];
            v.visible = true;
            room.viewsEnabled = true;
            for (std::size_t i = 2; i < tok.size(); ++i) {
                const std::string& key = tok[i];
                // Has to run before the values are read, since tok is indexed without a bounds
                // check. For port at index 2, need(4) asks for at least seven tokens.
                auto need = [&](std::size_t k) {
                    if (i + k >= tok.size()) throw fail("view setting \"" + key + "\" is missing its value");
                };
                if (key == "port") {
                    need(4);
                    v.portX = numIn(tok[i + 1], "port x", -kMaxRoomSide, kMaxRoomSide);
                    v.portY = numIn(tok[i + 2], "port y", -kMaxRoomSide, kMaxRoomSide);
                    v.portW = numIn(tok[i + 3], "port width", 0, kMaxRoomSide);
                    v.portH = numIn(tok[i + 4], "port height", 0, kMaxRoomSide);
                    // Skips the four values; the loop's own step then moves past the key.
                    i += 4;
                    continue;
                }
                need(1);
                if (key == "visible") {
                    v.visible = flag(tok[i + 1], "visible");
                    ++i;
                    continue;
                }
                // A view shows a part of the room scaled to its port: one of no size would scale by infinity.
                double val = key == "angle" ? num(tok[i + 1], "angle")
                             : key == "w" || key == "h" ? numIn(tok[i + 1], key.c_str(), 1, kMaxRoomSide)
                                                        : numIn(tok[i + 1], key.c_str(), -kMaxRoomSide, kMaxRoomSide);
                // The value was read above, so an unknown key is reported as such only when its
                // value is a number in range.
                if (key == "x") v.x = val;
                else if (key == "y") v.y = val;
                else if (key == "w") v.w = val;
                else if (key == "h") v.h = val;
                else if (key == "angle") v.angle = val;
                else throw fail("unknown view setting \"" + key + "\"");
                ++i;
            }
        } else if (cmd == "legend") {
            // The character is one byte, which rules out letters that UTF-8 writes as several.
            // Quotes and brackets cannot serve either, because tokenize joins them to the text
            // after them.
            if (tok.size() < 3 || tok[1].size() != 1) throw fail("legend takes one character and an object type");
            const char c = tok[1][0];
            if (c == '.') throw fail("'.' is floor and cannot be a legend character");
            if (legend.count(c)) throw fail(std::string("legend '") + c + "' is given twice");
            Legend l;
            l.type = tok[2];
            l.info = typeOrFail(l.type);
            // Checked here, so the warning comes once for the legend line and not for each cell.
            l.leftOut = !runsHere(*l.info);
            for (std::size_t i = 3; i < tok.size(); ++i) {
                if (tok[i] == "merge") l.merge = true;
                else throw fail("unknown legend option \"" + tok[i] + "\"");
            }
            legend[c] = l;
        } else if (cmd == "map") {
            if (tok.size() != 1 && tok.size() != 3) throw fail("map takes no position or an x and a y");
            double ox = tok.size() > 1 ? num(tok[1], "the map x") : 0;
            double oy = tok.size() > 2 ? num(tok[2], "the map y") : 0;
            int row = 0;
            bool closed = false;
            // Rows are read raw, because columns count from the start of the line and leading
            // blanks shift the cells. An empty line is a row too, and a line starting with # holds
            // cells, not a comment.
            while (std::getline(in, raw)) {
                ++lineNo;
                if (!raw.empty() && raw.back() == '\r') raw.pop_back();
                if (trim(raw) == "end") {
                    closed = true;
                    break;
                }
                for (std::size_t col = 0; col < raw.size(); ++col) {
                    char c = raw[col];
                    if (c == ' ' || c == '.') continue;
                    auto it = legend.find(c);
                    if (it == legend.end()) throw fail(std::string("map character '") + c + "' has no legend");
                    std::size_t run = 1;
                    // With cell 16 and the map at 0, the row ..### becomes one instance at x 32
                    // with image_xscale 3. Without merge it becomes three, at 32, 48 and 64. Runs
                    // join along a row only, not down the columns.
                    if (it->second.merge)
                        while (col + run < raw.size() && raw[col + run] == c) ++run;
                    if (it->second.leftOut) {
                        // One less than the run, as the loop's step adds the last cell.
                        col += run - 1;
                        continue;
                    }
                    PlacedInstance p;
                    p.type = it->second.type;
                    p.x = ox + static_cast<double>(col) * cell;
                    p.y = oy + row * cell;
                    p.line = lineNo;
                    if (run > 1) p.settings.emplace_back("image_xscale", Value(static_cast<double>(run)));
                    place(std::move(p), *it->second.info);
                    col += run - 1;
                }
                ++row;
            }
            // Reached without end only when the file ran out, since the rows would have taken in
            // any commands after the map.
            if (!closed) throw fail("map has no \"end\"");
        } else if (cmd == "tiles") {
            if (tok.size() != 7 && tok.size() != 8) throw fail("tiles takes a depth, a sprite, x, y, width and height");
            // Unlike surplus instances, surplus tile areas refuse the whole file.
            if (room.tiles.size() >= kMaxTileAreas)
                throw fail("more than " + std::to_string(kMaxTileAreas) + " tile areas");
            TileArea t;
            t.depth = numIn(tok[1], "the depth", -kMaxFileNumber, kMaxFileNumber);
            t.sprite = assets().findSprite(tok[2]);
            if (!t.sprite.valid()) throw fail("unknown sprite \"" + tok[2] + "\"");
            t.x = numIn(tok[3], "x", -kRoomMargin, kMaxRoomSide);
            t.y = numIn(tok[4], "y", -kRoomMargin, kMaxRoomSide);
            t.w = numIn(tok[5], "the width", 0, kMaxRoomSide);
            t.h = numIn(tok[6], "the height", 0, kMaxRoomSide);
            if (tok.size() == 8) {
                // The sprite was found valid above, so its entry is read directly. A sprite of 4
                // frames takes 0 to 3.
                const double f = numIn(tok[7], "the frame", 0, assets().sprite(t.sprite)->frames - 1);
                if (f != static_cast<int>(f)) throw fail("the frame must be a whole number");
                t.frame = static_cast<int>(f);
            }
            room.tiles.push_back(t);
        } else if (cmd == "at") {
            if (tok.size() < 4) throw fail("at takes x, y and an object type");
            PlacedInstance p;
            p.x = num(tok[1], "x");
            p.y = num(tok[2], "y");
            p.type = tok[3];
            p.line = lineNo;
            const TypeInfo* t = typeOrFail(p.type);
            for (std::size_t i = 4; i < tok.size(); ++i) {
                // Splits at the first equals sign, so a quoted value may hold more of them:
                // label="a=b" sets label to a=b.
                auto eq = tok[i].find('=');
                if (eq == std::string::npos || eq == 0) throw fail("setting \"" + tok[i] + "\" is not name=value");
                std::string key = tok[i].substr(0, eq);
                // The field's kind decides how the text after the sign is read, so the type must
                // be known before its settings.
                const FieldInfo* f = t->findField(key);
                if (!f) throw fail(p.type + " has no field \"" + key + "\"");
                for (const auto& s : p.settings)
                    if (s.first == key) throw fail(key + " is set twice");
                auto v = parseValueText(f->kind, tok[i].substr(eq + 1));
                if (!v)
                    throw fail("\"" + tok[i].substr(eq + 1) + "\" is not a " + kindName(f->kind) + " for " + key);
                p.settings.emplace_back(key, std::move(*v));
            }
            // Tested after the settings, so mistakes in them are reported even for a kind that is
            // left out.
            if (!runsHere(*t)) continue;
            place(std::move(p), *t);
        } else {
            throw fail("unknown command \"" + cmd + "\"");
        }
    }
    if (!sawSize) throw RoomFileError(file, lineNo, "the room has no size line");
    // Checked once the size is known, wherever its line stood.
    for (const PlacedInstance& p : room.instances) {
        // A position given as a setting is where the instance ends up, so it is checked as well.
        double x = p.x, y = p.y;
        for (const auto& [name, value] : p.settings) {
            // Settings hold values of several kinds, and only numbers can move the instance.
            const double* d = std::get_if<double>(&value);
            if (d && name == "x") x = *d;
            if (d && name == "y") y = *d;
        }
        if (!position_in_room(x, y, room.width, room.height))
            throw RoomFileError(file, p.line, p.type + " at " + show(x) + ", " + show(y) + " lies far outside the room");
    }
    return room;
}

}  // namespace vm
