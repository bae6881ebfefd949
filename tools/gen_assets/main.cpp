// Writes the C++ constants for every sprite, sound, font and room named in the data lists, so that a
// misspelt asset name is a compile error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/outside_file.hpp"

namespace fs = std::filesystem;

static nlohmann::json readObject(const fs::path& p) {
    auto j = vm::read_outside_json(p);
    if (!j || !j->is_object()) {
        std::cerr << (j ? p.string() + ": not a JSON object" : j.error) << "\n";
        std::exit(1);
    }
    return *j;
}

// The names as a table too, so that the game can refuse a data folder whose lists no longer match.
static void nameTable(std::ostringstream& out, const char* table, const std::vector<std::string>& names) {
    out << "inline constexpr const char* const " << table << "[] = {";
    for (const auto& n : names) out << "\"" << n << "\", ";
    out << "nullptr};\n";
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
    std::vector<std::string> names[4];
    int i = 0;
    for (auto& [name, v] : sprites.items()) {
        out << "inline constexpr vm::SpriteId " << name << "{" << i++ << "};\n";
        names[0].push_back(name);
    }
    i = 0;
    out << "\n";
    for (auto& [name, v] : sounds.items()) {
        out << "inline constexpr vm::SoundId " << name << "{" << i++ << "};\n";
        names[1].push_back(name);
    }
    i = 0;
    out << "\n";
    for (auto& [name, v] : fonts.items()) {
        out << "inline constexpr vm::FontId " << name << "{" << i++ << "};\n";
        names[2].push_back(name);
    }
    auto order = vm::read_outside_file(data / "rooms" / "order.txt");
    if (!order) {
        std::cerr << order.error << "\n";
        return 1;
    }
    i = 0;
    out << "\n";
    for (auto& r : vm::parseRoomOrder(*order)) {
        if (!vm::validRoomName(r)) {
            std::cerr << (data / "rooms" / "order.txt").string() << ": \"" << r << "\" is not a room name\n";
            return 1;
        }
        out << "inline constexpr vm::RoomId " << r << "{" << i++ << "};\n";
        names[3].push_back(r);
    }
    out << "inline constexpr int kRoomCount = " << i << ";\n\n";
    nameTable(out, "kCompiledSpriteNames", names[0]);
    nameTable(out, "kCompiledSoundNames", names[1]);
    nameTable(out, "kCompiledFontNames", names[2]);
    nameTable(out, "kCompiledRoomNames", names[3]);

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
