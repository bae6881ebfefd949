/*
 * Reads the lists of sprites, sounds, fonts and rooms from a data folder into tables, and compares
 * the names in them with the names built into the program. An id is a position in its table, and a
 * map beside each table leads from name to position, so the two must change together. Loading
 * starts from empty tables and goes on after a bad entry or list, gathering reports on the way.
 * Entries are replaced in place or marked as removed, never erased, so ids handed out since the
 * last load keep their meaning.
 */
#include "engine/assets.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/log.hpp"
#include "engine/outside_file.hpp"

namespace vm {

namespace fs = std::filesystem;

Assets& assets() {
    // Built on the first call, so it can be used even while other static objects are being set up.
    static Assets a;
    return a;
}

namespace {

std::optional<nlohmann::json> readJsonFile(const fs::path& p, std::string& error) {
    auto j = read_outside_json(p);
    if (!j) {
        error = j.error;
        return std::nullopt;
    }
    // Callers walk the result by name and value, so an array or a bare number is refused here.
    if (!j->is_object()) {
        error = p.string() + ": not a JSON object";
        return std::nullopt;
    }
    return std::move(*j);
}

}  // namespace

// All or nothing: the first bad file or repeated name gives up the whole list and leaves the
// reason in error. When sources is given, it records which file each name came from, for later
// messages.
std::optional<nlohmann::json> readAssetLists(const fs::path& folder, std::string& error,
                                             std::map<std::string, fs::path>* sources) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Error codes throughout: a link loop or an unreadable entry is reported, never thrown.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        // The match is exact, so a file ending in .JSON is passed over.
        if (it->path().extension() != ".json") continue;
        // A folder named like a list is skipped, but an entry whose kind cannot be read fails the
        // whole call.
        if (!it->is_regular_file(fec)) {
            if (fec) {
                error = it->path().string() + ": " + fec.message();
                return std::nullopt;
            }
            continue;
        }
        files.push_back(it->path());
    }
    // Both a folder that cannot be opened and a failure midway through it end the loop and arrive
    // here.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is not fixed. Sorting makes the same file get the blame each time a name is
    // listed twice. Ids do not depend on it, because the merged JSON object keeps its names in
    // alphabetical order.
    std::sort(files.begin(), files.end());
    nlohmann::json all = nlohmann::json::object();
    for (const auto& f : files) {
        auto j = readJsonFile(f, error);
        if (!j) return std::nullopt;
        for (auto& [name, entry] : j->items()) {
            if (all.contains(name)) {
                error = f.string() + ": " + name + " is also listed in another file";
                return std::nullopt;
            }
            all[name] = entry;
            if (sources) (*sources)[name] = f;
        }
    }
    return all;
}

namespace {

template <class T>
int indexOf(const std::unordered_map<std::string, int>& m, std::string_view name) {
    auto it = m.find(std::string(name));
    // The -1 for an unknown name fails the range checks in name() and removeSprite(), so a failed
    // lookup can be passed on to them.
    return it == m.end() ? -1 : it->second;
}

}  // namespace

