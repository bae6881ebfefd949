#include "progression/progress_files.hpp"

#include <charconv>
#include <cmath>

#include "core/globals.hpp"
#include "engine/log.hpp"
#include "engine/number_text.hpp"
#include "engine/outside_file.hpp"
#include "engine/world.hpp"
#include "player/player.hpp"
#include "progression/mask_menu.hpp"

using namespace vm;

namespace {

constexpr std::size_t kSavesLines = 46;

// One file's reading: the first fault is reported, the rest stay quiet.
class Reading {
public:
    explicit Reading(std::string_view file) : file_(file) {}
    void fault(const std::string& what) {
        if (!reported_) log_warning(std::string(file_) + ": " + what + "; defaults kept for what it lacks");
        reported_ = true;
    }

private:
    std::string_view file_;
    bool reported_ = false;
};

// A digit string sets one entry per character from entry 0. Characters past the end of the array are
// dropped (a long line must not grow or overrun the array), and a character that is not a digit leaves its
// entry at the default.
void readDigits(const std::string& line, std::vector<double>& into, std::size_t width, Reading& r,
                int lineNo) {
    if (line.size() > width) r.fault("line " + std::to_string(lineNo) + " is longer than " + std::to_string(width));
    for (std::size_t i = 0; i < line.size() && i < width && i < into.size(); ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9') into[i] = c - '0';
        else r.fault("line " + std::to_string(lineNo) + " holds a character that is not a digit");
    }
}

void readNumber(const std::string& line, double& into, Reading& r, int lineNo) {
    double v = 0;
    const char* b = line.data();
    const char* e = b + line.size();
    auto res = std::from_chars(b, e, v);
    if (res.ec != std::errc{} || res.ptr != e || !std::isfinite(v)) {
        r.fault("line " + std::to_string(lineNo) + " is not a number");
        return;
    }
    // No score reaches this far, and the score screens turn these into whole numbers.
    if (std::fabs(v) > kMaxSavedNumber) {
        r.fault("line " + std::to_string(lineNo) + " is beyond " + number_text(kMaxSavedNumber));
        return;
    }
    into = v;
}

// A grade indexes the grade tables: anything but a whole number from 0 to 15 keeps the default.
void readGrade(const std::string& line, double& into, Reading& r, int lineNo) {
    double v = into;
    readNumber(line, v, r, lineNo);
    if (v >= 0 && v <= 15 && v == std::floor(v)) into = v;
    else r.fault("line " + std::to_string(lineNo) + " is not a grade");
}

std::string digits(const std::vector<double>& v, std::size_t width) {
    std::string s;
    for (std::size_t i = 0; i < width; ++i) {
        const double d = i < v.size() ? v[i] : 0;
        // A flag holds one digit; anything else would break the one-character-per-entry layout.
        s += d >= 0 && d <= 9 ? static_cast<char>('0' + static_cast<int>(d)) : '0';
    }
    return s;
}

void write(std::string_view file, const std::string& text) {
    if (!save_area().writeText(file, text)) log_warning(save_area().lastError());
}

// The lines of a file that exists; nothing, with one warning, when it cannot be read.
std::optional<std::vector<std::string>> lines(std::string_view file) {
    auto l = save_area().readLines(file);
    if (!l) {
        log_warning(l.error + "; defaults kept");
        return std::nullopt;
    }
    return *l;
}

void progressDefaults() {
    ProgressGlobals& p = global;
    p.masks.assign(kMasks, 0.0);
    p.masks[0] = 1;
    p.levels.assign(22, 0.0);
    p.levels[0] = 1;
    global.newgun.assign(17, 0.0);
    p.letter.assign(16, 0.0);
    p.grade.assign(kChapters, 0.0);
    p.highscore.assign(kChapters, 0.0);
    p.totalscore = 0;
    p.puzzledone = 0;
}

std::vector<std::vector<double>*> usedLists() {
    UsedItemGlobals& g = global;
    return {&g.usedmask, &g.usedgun, &g.usedmelee, &g.usedthrow, &g.usedkill};
}
constexpr std::size_t kUsedWidths[] = {26, 9, 14, 7, 21};

std::string achievementsText() {
    std::string text;
    auto all = usedLists();
    for (std::size_t l = 0; l < all.size(); ++l) {
        if (l) text += '\n';
        text += digits(*all[l], kUsedWidths[l]);
    }
    return text;
}

}  // namespace

// ---- saves.dat

std::string savesText() {
    const ProgressGlobals& p = global;
    std::vector<std::string> out;
    out.push_back(digits(p.masks, 26));
    out.push_back(digits(p.levels, 20));
    out.push_back(digits(global.newgun, 16));
    out.push_back(digits(p.letter, 16));
    out.push_back(number_text(p.totalscore));
    for (std::size_t i = 0; i < kChapters; ++i) out.push_back(number_text(i < p.grade.size() ? p.grade[i] : 0));
    for (std::size_t i = 0; i < kChapters; ++i)
        out.push_back(number_text(i < p.highscore.size() ? p.highscore[i] : 0));
    out.push_back(number_text(p.puzzledone));
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) text += '\n';
        text += out[i];
    }
    return text;
}

