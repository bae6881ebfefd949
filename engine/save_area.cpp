#include "engine/save_area.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log.hpp"

namespace vm {

namespace fs = std::filesystem;

SaveArea::SaveArea(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) log_warning("save area " + root_.string() + ": " + ec.message());
}

bool SaveArea::validName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

std::optional<fs::path> SaveArea::pathOf(std::string_view name, std::string& error) const {
    if (!validName(name)) {
        error = "refused file name \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return root_ / std::string(name);
}

bool SaveArea::exists(std::string_view name) const {
    std::string err;
    auto p = pathOf(name, err);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool SaveArea::remove(std::string_view name) {
    auto p = pathOf(name, lastError_);
    if (!p) return false;
    std::error_code ec;
    bool removed = fs::remove(*p, ec);
    if (ec) lastError_ = name.data() + std::string(": ") + ec.message();
    return removed;
}

bool SaveArea::touch(std::string_view name) {
    if (exists(name)) return true;
    return writeText(name, "");
}

Read<std::string> SaveArea::readText(std::string_view name) const {
    Read<std::string> r;
    auto p = pathOf(name, r.error);
    if (!p) return r;
    std::ifstream in(*p, std::ios::binary);
    if (!in) {
        r.error = std::string(name) + ": missing or unreadable";
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        r.error = std::string(name) + ": read failed";
        return r;
    }
    r.value = ss.str();
    return r;
}

Read<std::vector<std::string>> SaveArea::readLines(std::string_view name) const {
    Read<std::vector<std::string>> r;
    auto text = readText(name);
    if (!text) {
        r.error = text.error;
        return r;
    }
    std::vector<std::string> lines;
    std::string line;
    std::istringstream ss(*text);
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    r.value = std::move(lines);
    return r;
}

Read<nlohmann::json> SaveArea::readJson(std::string_view name) const {
    Read<nlohmann::json> r;
    auto text = readText(name);
    if (!text) {
        r.error = text.error;
        return r;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        r.error = std::string(name) + ": not valid JSON";
        return r;
    }
    r.value = std::move(j);
    return r;
}

bool SaveArea::writeText(std::string_view name, std::string_view text) {
    auto p = pathOf(name, lastError_);
    if (!p) return false;
    fs::path tmp = *p;
    tmp += ".tmp~";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            lastError_ = std::string(name) + ": cannot write";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            lastError_ = std::string(name) + ": write failed";
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    if (failBeforeRenameForTest) {
        lastError_ = std::string(name) + ": interrupted";
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, *p, ec);
    if (ec) {
        lastError_ = std::string(name) + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool SaveArea::writeLines(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    return writeText(name, text);
}

bool SaveArea::writeJson(std::string_view name, const nlohmann::json& j) { return writeText(name, j.dump()); }

}  // namespace vm