// Always returns a sprite under the given name, however bad the entry is; what was wrong goes into
// problems, which may be null.
SpriteInfo parseSprite(const std::string& name, const nlohmann::json& j, std::vector<std::string>* problems) {
    SpriteInfo s;
    s.name = name;
    auto problem = [&](const std::string& what) {
        if (problems) problems->push_back(name + ": " + what);
    };
    if (!j.is_object()) {
        problem("not an object; a placeholder is used");
        return s;
    }
    // A field of the wrong type or out of range keeps its default, so the sprite stays where it is listed.
    auto whole = [&](const char* key, int fallback, int lo, int hi) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        // The type is tested first because get<double>() throws on a string, and the range before
        // the cast because an oversized double does not fit an int. A value of 3.0 passes as 3,
        // while 3.5 is refused.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() != std::floor(it->get<double>()) ||
            it->get<double>() < lo || it->get<double>() > hi) {
            problem(std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", got " + it->dump());
            return fallback;
        }
        return static_cast<int>(it->get<double>());
    };
    auto real = [&](const nlohmann::json& v, const std::string& key, double fallback) {
        // Negative values are allowed, so an origin or mask edge may lie outside the picture.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxSpriteSide * 4) {
            problem(key + " must be a number of pixels, got " + v.dump());
            return fallback;
        }
        return v.get<double>();
    };
    s.frames = whole("frames", 1, 1, kMaxSpriteFrames);
    s.width = whole("w", 16, 1, kMaxSpriteSide);
    s.height = whole("h", 16, 1, kMaxSpriteSide);
    // Every frame is painted at start: the strip must stay a size that can be held.
    if (static_cast<long long>(s.frames) * s.width * s.height > kMaxSpritePixels) {
        problem("frames x w x h is more than " + std::to_string(kMaxSpritePixels) + " pixels");
        // Each number may be in range while their product is not, so all three are reset together,
        // to a single frame of 256 pixels.
        s.frames = 1;
        s.width = s.height = 16;
    }
    // The origin defaults to the centre and is worked out after any size reset above: a width of
    // 15 gives 7.5.
    s.xorigin = s.width / 2.0;
    s.yorigin = s.height / 2.0;
    if (auto it = j.find("ox"); it != j.end()) s.xorigin = real(*it, "ox", s.xorigin);
    if (auto it = j.find("oy"); it != j.end()) s.yorigin = real(*it, "oy", s.yorigin);
    s.mask = {0, 0, double(s.width), double(s.height)};
    if (auto m = j.find("mask"); m != j.end()) {
        if (m->is_array() && m->size() == 4) {
            double box[4];
            // A bad number only resets its own side. With a width of 16, [2, 3, "x", 12] becomes
            // [2, 3, 16, 12].
            for (int k = 0; k < 4; ++k) box[k] = real((*m)[k], "mask", k < 2 ? 0.0 : k == 2 ? s.width : s.height);
            s.mask = {box[0], box[1], box[2], box[3]};
        } else {
            // The mask set above, covering the whole picture, stays in force.
            problem("mask must be [left, top, right, bottom], got " + m->dump());
        }
    }
    std::string shape = "box";
    if (auto it = j.find("shape"); it != j.end()) {
        if (it->is_string()) shape = it->get<std::string>();
        // A value that is not a string leaves shape at "box", so the type is tested again here to
        // have it reported.
        if (!it->is_string() || (shape != "box" && shape != "ellipse" && shape != "diamond")) {
            problem("shape must be \"box\", \"ellipse\" or \"diamond\", got " + it->dump());
            shape = "box";
        }
    }
    s.shape = shape == "ellipse" ? MaskShape::Ellipse : shape == "diamond" ? MaskShape::Diamond : MaskShape::Box;
    // Copied as it stands, with no check of its contents.
    if (auto l = j.find("look"); l != j.end()) s.look = *l;
    return s;
}

bool validRoomName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // Dots and slashes are refused, so a name cannot lead to another folder. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::vector<std::string> parseRoomOrder(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        auto hash = line.find('#');
        // The comment is cut before trimming, so "  rmA  # first" gives "rmA" and a line holding
        // only a comment counts as blank. Trimming \r as well lets files with Windows line ends
        // work.
        if (hash != std::string::npos) line.erase(hash);
        auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        auto e = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(b, e - b + 1));
    }
    return out;
}

