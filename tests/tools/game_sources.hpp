// The text of every file of the game's own code and data, for tests that check the names written in them
// (the tests themselves, the fuzzing harnesses, the docs and the build trees are left out).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace vm::test {

inline void for_each_game_source(const std::function<void(const std::filesystem::path&, const std::string&)>& visit) {
    namespace fs = std::filesystem;
    static const std::set<std::string> skipped{"tests", ".git", "docs", "fuzz"};
    static const std::set<std::string> exts{".cpp", ".hpp", ".json", ".txt", ".room", ".timeline"};
    const fs::path root = fs::path(VELMORA_TESTS_DIR).parent_path();
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string leaf = it->path().filename().string();
        if (it->is_directory() && (skipped.count(leaf) || leaf.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !exts.count(it->path().extension().string())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        visit(it->path(), ss.str());
    }
}

}  // namespace vm::test