void scrLoadUnlocked() {
    progressDefaults();
    if (!save_area().exists(kSavesFile)) {
        write(kSavesFile, savesText());
        return;
    }
    auto l = lines(kSavesFile);
    if (!l) return;
    ProgressGlobals& p = global;
    Reading r(kSavesFile);
    if (l->size() < kSavesLines) r.fault("only " + std::to_string(l->size()) + " of 46 lines");
    if (l->size() > kSavesLines) r.fault("more than 46 lines");
    const std::size_t n = std::min(l->size(), kSavesLines);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& line = (*l)[i];
        const int no = static_cast<int>(i) + 1;
        if (i == 0) readDigits(line, p.masks, 26, r, no);
        else if (i == 1) readDigits(line, p.levels, 20, r, no);
        else if (i == 2) readDigits(line, global.newgun, 16, r, no);
        else if (i == 3) readDigits(line, p.letter, 16, r, no);
        else if (i == 4) readNumber(line, p.totalscore, r, no);
        else if (i < 25) readGrade(line, p.grade[i - 5], r, no);
        else if (i < 45) readNumber(line, p.highscore[i - 25], r, no);
        else readNumber(line, p.puzzledone, r, no);
    }
}

void scrSaveUnlocked() { write(kSavesFile, savesText()); }

// ---- achievements.dat

void scrLoadAchievements() {
    auto all = usedLists();
    for (std::size_t l = 0; l < all.size(); ++l) all[l]->assign(kUsedWidths[l], 0.0);
    if (!save_area().exists(kAchievementsFile)) {
        write(kAchievementsFile, achievementsText());
        return;
    }
    auto l = lines(kAchievementsFile);
    if (!l) return;
    Reading r(kAchievementsFile);
    if (l->size() < all.size()) r.fault("only " + std::to_string(l->size()) + " of 5 lines");
    for (std::size_t i = 0; i < all.size() && i < l->size(); ++i)
        readDigits((*l)[i], *all[i], kUsedWidths[i], r, static_cast<int>(i) + 1);
    // A flag is on or off: any other digit counts as on.
    for (auto* list : all)
        for (double& f : *list) f = f != 0 ? 1 : 0;
}

void scrSaveAchievements() { write(kAchievementsFile, achievementsText()); }

// ---- stats.sav

void scrLoadBonusList() {
    global.bonuslist.clear();
    if (!save_area().exists(kBonusListFile)) return;
    auto l = save_area().readLines(kBonusListFile, kMaxBonusListBytes);
    if (!l) {
        log_warning(l.error + "; the level's bonuses start empty");
        return;
    }
    // Each entry is a bonus's label, drawn on the score screen: a line no bonus writes is left out.
    const std::string file(kBonusListFile);
    for (std::size_t i = 0; i < l->size(); ++i) {
        const std::string& entry = (*l)[i];
        const std::string at = file + ":" + std::to_string(i + 1) + ": ";
        if (global.bonuslist.size() >= kMaxBonuses) {
            log_warning(at + "more than " + std::to_string(kMaxBonuses) + " bonuses; the rest are left out");
            return;
        }
        if (entry.size() > kMaxBonusLabel || !valid_utf8(entry))
            log_warning(at + "not a bonus label; left out");
        else
            global.bonuslist.push_back(entry);
    }
}

void scrSaveBonusList() { write(kBonusListFile, [] {
    std::string text;
    for (const std::string& e : global.bonuslist) {
        // An entry is one line: a break inside one would come back as two.
        for (char c : e) text += c == '\n' || c == '\r' ? ' ' : c;
        text += '\n';
    }
    return text;
}()); }

// ---- mask.nfo

void scrSaveMask(double maskIndex) { write(kMaskFile, number_text(maskIndex)); }

void scrLoadMask() {
    if (save_area().exists(kMaskFile)) {
        auto l = lines(kMaskFile);
        if (l) {
            double m = -1;
            Reading r(kMaskFile);
            if (l->empty()) r.fault("empty");
            else readNumber((*l)[0], m, r, 1);
            if (m >= 0 && m < static_cast<double>(kMasks) && m == std::floor(m)) global.maskindex = m;
            else if (!l->empty() && m != -1) r.fault("no mask " + (*l)[0]);
        }
    }
    global.maskon = 1;
    for (Instance* m : world().all<objMaskMenu>()) m->instance_destroy();
    for (objPlayer* p : world().all<objPlayer>()) {
        scrInitMaskPos(*p);
        scrUpdateMaskPos(*p, p->sprite_index);
        p->maskon = 1;
    }
}
