// Writes the C++ constants for every sprite, sound, font and room named in the data lists, so that a
// misspelt asset name is a compile error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"

namespace fs = std::filesystem;

static nlohmann::json readObject(const fs::path& p) {
    std::ifstream in(p);
    if (!in) {
        std::cerr << p.string() << ": missing\n";
        std::exit(1);
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::cerr << p.string() << ": not a JSON object\n";
        std::exit(1);
    }
    return j;
}

static nlohmann::json readLists(const fs::path& folder) {
    std::string error;
    auto j = vm::readAssetLists(folder, error);
    if (!j) {
        std::cerr << error << "\n";
        std::exit(1);
    }
    return *j;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_assets DATA_DIR OUT_HEADER\n";
        return 2;
    }
    fs::path data = argv[1];
    // Kept in variables: a range over a temporary's items() would outlive it.
    const nlohmann::json sprites = readLists(data / "sprites");
    const nlohmann::json sounds = readLists(data / "sounds");
    const nlohmann::json fonts = readObject(data / "fonts" / "fonts.json");
    std::ostringstream out;
    out << "// Generated from the data lists; do not edit.\n#pragma once\n\n#include \"engine/value.hpp\"\n\n";
    int i = 0;
    for (auto& [name, v] : sprites.items())
        out << "inline constexpr vm::SpriteId " << name << "{" << i++ << "};\n";
    i = 0;
    out << "\n";
    for (auto& [name, v] : sounds.items())
        out << "inline constexpr vm::SoundId " << name << "{" << i++ << "};\n";
    i = 0;
    out << "\n";
    for (auto& [name, v] : fonts.items())
        out << "inline constexpr vm::FontId " << name << "{" << i++ << "};\n";
    std::ifstream order(data / "rooms" / "order.txt");
    if (!order) {
        std::cerr << (data / "rooms" / "order.txt").string() << ": missing\n";
        return 1;
    }
    std::stringstream ss;
    ss << order.rdbuf();
    i = 0;
    out << "\n";
    for (auto& r : vm::parseRoomOrder(ss.str())) out << "inline constexpr vm::RoomId " << r << "{" << i++ << "};\n";
    out << "inline constexpr int kRoomCount = " << i << ";\n";

    // Rewrite only on change, so a data edit that keeps the names rebuilds nothing.
    std::string text = out.str();
    std::ifstream old(argv[2]);
    std::stringstream was;
    was << old.rdbuf();
    if (old && was.str() == text) return 0;
    std::ofstream o(argv[2]);
    o << text;
    return o ? 0 : 1;
}