// False means that something was reported, not that nothing was loaded: whatever could be read is
// in the tables. Messages are added to errorOut without clearing it. Ids from before the call may
// now point at other entries.
bool Assets::load(const fs::path& dataDir, std::string* errorOut) {
    *this = Assets{};
    dataDir_ = dataDir;
    bool ok = true;
    std::string error;
    auto report = [&](const std::string& e) {
        ok = false;
        log_warning(e);
        if (errorOut) *errorOut += e + "\n";
    };
    std::map<std::string, fs::path> sources;
    if (auto j = readAssetLists(dataDir / "sprites", error, &sources)) {
        for (auto& [name, entry] : j->items()) {
            std::vector<std::string> problems;
            // The sprite is added even when it has problems; leaving it out would shift the ids of
            // all sprites after it.
            addSprite(parseSprite(name, entry, &problems));
            for (const auto& p : problems) report(sources[name].string() + ": " + p);
        }
    } else {
        report(error);
    }
    if (auto j = readAssetLists(dataDir / "sounds", error)) {
        for (auto& [name, entry] : j->items()) {
            // The size before the push is the position the new sound will get.
            soundIndex_[name] = static_cast<int>(sounds_.size());
            sounds_.push_back({name, entry});
        }
    } else {
        report(error);
    }
    if (auto j = readJsonFile(dataDir / "fonts" / "fonts.json", error)) {
        const std::string file = (dataDir / "fonts" / "fonts.json").string();
        for (auto item = j->begin(); item != j->end(); ++item) {
            const std::string& name = item.key();
            const nlohmann::json& entry = *item;
            FontInfo f;
            f.name = name;
            auto get = [&](const char* key, auto fallback, auto ok) {
                // The type of the fallback decides the type read, which is why face passes a
                // std::string and not a literal. A missing field takes its fallback silently, and
                // an entry that is not an object acts as if every field were missing.
                auto it = entry.is_object() ? entry.find(key) : entry.end();
                if (!entry.is_object() || it == entry.end()) return fallback;
                if (ok(*it)) return it->template get<decltype(fallback)>();
                report(file + ": " + name + ": " + key + " has the wrong type or range: " + it->dump());
                return fallback;
            };
            auto smallWhole = [](const nlohmann::json& v) {
                // Stricter than the sprite fields: 12.0 is stored as a float and is refused here.
                // Comparing as double keeps huge integers from wrapping into the range.
                return v.is_number_integer() && v.get<double>() >= -1 && v.get<double>() <= 1000;
            };
            f.number = get("number", -1, smallWhole);
            f.face = get("face", std::string(), [](const nlohmann::json& v) { return v.is_string(); });
            f.size = get("size", 12, [](const nlohmann::json& v) {
                return v.is_number_integer() && v.get<double>() >= 1 && v.get<double>() <= 512;
            });
            fontIndex_[name] = static_cast<int>(fonts_.size());
            fonts_.push_back(std::move(f));
        }
    } else {
        report(error);
    }
    if (auto order = read_outside_file(dataDir / "rooms" / "order.txt")) {
        for (auto& r : parseRoomOrder(*order)) {
            // A name that could reach outside the rooms folder keeps its place in the order but has no file.
            if (!validRoomName(r)) report((dataDir / "rooms" / "order.txt").string() + ": \"" + r +
                                          "\" is not a room name (letters, digits and _ only)");
            // A name listed twice keeps its first place, as addRoom returns the id it already has.
            addRoom(r);
        }
    } else {
        report(order.error);
    }
    return ok;
}

// Adding a known name replaces the entry under the same id. A new name goes at the end, which may
// move the table in memory, so keep the id and not a reference to the entry.
SpriteId Assets::addSprite(SpriteInfo info) {
    if (auto it = spriteIndex_.find(info.name); it != spriteIndex_.end()) {
        sprites_[it->second] = std::move(info);
        return SpriteId{it->second};
    }
    int i = static_cast<int>(sprites_.size());
    // The name must be used before the next line moves info away.
    spriteIndex_[info.name] = i;
    sprites_.push_back(std::move(info));
    return SpriteId{i};
}

SoundId Assets::addSound(SoundInfo info) {
    if (auto it = soundIndex_.find(info.name); it != soundIndex_.end()) {
        sounds_[it->second] = std::move(info);
        return SoundId{it->second};
    }
    const int i = static_cast<int>(sounds_.size());
    soundIndex_[info.name] = i;
    sounds_.push_back(std::move(info));
    return SoundId{i};
}

