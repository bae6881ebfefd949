#include "engine/assets.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"

namespace vm {

namespace fs = std::filesystem;

Assets& assets() {
    static Assets a;
    return a;
}

namespace {

std::optional<nlohmann::json> readJsonFile(const fs::path& p, std::string& error) {
    std::ifstream in(p);
    if (!in) {
        error = p.string() + ": missing";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = p.string() + ": not a JSON object";
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::optional<nlohmann::json> readAssetLists(const fs::path& folder, std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return std::nullopt;
    }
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
        }
    }
    return all;
}

namespace {

template <class T>
int indexOf(const std::unordered_map<std::string, int>& m, std::string_view name) {
    auto it = m.find(std::string(name));
    return it == m.end() ? -1 : it->second;
}

}  // namespace

SpriteInfo parseSprite(const std::string& name, const nlohmann::json& j) {
    SpriteInfo s;
    s.name = name;
    s.frames = std::max(1, j.value("frames", 1));
    s.width = std::max(1, j.value("w", 16));
    s.height = std::max(1, j.value("h", 16));
    s.xorigin = j.value("ox", s.width / 2.0);
    s.yorigin = j.value("oy", s.height / 2.0);
    s.mask = {0, 0, double(s.width), double(s.height)};
    if (auto m = j.find("mask"); m != j.end() && m->is_array() && m->size() == 4) {
        s.mask = {(*m)[0].get<double>(), (*m)[1].get<double>(), (*m)[2].get<double>(), (*m)[3].get<double>()};
    }
    std::string shape = j.value("shape", std::string("box"));
    s.shape = shape == "ellipse" ? MaskShape::Ellipse : shape == "diamond" ? MaskShape::Diamond : MaskShape::Box;
    if (auto l = j.find("look"); l != j.end()) s.look = *l;
    return s;
}

std::vector<std::string> parseRoomOrder(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        auto e = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(b, e - b + 1));
    }
    return out;
}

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
    if (auto j = readAssetLists(dataDir / "sprites", error)) {
        for (auto& [name, entry] : j->items()) addSprite(parseSprite(name, entry));
    } else {
        report(error);
    }
    if (auto j = readAssetLists(dataDir / "sounds", error)) {
        for (auto& [name, entry] : j->items()) {
            soundIndex_[name] = static_cast<int>(sounds_.size());
            sounds_.push_back({name, entry});
        }
    } else {
        report(error);
    }
    if (auto j = readJsonFile(dataDir / "fonts" / "fonts.json", error)) {
        for (auto& [name, entry] : j->items()) {
            FontInfo f;
            f.name = name;
            f.number = entry.value("number", -1);
            f.face = entry.value("face", std::string());
            f.size = entry.value("size", 12);
            fontIndex_[name] = static_cast<int>(fonts_.size());
            fonts_.push_back(std::move(f));
        }
    } else {
        report(error);
    }
    std::ifstream order(dataDir / "rooms" / "order.txt");
    if (order) {
        std::stringstream ss;
        ss << order.rdbuf();
        for (auto& r : parseRoomOrder(ss.str())) addRoom(r);
    } else {
        report((dataDir / "rooms" / "order.txt").string() + ": missing");
    }
    return ok;
}

SpriteId Assets::addSprite(SpriteInfo info) {
    if (auto it = spriteIndex_.find(info.name); it != spriteIndex_.end()) {
        sprites_[it->second] = std::move(info);
        return SpriteId{it->second};
    }
    int i = static_cast<int>(sprites_.size());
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
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].number == number) return FontId{static_cast<int>(i)};
    return FontId{};
}

std::string_view Assets::name(SpriteId s) const {
    return s.index >= 0 && s.index < int(sprites_.size()) ? std::string_view(sprites_[s.index].name) : "";
}
std::string_view Assets::name(SoundId s) const {
    return s.index >= 0 && s.index < int(sounds_.size()) ? std::string_view(sounds_[s.index].name) : "";
}
std::string_view Assets::name(RoomId r) const {
    return r.index >= 0 && r.index < int(rooms_.size()) ? std::string_view(rooms_[r.index]) : "";
}

}  // namespace vm