// The entry and its name stay in the table, so no other id shifts and findSprite still finds it.
// An id out of range is ignored.
void Assets::removeSprite(SpriteId s) {
    if (s.index >= 0 && s.index < int(sprites_.size())) sprites_[s.index].removed = true;
}

RoomId Assets::addRoom(std::string name) {
    if (auto it = roomIndex_.find(name); it != roomIndex_.end()) return RoomId{it->second};
    int i = static_cast<int>(rooms_.size());
    roomIndex_[name] = i;
    rooms_.push_back(std::move(name));
    return RoomId{i};
}

SpriteId Assets::findSprite(std::string_view n) const { return SpriteId{indexOf<SpriteId>(spriteIndex_, n)}; }
SoundId Assets::findSound(std::string_view n) const { return SoundId{indexOf<SoundId>(soundIndex_, n)}; }
RoomId Assets::findRoom(std::string_view n) const { return RoomId{indexOf<RoomId>(roomIndex_, n)}; }
FontId Assets::findFont(std::string_view n) const { return FontId{indexOf<FontId>(fontIndex_, n)}; }

FontId Assets::fontByNumber(int number) const {
    // If two fonts share a number, the one earlier in the table wins.
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].number == number) return FontId{static_cast<int>(i)};
    return FontId{};
}

std::string_view Assets::name(SpriteId s) const {
    // The view points into the table, so copy the name if it must outlive a change to the table.
    // An id out of range gives an empty name.
    return s.index >= 0 && s.index < int(sprites_.size()) ? std::string_view(sprites_[s.index].name) : "";
}
std::string_view Assets::name(SoundId s) const {
    return s.index >= 0 && s.index < int(sounds_.size()) ? std::string_view(sounds_[s.index].name) : "";
}
std::string_view Assets::name(RoomId r) const {
    return r.index >= 0 && r.index < int(rooms_.size()) ? std::string_view(rooms_[r.index]) : "";
}

}  // namespace vm

namespace vm {

namespace {

void compareList(std::string& out, const char* what, const std::vector<std::string>& loaded,
                 const char* const* compiled) {
    // The compiled list has no length of its own; a null pointer ends it.
    std::size_t n = 0;
    while (compiled[n]) ++n;
    for (std::size_t i = 0; i < std::max(n, loaded.size()); ++i) {
        // Real names are put in quotes, so a missing entry can never equal one, not even a name
        // spelled nothing.
        const std::string have = i < loaded.size() ? "\"" + loaded[i] + "\"" : "nothing";
        const std::string want = i < n ? "\"" + std::string(compiled[i]) + "\"" : "nothing";
        if (have == want) continue;
        // Only the first difference is reported, since one extra name shifts all that follow. With
        // a, b, c loaded and a, c built, the message is about entry 1, b against c.
        out += std::string(what) + " " + std::to_string(i) + " is " + have + " in the data but " + want +
               " in this build (" + std::to_string(loaded.size()) + " listed, " + std::to_string(n) +
               " built)\n";
        return;
    }
}

template <class T>
std::vector<std::string> namesOf(const std::vector<T>& v) {
    std::vector<std::string> out;
    for (const auto& e : v) out.push_back(e.name);
    return out;
}

}  // namespace

// An empty result means that all four lists agree. Order counts as much as spelling, because an id
// is a position.
std::string compiled_names_difference(const Assets& a, const char* const* sprites, const char* const* sounds,
                                      const char* const* fonts, const char* const* rooms) {
    std::string out;
    compareList(out, "sprite", namesOf(a.sprites()), sprites);
    compareList(out, "sound", namesOf(a.sounds()), sounds);
    compareList(out, "font", namesOf(a.fonts()), fonts);
    compareList(out, "room", a.rooms(), rooms);
    return out;
}

}  // namespace vm
