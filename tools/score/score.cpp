/*
 * Turns the text of a score into timed notes, turns those into the bytes of a MIDI file, and cuts
 * the rendered WAV into a loop that meets itself. The parser reads line by line into named
 * progressions, patterns and sections; once the text has ended it walks the form, resolves chord
 * tones into pitches and ramps into controller points, and hands over a song measured in ticks.
 * The MIDI file plays the loop's last bars before the loop and its first bars after it, and the
 * cutting step skips the same pre-roll, so both must take its length from one function. Names must
 * stand above the lines that use them, because nearly every reference is looked up as it is read.
 * Levelling comes after the cut, and limiting after the levelling.
 */
#include "tools/score/score.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/score/measure.hpp"

namespace score {

namespace {

// The place of a tone in the list matters: laying picks the third by index 1, the fifth by 2 and
// the seventh by 3. A sus chord therefore answers a 3 with its second or fourth.
struct Chord {
    int root = 0, bass = 0;    // pitch classes
    std::vector<int> tones;    // semitones above the root, the root first
    std::int64_t length = 0;   // ticks
};

// A pattern's token as read: notes are resolved when the pattern is laid on the chords of a section.
struct Tone {
    bool chordTone = false;
    int pitch = 0;      // absolute MIDI pitch, or the chord tone (0 root, 1 bass, 3, 5, 7, 8, 9)
    int octaves = 0;    // chord tones: octaves up (') or down (,)
};
// A rest or a tie carries no tones. The accent is added to the part's velocity and so touches only
// steps that start notes.
struct Step {
    enum class Kind { Notes, Rest, Tie } kind = Kind::Rest;
    std::vector<Tone> tones;
    std::int64_t length = 0;
    int accent = 0;
};
// Melodic and drum patterns share this type and one map of names; the flag tells which fields
// count. The length must end up above zero, since laying steps forward by it until the section is
// full.
struct Pattern {
    bool drums = false;
    std::vector<Step> steps;                  // melodic
    std::vector<std::pair<int, std::string>> rows;  // drums: note, hits
    int drumSteps = 16;                       // drums: steps a bar
    std::int64_t length = 0;
};
// The patterns play one after another and start over until the section is full, all shifted by the
// same transposition.
struct PartUse {
    std::string part;
    std::vector<std::string> patterns;
    int transpose = 0;
};
// "ramp PART CONTROL FROM TO [first N | last N]": a controller moving across the section or some of its bars.
struct Ramp {
    int part = 0;
    Control control = Control::Expression;
    // 0 to 127, but for a bend 0 to 16383 with 8192 as no bend.
    int from = 0, to = 0;  // as the control's points hold them
    int bars = 0;          // 0: the whole section
    bool first = false;    // across the first bars (else the last)
    int line = 0;
};
// Kept once under its name however often the form plays it, so each return has the same chords,
// patterns and ramps; only the small variation in velocity differs.
struct Section {
    int bars = 0;
    std::vector<Chord> chords;
    std::vector<PartUse> uses;
    std::vector<Ramp> ramps;
};

struct ControlInfo {
    const char* name;
    int rest;  // the value a section that does not move it holds
};
// The name is both the word a ramp line is matched against and the word its errors use.
ControlInfo info(Control c) {
    switch (c) {
        case Control::Expression: return {"expression", 127};
        case Control::Modulation: return {"modulation", 0};
        case Control::Cutoff: return {"cutoff", 127};
        case Control::Bend: return {"bend", 8192};
    }
    return {"?", 0};
}
// A control must be listed here to be accepted in a ramp line and to be turned into points. The
// order also settles which goes first when two controls have a point at one tick.
constexpr Control kControls[] = {Control::Expression, Control::Modulation, Control::Cutoff, Control::Bend};

// Half the range up gives 12288 and the full range down gives 0. The full range up would give
// 16384, one more than 14 bits hold, hence the clamp to 16383.
int bendValue(int semitones) { return std::clamp(8192 + int(std::lround(semitones * 8192.0 / kBendRange)), 0, 16383); }

[[noreturn]] void fail(int line, const std::string& what) {
    throw Error("line " + std::to_string(line) + ": " + what);
}

// stoi stops at the first character it cannot use, so the count of used characters is what refuses
// "12x". An empty or huge number throws and ends in the same message, which is raised outside the
// try so that the handler cannot swallow it.
int toInt(const std::string& s, int line, int lo, int hi, const std::string& what) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used == s.size() && v >= lo && v <= hi) return v;
    } catch (const std::exception&) {
    }
    fail(line, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not \"" + s + "\"");
}

// Indexes the table unchecked: the letter must be a lower-case a to g, which both callers make
// sure of first.
int pitchClass(char letter) {
    static constexpr std::array<int, 7> pcs{9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return pcs[letter - 'a'];
}

// "4", "8.", "16t": a fraction of a whole note; returns ticks.
std::int64_t parseLength(const std::string& s, int line) {
    std::string digits = s;
    double factor = 1;
    if (!digits.empty() && digits.back() == '.') factor = 1.5, digits.pop_back();
    else if (!digits.empty() && digits.back() == 't') factor = 2.0 / 3.0, digits.pop_back();
    const int d = toInt(digits, line, 1, 64, "a length");
    if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32 && d != 64) fail(line, "a length must be 1, 2, 4, 8, 16, 32 or 64");
    // A quarter is one beat, so "8." is 4 / 8 * 1.5 = 0.75 beats and "2" is two beats.
    const double ticks = 4.0 * kTicksPerBeat / d * factor;
    // A rounded length would add up to a drift against the bar lines, which are compared in exact
    // ticks.
    if (ticks != std::floor(ticks)) fail(line, "the length \"" + s + "\" is not a whole number of ticks");
    return std::int64_t(ticks);
}

// Reads a root, a quality and, after a slash, a bass. "F#m7/C#" gives root 6, tones 0 3 7 10 and
// bass 1.
Chord parseChord(const std::string& tok, int line) {
    // Keep the order third, fifth, then the rest when adding a quality, since the chord tones of a
    // pattern are found by position. 14 is a ninth written above the octave.
    static const std::map<std::string, std::vector<int>> qualities{
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},   {"m7b5", {0, 3, 6, 10}},
        {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},       {"aug", {0, 4, 8}},       {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},    {"add9", {0, 4, 7, 14}},   {"madd9", {0, 3, 7, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}}, {"5", {0, 7}},         {"9", {0, 4, 7, 10, 14}}, {"mmaj7", {0, 3, 7, 11}}};
    std::string name = tok, bass;
    if (auto slash = name.find('/'); slash != std::string::npos) bass = name.substr(slash + 1), name.resize(slash);
    // Reports through `used` how many characters the note took, so the caller can read the quality
    // from there. Adding 12 before the remainder keeps a flattened C, -1, in range as 11.
    auto note = [&](const std::string& s, std::size_t& used) {
        if (s.empty() || s[0] < 'A' || s[0] > 'G') fail(line, "\"" + tok + "\" is not a chord");
        int pc = pitchClass(char(s[0] - 'A' + 'a'));
        used = 1;
        if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) pc += s[1] == '#' ? 1 : -1, used = 2;
        return (pc + 12) % 12;
    };
    Chord c;
    std::size_t used = 0;
    // Without a slash the bass is the root, so a B in a pattern plays the same note as an R.
    c.root = c.bass = note(name, used);
    const auto q = qualities.find(name.substr(used));
    if (q == qualities.end()) fail(line, "unknown chord quality in \"" + tok + "\"");
    c.tones = q->second;
    if (!bass.empty()) {
        std::size_t bused = 0;
        c.bass = note(bass, bused);
        // A bass takes a letter and an accidental but no quality: "C/Gm" is refused.
        if (bused != bass.size()) fail(line, "\"" + tok + "\" has a bass that is not a note");
    }
    return c;
}

// A chord without a length lasts one bar, and bar lines are skipped without a check. In 4/4 "C:2
// G:2 | Am" lasts two, two and four beats. Unlike in a melody, a length does not carry over to the
// next chord.
std::vector<Chord> parseChords(const std::vector<std::string>& toks, int line, int beatsPerBar) {
    std::vector<Chord> out;
    for (const std::string& t : toks) {
        if (t == "|") continue;
        std::string name = t;
        std::int64_t len = std::int64_t(beatsPerBar) * kTicksPerBeat;
        if (auto colon = t.find(':'); colon != std::string::npos) len = parseLength(t.substr(colon + 1), line), name = t.substr(0, colon);
        if (name == "%") {
            if (out.empty()) fail(line, "\"%\" repeats the chord before it, and there is none");
            Chord c = out.back();
            // The repeat takes its own length, not the one it copies: in 4/4 "C:2 %" is a half bar
            // of C followed by a whole bar.
            c.length = len;
            out.push_back(c);
            continue;
        }
        Chord c = parseChord(name, line);
        c.length = len;
        out.push_back(c);
    }
    if (out.empty()) fail(line, "no chords");
    return out;
}

// The first character decides: a capital R or B or a digit is a tone of whatever chord sounds when
// the pattern is laid, a small letter is a fixed pitch with an octave.
Tone parseTone(const std::string& s, int line) {
    Tone t;
    if (s.empty()) fail(line, "an empty note");
    std::size_t i = 0;
    if (s[0] == 'R' || s[0] == 'B' || (s[0] >= '0' && s[0] <= '9')) {
        t.chordTone = true;
        static const std::string degrees = "RB35789";
        if (degrees.find(s[0]) == std::string::npos) fail(line, "a chord tone is R, B, 3, 5, 7, 8 or 9, not \"" + s + "\"");
        // R and B become 0 and 1. Neither can be mistaken for a degree, as the digits 0 and 1 were
        // refused just before.
        t.pitch = s[0] == 'R' ? 0 : s[0] == 'B' ? 1 : s[0] - '0';
        // Each mark moves the tone by an octave and marks add up: "5''" lies 24 semitones above
        // "5".
        for (i = 1; i < s.size(); ++i) {
            if (s[i] == '\'') ++t.octaves;
            else if (s[i] == ',') --t.octaves;
            else fail(line, "\"" + s + "\": only ' and , may follow a chord tone");
        }
        return t;
    }
    if (s[0] < 'a' || s[0] > 'g') fail(line, "\"" + s + "\" is neither a note, a chord tone nor a rest");
    int pc = pitchClass(s[0]);
    i = 1;
    // The accidental must have an octave after it. That is how "b4" stays the note B while "bb3"
    // is B flat, 12 * 4 + 10 = 58.
    if (i + 1 < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i] == '#' ? 1 : -1, ++i;
    const int octave = toInt(s.substr(i), line, 0, 8, "an octave");
    // c4 is 60. The pitch class is not wrapped here as it is for chords, so "cb4" is 59, the B
    // just below, and not a B an octave higher.
    t.pitch = 12 * (octave + 1) + pc;
    if (t.pitch < 0 || t.pitch > 127) fail(line, "\"" + s + "\" is out of range");
    return t;
}

// A length holds for the steps after it until another is given, rests and ties included, starting
// from one beat: "c4:8 d4 e4:4" lasts a half, a half and one beat.
Pattern parseMelody(const std::vector<std::string>& toks, int line, std::int64_t bar) {
    Pattern p;
    std::int64_t len = kTicksPerBeat;
    for (std::string t : toks) {
        if (t == "|") {
            // The bar line adds no time; it only checks that the steps so far fill whole bars.
            if (p.length % bar) fail(line, "a bar line after " + std::to_string(double(p.length) / kTicksPerBeat) + " beats, inside a bar");
            continue;
        }
        // Accent marks stand at the very end, after any length, so they come off before the colon
        // is looked for: "c4:8!!" is an eighth with 36 added to its velocity.
        Step st;
        while (!t.empty() && (t.back() == '!' || t.back() == '?')) st.accent += t.back() == '!' ? 18 : -22, t.pop_back();
        if (auto colon = t.find(':'); colon != std::string::npos) len = parseLength(t.substr(colon + 1), line), t.resize(colon);
        st.length = len;
        if (t == "r") st.kind = Step::Kind::Rest;
        else if (t == "~") st.kind = Step::Kind::Tie;
        else {
            st.kind = Step::Kind::Notes;
            std::size_t from = 0;
            // Splits "c4+e4+g4" into the notes of one step. For the last piece the count passed to
            // substr is far too large, which substr cuts to the end of the string. A trailing plus
            // leaves an empty piece and is refused as an empty note.
            for (;;) {
                const auto plus = t.find('+', from);
                st.tones.push_back(parseTone(t.substr(from, plus - from), line));
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // A tie may follow another tie, so "c4 ~ ~" holds the note for three steps. It cannot open
        // a pattern, as there a note from the pattern before is out of reach.
        if (st.kind == Step::Kind::Tie && (p.steps.empty() || p.steps.back().kind == Step::Kind::Rest)) fail(line, "\"~\" must follow a note");
        p.length += st.length;
        p.steps.push_back(std::move(st));
    }
    // Also protects the division in the check of whole bars and the loop that lays patterns,
    // neither of which can deal with a zero length.
    if (p.length == 0) fail(line, "an empty pattern");
    return p;
}

// Up to 81 the numbers are the percussion keys of General MIDI, so a kit that follows it plays the
// named drum.
int drumNote(const std::string& name, int line) {
    static const std::map<std::string, int> kit{
        {"kick", 36},   {"kick2", 35},  {"snare", 38},   {"snare2", 40}, {"rim", 37},     {"clap", 39},
        {"hat", 42},    {"pedal", 44},  {"open", 46},    {"tomlo", 45},  {"tommid", 47},  {"tomhi", 50},
        {"floor", 41},  {"crash", 49},  {"crash2", 57},  {"ride", 51},   {"bell", 53},    {"tamb", 54},
        {"splash", 55}, {"cowbell", 56}, {"china", 52},  {"shaker", 70}, {"cabasa", 69},  {"conga", 63},
        {"congalo", 64}, {"bongo", 60}, {"bongolo", 61}, {"clave", 75},  {"woodblock", 76}, {"triangle", 81},
        {"timbale", 65}, {"agogo", 67}, {"chimes", 84}};
    const auto it = kit.find(name);
    if (it == kit.end()) fail(line, "unknown drum \"" + name + "\"");
    return it->second;
}

// Splits at any white space, which also removes the carriage return left on a line by Windows line
// ends.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Serves for one score: run fills the maps and the song and lays the notes at the end, and the
// caller then takes the song out. Parts are remembered by index because the vector holding them
// moves as it grows.
struct Parser {
    Song song;
    std::map<std::string, std::vector<Chord>> progressions;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, Section> sections;
    std::map<std::string, int> partIndex;
    bool haveTempo = false, haveKey = false;

    // The reference holds only until another instrument is added, which may move the parts.
    Part& part(const std::string& name, int line) {
        const auto it = partIndex.find(name);
        if (it == partIndex.end()) fail(line, "no instrument \"" + name + "\"");
        return song.parts[it->second];
    }

    // The settings come as pairs of a word and a value in any order, except "drums", which stands
    // alone. What is not set keeps the default of Part.
    void instrument(const std::vector<std::string>& w, int line) {
        if (w.size() < 2) fail(line, "an instrument needs a name");
        Part p;
        p.name = w[1];
        if (partIndex.count(p.name)) fail(line, "instrument \"" + p.name + "\" is named twice");
        if (p.name == "chords" || p.name == "ramp") fail(line, "an instrument cannot be named \"" + p.name + "\": a section's lines start with it");
        for (std::size_t i = 2; i < w.size(); ++i) {
            const std::string& k = w[i];
            if (k == "drums") { p.drums = true; continue; }
            if (i + 1 >= w.size()) fail(line, "\"" + k + "\" needs a value");
            const std::string& v = w[++i];
            // Counted from 1 as in printed lists; to_midi takes one off for the message.
            if (k == "program") p.program = toInt(v, line, 1, 128, "a program");
            else if (k == "volume") p.volume = toInt(v, line, 0, 127, "a volume");
            else if (k == "pan") p.pan = toInt(v, line, 0, 127, "a pan");
            else if (k == "reverb") p.reverb = toInt(v, line, 0, 127, "a reverb");
            else if (k == "chorus") p.chorus = toInt(v, line, 0, 127, "a chorus");
            else if (k == "octave") p.octave = toInt(v, line, 0, 8, "an octave");
            else if (k == "velocity") p.velocity = toInt(v, line, 1, 127, "a velocity");
            else if (k == "gate") {
                // Held as a share, 80 becoming 0.8. The song's notes keep their full length; the
                // gate shortens them only when the MIDI is written.
                p.gate = toInt(v, line, 5, 100, "a gate (percent)") / 100.0;
            } else fail(line, "unknown instrument setting \"" + k + "\"");
        }
        // Taken before the push, the size is the index the new part will have, and the name is
        // read before the part is moved away.
        partIndex[p.name] = int(song.parts.size());
        song.parts.push_back(std::move(p));
    }

    // Checks one ramp line against the section it stands in and keeps it there; automate later
    // places it in time.
    void ramp(Section& s, const std::vector<std::string>& w, int line) {
        const std::string usage = "ramp takes a part, a control, a start and an end value and, if not the whole section, "
                                  "\"first N\" or \"last N\" bars: \"ramp pad cutoff 30 127 last 4\"";
        if (w.size() != 5 && w.size() != 7) fail(line, usage);
        Ramp r;
        r.line = line;
        // Called for its error alone: after it the lookup below cannot fail.
        part(w[1], line);
        r.part = partIndex.at(w[1]);
        bool known = false;
        for (Control c : kControls)
            if (w[2] == info(c).name) r.control = c, known = true;
        if (!known) fail(line, "a ramp moves expression, modulation, cutoff or bend, not \"" + w[2] + "\"");
        if (r.control == Control::Bend) {
            const std::string what = "a bend (semitones)";
            // Stored in the units of the bend message and not in semitones, so the ramp moves in
            // fine steps between whole semitones.
            r.from = bendValue(toInt(w[3], line, -kBendRange, kBendRange, what));
            r.to = bendValue(toInt(w[4], line, -kBendRange, kBendRange, what));
        } else {
            const std::string what = std::string(r.control == Control::Expression ? "an " : "a ") + info(r.control).name + " value";
            r.from = toInt(w[3], line, 0, 127, what);
            r.to = toInt(w[4], line, 0, 127, what);
        }
        if (w.size() == 7) {
            if (w[5] != "first" && w[5] != "last") fail(line, usage);
            r.first = w[5] == "first";
            // The section's bars are known by now because its first line sets them. Without this
            // clause bars stays 0, which stands for the whole section.
            r.bars = toInt(w[6], line, 1, s.bars, "the bars of a ramp in a section of " + std::to_string(s.bars));
        }
        // automate takes one ramp for a part, a control and a section, so a second would silently
        // displace the first.
        for (const Ramp& o : s.ramps)
            if (o.part == r.part && o.control == r.control) fail(line, "\"" + w[1] + "\" ramps its " + w[2] + " twice in one section");
        s.ramps.push_back(r);
    }

    // The two fixed words are tested first and any other first word is taken as an instrument,
    // which is why an instrument may not bear them.
    void sectionLine(Section& s, const std::vector<std::string>& w, int line) {
        if (w[0] == "ramp") return ramp(s, w, line);
        if (w[0] == "chords") {
            // A single word that names a progression wins over a chord spelled the same. The
            // progression is copied, and a second chords line in a section replaces the first.
            if (w.size() == 2 && progressions.count(w[1])) s.chords = progressions[w[1]];
            else s.chords = parseChords({w.begin() + 1, w.end()}, line, song.beatsPerBar);
            return;
        }
        PartUse u;
        u.part = w[0];
        const Part& p = part(u.part, line);
        for (std::size_t i = 1; i < w.size(); ++i) {
            // Holds for the whole line wherever it stands: in "bass riff +12 fill" both patterns
            // are raised an octave. If there are two, the last counts.
            if (w[i][0] == '+' || w[i][0] == '-') {
                u.transpose = toInt(w[i][0] == '+' ? w[i].substr(1) : w[i], line, -36, 36, "a transposition");
                continue;
            }
            const auto it = patterns.find(w[i]);
            if (it == patterns.end()) fail(line, "no pattern \"" + w[i] + "\"");
            // Keeps drum hits on drum parts, which go to the percussion channel, and melodies off
            // them.
            if (it->second.drums != p.drums) fail(line, "\"" + w[i] + (p.drums ? "\" is not a drum pattern" : "\" is a drum pattern"));
            u.patterns.push_back(w[i]);
        }
        if (u.patterns.empty()) fail(line, "\"" + u.part + "\" plays no pattern");
        // One instrument may have several lines in a section; they then sound together.
        s.uses.push_back(std::move(u));
    }

    // A line without indentation closes the block before it and may open another; indented lines
    // feed the open block. Chords and melodies are gathered as words and read when the block
    // closes, so they can run over many lines, while the lines of drums and sections are read at
    // once.
    void run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        // The block an indented line belongs to.
        enum class Block { None, Chords, Pattern, Drums, Section } block = Block::None;
        std::string blockName;
        int blockLine = 0;
        std::vector<std::string> pending;  // tokens of a chords or pattern block
        // Finishes the open block and does nothing when there is none. Faults found here are
        // reported at the block's first line, as the block is only judged as a whole.
        auto close = [&] {
            if (block == Block::Chords) progressions[blockName] = parseChords(pending, blockLine, song.beatsPerBar);
            if (block == Block::Pattern) {
                // A miscounted bar would slide the rest of the line against the chords.
                const std::int64_t bar = std::int64_t(song.beatsPerBar) * kTicksPerBeat;
                const Pattern p = parseMelody(pending, blockLine, bar);
                // In 4/4 a pattern of 2 beats or of 8 passes, one of 3 or 6 is refused.
                if (p.length % bar != 0 && bar % p.length != 0)
                    fail(blockLine, "pattern \"" + blockName + "\" lasts " + std::to_string(double(p.length) / kTicksPerBeat) +
                                        " beats, neither whole bars nor a part of a bar");
                patterns[blockName] = p;
            }
            if (block == Block::Drums) {
                Pattern& p = patterns[blockName];
                if (p.rows.empty()) fail(blockLine, "drum pattern \"" + blockName + "\" has no drums");
                std::size_t longest = 0;
                // The longest row sets the length and shorter rows repeat inside it: with 16 steps
                // a bar, a snare row of 32 makes two bars and a hat row of 16 is heard twice.
                for (auto& r : p.rows) longest = std::max(longest, r.second.size());
                const std::int64_t stepTicks = std::int64_t(song.beatsPerBar) * kTicksPerBeat / p.drumSteps;
                p.length = std::int64_t(longest) * stepTicks;
            }
            if (block == Block::Section && sections[blockName].bars == 0) fail(blockLine, "a section needs bars");
            block = Block::None;
            pending.clear();
        };
        while (std::getline(in, raw)) {
            ++line;
            // In "F#m7 # verse" the first sign follows an F and is kept, and the line is cut at
            // the second.
            if (auto hash = raw.find('#'); hash != std::string::npos) {
                // '#' sharpens a note or chord; a comment starts at a '#' after a space or at the line's start.
                std::size_t h = hash;
                while (h != std::string::npos && h > 0 && raw[h - 1] != ' ' && raw[h - 1] != '\t') h = raw.find('#', h + 1);
                if (h != std::string::npos) raw.resize(h);
            }
            const auto w = words(raw);
            if (w.empty()) continue;
            const bool indented = raw[0] == ' ' || raw[0] == '\t';
            if (indented) {
                switch (block) {
                    // fail does not return, so no break is needed here.
                    case Block::None: fail(line, "an indented line belongs to no block");
                    case Block::Chords:
                    case Block::Pattern: pending.insert(pending.end(), w.begin(), w.end()); break;
                    // The words of a row are joined, so spaces and bar lines serve only the eye:
                    // "x... x... | x.x." is twelve steps.
                    case Block::Drums: {
                        Pattern& p = patterns[blockName];
                        std::string hits;
                        for (std::size_t i = 1; i < w.size(); ++i)
                            if (w[i] != "|") hits += w[i];
                        if (hits.empty()) fail(line, "drum \"" + w[0] + "\" has no steps");
                        if (hits.find_first_not_of("xXo-.") != std::string::npos) fail(line, "drum steps are x, X, o, - or .");
                        p.rows.emplace_back(drumNote(w[0], line), hits);
                        break;
                    }
                    // Read at once, so the patterns, progressions and instruments a section names
                    // must already be complete above it.
                    case Block::Section: sectionLine(sections[blockName], w, line); break;
                }
                continue;
            }
            // Must come before anything below changes the block's name, its line or the meter, all
            // of which close still reads for the old block.
            close();
            const std::string& k = w[0];
            // Patterns, progressions and sections each have names of their own.
            auto named = [&](const std::string& what) {
                if (w.size() < 2) fail(line, what + " needs a name");
                // Melodic and drum patterns live in one map, so they cannot share a name with each
                // other.
                const bool twice = k == "section" ? sections.count(w[1]) > 0
                                 : k == "chords"  ? progressions.count(w[1]) > 0
                                                  : patterns.count(w[1]) > 0;
                if (twice) fail(line, "\"" + w[1] + "\" is named twice");
                blockName = w[1];
                blockLine = line;
            };
            if (k == "tempo") {
                if (w.size() != 2) fail(line, "tempo takes the beats a minute");
                // The lower bound also keeps the tempo within the three bytes MIDI gives it: 30
                // beats a minute are 2,000,000 microseconds a beat.
                song.tempo = toInt(w[1], line, 30, 300, "a tempo");
                haveTempo = true;
            } else if (k == "key") {
                if (w.size() != 3 || (w[2] != "major" && w[2] != "minor" && w[2] != "dorian" && w[2] != "phrygian" &&
                                      w[2] != "lydian" && w[2] != "mixolydian"))
                    fail(line, "key takes a tonic and a mode: \"key D minor\"");
                // Only kept with the song; no note is moved or checked by it here.
                song.key = w[1] + " " + w[2];
                haveKey = true;
            } else if (k == "meter") {
                // Without a slash, npos + 1 wraps to 0, so the whole word is compared with "4" and
                // refused.
                if (w.size() != 2 || w[1].size() < 3 || w[1].substr(w[1].find('/') + 1) != "4") fail(line, "meter is beats over 4: \"meter 3/4\"");
                // Belongs above the chords, patterns and drums: they are measured with the meter
                // in force when they are read, while laying uses the one that stands at the end.
                song.beatsPerBar = toInt(w[1].substr(0, w[1].find('/')), line, 2, 7, "the beats of a bar");
            } else if (k == "instrument") {
                instrument(w, line);
            } else if (k == "chords" || k == "pattern") {
                named(k);
                block = k == "chords" ? Block::Chords : Block::Pattern;
                // The equals sign is optional. Words after it on this line go in front of those on
                // the indented lines.
                std::size_t from = 2;
                if (w.size() > 2 && w[2] == "=") from = 3;
                pending.assign(w.begin() + std::ptrdiff_t(std::min(from, w.size())), w.end());
            } else if (k == "drums") {
                named("a drum pattern");
                block = Block::Drums;
                Pattern& p = patterns[blockName];
                p.drums = true;
                // Four steps to a beat, so sixteen in 4/4 and twelve in 3/4.
                p.drumSteps = song.beatsPerBar * 4;
                if (w.size() == 4 && w[2] == "steps") p.drumSteps = toInt(w[3], line, 1, 64, "steps a bar");
                else if (w.size() != 2) fail(line, "drums takes a name and, if not sixteenths, \"steps N\"");
                // Each step must be a whole number of ticks, or the hits would drift away from the
                // bar.
                if (std::int64_t(song.beatsPerBar) * kTicksPerBeat % p.drumSteps) fail(line, "the steps do not divide the bar");
            } else if (k == "section") {
                named("a section");
                if (w.size() != 3) fail(line, "section takes a name and its bars");
                block = Block::Section;
                // Set from the first line on, so a ramp inside the section can be checked against
                // it.
                sections[blockName].bars = toInt(w[2], line, 1, 256, "bars");
            } else if (k == "form") {
                // Several form lines join into one, and a section may come any number of times.
                for (std::size_t i = 1; i < w.size(); ++i) {
                    if (!sections.count(w[i])) fail(line, "no section \"" + w[i] + "\"");
                    song.form.push_back(w[i]);
                }
            } else {
                fail(line, "unknown line \"" + k + "\"");
            }
        }
        // The last block has no line after it to close it.
        close();
        if (!haveTempo) fail(line, "the score gives no tempo");
        if (!haveKey) fail(line, "the score gives no key");
        if (song.form.empty()) fail(line, "the score has no form");
        // Waits for the whole text, since the form, the last sections and the tempo may stand
        // anywhere in it.
        lay();
    }

    // The points of every controller a section ramps, for the part that plays it, through the whole form. A
    // section that does not ramp a controller the part moves elsewhere holds it at rest, so a riser snaps back
    // where its drop starts.
    void automate() {
        const std::int64_t bar = std::int64_t(song.beatsPerBar) * kTicksPerBeat;
        for (std::size_t pi = 0; pi < song.parts.size(); ++pi) {
            Part& p = song.parts[pi];
            for (Control c : kControls) {
                // A control no section ramps for this part gets no points at all, so the MIDI
                // leaves it alone.
                bool moved = false;
                for (const std::string& name : song.form)
                    for (const Ramp& r : sections.at(name).ramps) moved |= r.part == int(pi) && r.control == c;
                if (!moved) continue;
                const int rest = info(c).rest;
                std::vector<ControlPoint> points;
                // Skips a point that repeats the value already held. The first section puts a
                // point at tick 0, so a value is known at every tick of the loop.
                auto put = [&](std::int64_t tick, int value) {
                    if (points.empty() || points.back().value != value) points.push_back({tick, c, value});
                };
                const Ramp* firstRamp = nullptr;
                const Ramp* lastRamp = nullptr;
                int endValue = rest;
                std::int64_t at = 0;
                for (std::size_t k = 0; k < song.form.size(); ++k) {
                    const Section& s = sections.at(song.form[k]);
                    const std::int64_t end = at + s.bars * bar;
                    const Ramp* r = nullptr;
                    // At most one can match, as a second is refused when the line is read.
                    for (const Ramp& x : s.ramps)
                        if (x.part == int(pi) && x.control == c) r = &x;
                    if (k == 0) firstRamp = r;
                    if (k + 1 == song.form.size()) lastRamp = r;
                    if (!r) {
                        put(at, rest);
                        endValue = rest;
                    } else {
                        const std::int64_t span = (r->bars ? r->bars : s.bars) * bar;
                        // In an 8-bar section starting at bar 16, "last 4" moves from bar 20 to
                        // 24. When the ramp spans the whole section both branches give its start.
                        const std::int64_t from = r->first ? at : end - span;
                        // Before a late ramp begins, the section already holds its starting value;
                        // after an early one, its end value stays to the section's end.
                        put(at, r->from);
                        // The last point, a step before the ramp's end, already holds its end value.
                        const std::int64_t steps = std::max<std::int64_t>(1, span / kControlStep - 1);
                        // With a span of eleven control steps, a ramp from 0 to 127 gets points 0
                        // to 10 with the values 0, 13, 25 and so on up to 127.
                        for (std::int64_t i = 0; i <= steps; ++i)
                            put(from + i * kControlStep, r->from + int(std::lround(double(r->to - r->from) * double(i) / double(steps))));
                        endValue = r->to;
                    }
                    at = end;
                }
                // There is a point to read here, since the first section of the form puts one.
                const int startValue = points.front().value;
                if (endValue != startValue) {
                    // One of the two is set: without a ramp in the last section the end is at
                    // rest, and a start that differs from rest comes from a ramp in the first.
                    const Ramp* at = lastRamp ? lastRamp : firstRamp;
                    // Turns a bend back into semitones, so the message speaks in the units of the
                    // score.
                    auto said = [&](int v) { return std::to_string(c == Control::Bend ? int(std::lround((v - 8192) * double(kBendRange) / 8192)) : v); };
                    fail(at->line, "\"" + p.name + "\" ends the loop with its " + info(c).name + " at " + said(endValue) +
                                       " and starts it at " + said(startValue) +
                                       ": the loop would jump where it starts again (a ramp must end where the loop starts)");
                }
                p.controls.insert(p.controls.end(), points.begin(), points.end());
            }
            // Points were gathered one control after another; to_midi needs them in order of time
            // to know what is held where a window starts.
            std::stable_sort(p.controls.begin(), p.controls.end(),
                             [](const ControlPoint& a, const ControlPoint& b) { return a.tick < b.tick; });
        }
    }

    // Lays every section of the form out into notes.
    void lay() {
        const std::int64_t bar = std::int64_t(song.beatsPerBar) * kTicksPerBeat;
        // The seed comes from the song's name alone, so the same score under the same name gives
        // the same velocities each time.
        std::uint32_t seed = 2166136261u;
        for (char c : song.name) seed = (seed ^ std::uint8_t(c)) * 16777619u;
        // The top three bits give 0 to 7, less 3. Values are drawn in the order notes are laid, so
        // adding a note changes the variation of those laid after it.
        auto jitter = [&] {
            seed = seed * 1664525u + 1013904223u;
            return int(seed >> 29) - 4 + 1;  // -3 to +4
        };
        std::int64_t at = 0;
        for (const std::string& name : song.form) {
            const Section& s = sections.at(name);
            const std::int64_t end = at + s.bars * bar;
            // The progression starts with the section and repeats within it: with four chords of a
            // bar each, the start of the sixth bar gives an offset of one bar and so the second
            // chord. Each length is at least a tick, so the total cannot be zero.
            auto chordAt = [&](std::int64_t t) -> const Chord* {
                if (s.chords.empty()) return nullptr;
                std::int64_t total = 0;
                for (const Chord& c : s.chords) total += c.length;
                std::int64_t off = (t - at) % total;
                for (const Chord& c : s.chords) {
                    if (off < c.length) return &c;
                    off -= c.length;
                }
                // Not reached, as the offset is below the sum of the lengths.
                return &s.chords.back();
            };
            for (const PartUse& u : s.uses) {
                Part& p = song.parts[partIndex.at(u.part)];
                std::int64_t t = at;
                // Every section starts again from the first pattern of the list, and the last
                // pattern laid may be cut off by the section's end.
                for (std::size_t k = 0; t < end; k = (k + 1) % u.patterns.size()) {
                    const Pattern& pat = patterns.at(u.patterns[k]);
                    if (pat.drums) {
                        const std::int64_t stepTicks = bar / pat.drumSteps;
                        const std::size_t steps = std::size_t(pat.length / stepTicks);
                        for (const auto& [note, hits] : pat.rows)
                            for (std::size_t i = 0; i < steps; ++i) {
                                // A row shorter than the pattern starts over.
                                const char h = hits[i % hits.size()];
                                const std::int64_t start = t + std::int64_t(i) * stepTicks;
                                if (h == '.' || start >= end) continue;
                                // Written for a part velocity of 90: at 90 an X stays at 118, at
                                // 45 it becomes 59. The dash is the softest hit.
                                const int vel = h == 'X' ? 118 : h == 'x' ? 96 : h == 'o' ? 72 : 48;
                                // The lower bound is 1 because a note-on with velocity 0 means a
                                // note-off in MIDI.
                                p.notes.push_back({start, stepTicks, note, std::clamp(vel * p.velocity / 90 + jitter(), 1, 127)});
                            }
                    } else {
                        std::int64_t st = t;
                        std::vector<std::size_t> last;  // the notes the step before started, for ties
                        for (const Step& step : pat.steps) {
                            if (st >= end) break;
                            if (step.kind == Step::Kind::Tie) {
                                // Lengthens every note of the held chord and keeps the list, so
                                // further ties add to the same notes. Their pitches stay even if
                                // the chord beneath changes.
                                for (std::size_t i : last) p.notes[i].length += step.length;
                            } else if (step.kind == Step::Kind::Rest) {
                                last.clear();
                            } else {
                                last.clear();
                                // Looked up once at the step's start, so a note that rings into
                                // the next chord keeps its pitch.
                                const Chord* c = chordAt(st);
                                for (const Tone& tone : step.tones) {
                                    int pitch = tone.pitch;
                                    if (tone.chordTone) {
                                        if (!c) throw Error("section \"" + name + "\": chord tones need chords");
                                        const auto& tn = c->tones;
                                        // A 5 on a chord of two tones is a perfect fifth. A 7
                                        // plays the fourth tone if it lies within the octave,
                                        // which on a sixth chord is the sixth, and otherwise the
                                        // octave. A 9 is 14 semitones whatever the chord.
                                        const int iv = tone.pitch <= 1 ? 0
                                                     : tone.pitch == 3 ? tn[1]
                                                     : tone.pitch == 5 ? (tn.size() > 2 ? tn[2] : 7)
                                                     : tone.pitch == 7 ? (tn.size() > 3 && tn[3] < 12 ? tn[3] : 12)
                                                     : tone.pitch == 8 ? 12
                                                                       : 14;
                                        // In octave 4 an R is 60 on C and 66 on F#, but 55 on G.
                                        const int root = tone.pitch == 1 ? c->bass : c->root;
                                        // Roots from G to B sit below the octave's C, so a progression does not leap.
                                        pitch = 12 * (p.octave + 1) + root - (root >= 7 ? 12 : 0) + iv + 12 * tone.octaves;
                                    }
                                    // Applied after the chord tone is found, so it shifts fixed
                                    // notes and chord tones alike by plain semitones.
                                    pitch += u.transpose;
                                    if (pitch < 0 || pitch > 127) throw Error("section \"" + name + "\": a note of \"" + u.part + "\" is out of range");
                                    // Indexes and not pointers, since the next push may move the
                                    // notes.
                                    last.push_back(p.notes.size());
                                    p.notes.push_back({st, step.length, pitch,
                                                       std::clamp(p.velocity + step.accent + jitter(), 1, 127)});
                                }
                            }
                            st += step.length;
                        }
                    }
                    // The full length counts even when the section's end cut the pattern; that
                    // ends the loop.
                    t += pat.length;
                }
                // Nothing sounds past the section's end.
                for (Note& n : p.notes)
                    if (n.start < end && n.start + n.length > end) n.length = end - n.start;
            }
            at = end;
            song.bars += s.bars;
            song.sections.push_back({name, s.bars});
        }
        song.loopTicks = at;
        automate();
        for (Part& p : song.parts) {
            // Each line of a section appended its own run of notes, so a part with several lines
            // is out of time order until now, and the pass below needs that order.
            std::stable_sort(p.notes.begin(), p.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
            // A note ends where the same pitch starts again.
            std::map<int, std::size_t> held;
            for (std::size_t i = 0; i < p.notes.size(); ++i) {
                // A C4 from tick 0 to 480 that starts again at 240 is cut to 240; otherwise its
                // note-off would silence the second one.
                if (auto it = held.find(p.notes[i].pitch); it != held.end()) {
                    Note& before = p.notes[it->second];
                    if (before.start + before.length > p.notes[i].start) before.length = p.notes[i].start - before.start;
                }
                held[p.notes[i].pitch] = i;
            }
            // Of two equal pitches at one tick the earlier was just cut to nothing, and only the
            // later remains.
            std::erase_if(p.notes, [](const Note& n) { return n.length <= 0; });
        }
    }
};

}  // namespace

// Rounded to the whole number the MIDI tempo event can hold: 120 beats a minute are 500000.
std::int64_t Song::microsPerBeat() const { return std::llround(60e6 / tempo); }

bool Part::bends() const {
    return std::any_of(controls.begin(), controls.end(), [](const ControlPoint& c) { return c.control == Control::Bend; });
}

// Uses the rounded beat and not the tempo itself, so times worked out for the audio agree with
// what the synthesizer plays.
double Song::seconds(std::int64_t ticks) const { return double(ticks) * double(microsPerBeat()) / kTicksPerBeat / 1e6; }

// The name seeds the variation in velocity as well as labelling the song.
Song parse(const std::string& text, const std::string& name) {
    Parser p;
    p.song.name = name;
    p.run(text);
    // A member is not moved out by a plain return, so the move is spelled out to avoid a copy.
    return std::move(p.song);
}

Song parse_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // The song is named after the file without its extension, so renaming the file changes the
        // velocities a little.
        return parse(ss.str(), file.stem().string());
    } catch (const Error& e) {
        throw Error(file.string() + ": " + e.what());
    }
}

// Never longer than the loop, because to_midi fills the pre-roll from the loop's own last ticks.
// make_loop skips the same stretch of the render.
std::int64_t pre_roll_ticks(const Song& song) {
    return std::min<std::int64_t>(std::int64_t(kPreRollBars) * song.beatsPerBar * kTicksPerBeat, song.loopTicks);
}

namespace {

// MIDI files hold the high byte first, unlike the WAV helpers further down.
void put16(std::vector<std::uint8_t>& o, unsigned v) { o.push_back(std::uint8_t(v >> 8)), o.push_back(std::uint8_t(v)); }
void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(std::uint8_t(v >> s));
}
// Seven bits a byte, the high bit set on all but the last. The groups come out lowest first, so
// they are gathered and written backwards: 200 becomes 0x81 0x48. Five bytes hold any 32-bit
// value.
void putVar(std::vector<std::uint8_t>& o, std::uint32_t v) {
    std::uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = std::uint8_t((v & 0x7F) | 0x80);
    while (n) o.push_back(buf[--n]);
}

// Note-offs before note-ons lets a pitch be struck again at the very tick it ends; the other way
// round the new note would be stopped at once.
struct Event {
    std::int64_t tick;
    int order;  // at one tick: settings, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

// Every track ends at `end`, so the synthesizer plays the whole of the last bars.
void putTrack(std::vector<std::uint8_t>& out, std::vector<Event> events, std::int64_t end) {
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<std::uint8_t> body;
    std::int64_t now = 0;
    for (const Event& e : events) {
        // The file holds the distance from the event before, which is why the events had to be
        // sorted first.
        putVar(body, std::uint32_t(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    putVar(body, std::uint32_t(std::max<std::int64_t>(0, end - now)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The length stands before the data, so the body is built apart and measured.
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

// Lays out the pre-roll, the loop and a stretch as long as the pre-roll. The first holds the
// loop's last bars, so what still rings from them is already sounding when the loop begins; the
// last holds its first bars again.
std::vector<std::uint8_t> to_midi(const Song& song) {
    const std::int64_t L = song.loopTicks, P = pre_roll_ticks(song);
    const std::int64_t end = P + L + P;
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, 1);
    put16(out, unsigned(song.parts.size() + 1));
    put16(out, kTicksPerBeat);

    const std::uint32_t us = std::uint32_t(song.microsPerBeat());
    // The tempo as three bytes, then the time signature, whose lower number is given as a power of
    // two: 2 stands for quarters.
    std::vector<Event> conductor{
        {0, 0, {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)}},
        {0, 0, {0xFF, 0x58, 0x04, std::uint8_t(song.beatsPerBar), 2, 24, 8}}};
    putTrack(out, conductor, end);

    int channel = 0;
    for (const Part& p : song.parts) {
        int ch = 9;
        if (!p.drums) {
            // Channel 9, counted from 0, is the percussion channel of General MIDI. Melodic parts
            // step over it, which leaves fifteen, and drum parts share it.
            if (channel == 9) ++channel;
            if (channel > 15) throw Error("more than 15 instruments");
            ch = channel++;
        }
        const auto c = std::uint8_t(ch);
        std::vector<Event> ev{{0, 0, {std::uint8_t(0xB0 | c), 7, std::uint8_t(p.volume)}},
                              {0, 0, {std::uint8_t(0xB0 | c), 10, std::uint8_t(p.pan)}},
                              {0, 0, {std::uint8_t(0xB0 | c), 91, std::uint8_t(p.reverb)}},
                              {0, 0, {std::uint8_t(0xB0 | c), 93, std::uint8_t(p.chorus)}}};
        if (!p.drums) ev.push_back({0, 0, {std::uint8_t(0xC0 | c), std::uint8_t(p.program - 1)}});
        // Events at one tick keep the order they are added in, so a parameter's messages stay together.
        auto cc = [&](std::int64_t tick, int number, int value) {
            ev.push_back({tick, 0, {std::uint8_t(0xB0 | c), std::uint8_t(number), std::uint8_t(value)}});
        };
        if (p.bends()) {
            // The bend range (registered parameter 0), then the null parameter so no later data entry changes it.
            cc(0, 101, 0), cc(0, 100, 0), cc(0, 6, kBendRange), cc(0, 38, 0), cc(0, 101, 127), cc(0, 100, 127);
        }
        auto control = [&](std::int64_t tick, const ControlPoint& cp) {
            switch (cp.control) {
                case Control::Expression: cc(tick, 11, cp.value); break;
                case Control::Modulation: cc(tick, 1, cp.value); break;
                case Control::Bend:
                    // The low seven bits go first: 8192, no bend, is sent as 0 and 64.
                    ev.push_back({tick, 0, {std::uint8_t(0xE0 | c), std::uint8_t(cp.value & 0x7F), std::uint8_t(cp.value >> 7)}});
                    break;
                case Control::Cutoff: {
                    // The sound font's initial filter cutoff (generator 8), offset in steps of 2 cents round 8192:
                    // 127 leaves the instrument as it is, 0 closes its filter five octaves.
                    const int data = 8192 - int(std::lround((127 - cp.value) * 6000.0 / 127 / 2));
                    // 99 and 98 choose the parameter, then 38 and 6 carry the value. The fine half
                    // goes first, so a synthesizer that acts on the coarse half has both. A cutoff
                    // of 64 gives 6704, sent as 48 and 52.
                    cc(tick, 99, 120), cc(tick, 98, 8), cc(tick, 38, data & 0x7F), cc(tick, 6, data >> 7);
                    break;
                }
            }
        };
        // Each window of the loop written at `offset` in the file starts from the values its controllers hold there.
        auto controls = [&](std::int64_t from, std::int64_t to, std::int64_t offset) {
            // As the points are in order of time, the last one stored for a control is the value
            // in force at the window's start. Those later inside the window are sent at their own
            // ticks.
            std::map<Control, const ControlPoint*> held;
            for (const ControlPoint& cp : p.controls) {
                if (cp.tick <= from) held[cp.control] = &cp;
                else if (cp.tick < to) control(offset + cp.tick - from, cp);
            }
            for (const auto& [kind, cp] : held) control(offset, *cp);
        };
        // The same three windows as for the notes below, so notes and controllers stay together.
        controls(L - P, L, 0);
        controls(0, L, P);
        controls(0, P, P + L);
        auto add = [&](std::int64_t start, std::int64_t length, const Note& n) {
            // The gate shortens pitched notes only, and by no more than leaves one tick, so a
            // note-off does not fall on its own note-on.
            const std::int64_t sounding = p.drums ? length : std::max<std::int64_t>(1, std::llround(double(length) * p.gate));
            ev.push_back({start, 2, {std::uint8_t(0x90 | c), std::uint8_t(n.pitch), std::uint8_t(n.velocity)}});
            ev.push_back({start + sounding, 1, {std::uint8_t(0x80 | c), std::uint8_t(n.pitch), 0}});
        };
        for (const Note& n : p.notes) {
            // The loop's last bars first, then the loop, then its first bars again.
            const std::int64_t nEnd = n.start + n.length;
            // A note that began before the pre-roll's window but sounds into it enters at the
            // window's start with what is left. With a loop of 16 beats and a pre-roll of 4, a
            // note from 10 to 14 is played from 0 to 2.
            if (nEnd > L - P) {
                const std::int64_t s = std::max(n.start, L - P);
                add(s - (L - P), nEnd - s, n);
            }
            add(P + n.start, n.length, n);
            // Cut at the window's end, which is also where the track ends.
            if (n.start < P) add(P + L + n.start, std::min(n.length, P - n.start), n);
        }
        putTrack(out, std::move(ev), end);
    }
    return out;
}

// ---- WAV files

namespace {

// The top byte is widened first, as shifting it by 24 as an int could overflow into the sign.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Walks the chunks of the file, skipping unknown ones, and returns at the first with samples. The
// format chunk must come before it, since it tells how to read them.
Audio read_wav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be read");
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const std::string& why) { return Error(file.string() + ": " + why); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) throw bad("not a WAV file");
    Audio a;
    int format = 0, bits = 0;
    bool haveFmt = false;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::uint32_t size = le32(&d[at + 4]);
        const std::size_t body = at + 8;
        // A size that runs past the file is cut to what is there, so a truncated file yields the
        // samples it has.
        const std::size_t avail = std::min<std::size_t>(size, d.size() - body);
        if (!std::memcmp(&d[at], "fmt ", 4)) {
            if (avail < 16) throw bad("a short format chunk");
            format = le16(&d[body]);
            a.channels = le16(&d[body + 2]);
            a.rate = int(le32(&d[body + 4]));
            bits = le16(&d[body + 14]);
            // The extensible format keeps the real format number in the first two bytes of its
            // sub-format field.
            if (format == 0xFFFE && avail >= 26) format = le16(&d[body + 24]);
            haveFmt = true;
        } else if (!std::memcmp(&d[at], "data", 4)) {
            if (!haveFmt) throw bad("samples before the format");
            if (a.channels < 1 || a.channels > 8) throw bad("an unsupported channel count");
            const int bytes = bits / 8;
            // Format 1 is whole numbers, 3 is floating point.
            if (!((format == 1 && (bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32)))
                throw bad("an unsupported sample format");
            const std::size_t n = avail / std::size_t(bytes);
            a.samples.resize(n);
            const std::uint8_t* p = &d[body];
            for (std::size_t i = 0; i < n; ++i, p += bytes) {
                if (format == 3) {
                    float f;
                    std::uint32_t u = le32(p);
                    std::memcpy(&f, &u, 4);
                    a.samples[i] = f;
                } else if (bits == 16) {
                    a.samples[i] = float(std::int16_t(le16(p))) / 32768.0f;
                } else if (bits == 24) {
                    // The three bytes go to the top of the word and are shifted back down, which
                    // spreads the sign: FF FF FF becomes -1.
                    const std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) >> 8;
                    a.samples[i] = float(v) / 8388608.0f;
                } else {
                    a.samples[i] = float(double(std::int32_t(le32(p))) / 2147483648.0);
                }
            }
            // Drops a last frame that lacks some of its channels.
            a.samples.resize(n - n % std::size_t(a.channels));
            return a;
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size: one of
        // 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    throw bad("no samples");
}

// Writes 16-bit samples whatever the source was. The 36 is what remains of the header after the
// size field.
void write_wav(const std::filesystem::path& file, const Audio& a) {
    std::vector<std::uint8_t> o;
    auto p32 = [&](std::uint32_t v) {
        for (int s = 0; s < 32; s += 8) o.push_back(std::uint8_t(v >> s));
    };
    auto p16 = [&](unsigned v) { o.push_back(std::uint8_t(v)), o.push_back(std::uint8_t(v >> 8)); };
    const std::uint32_t bytes = std::uint32_t(a.samples.size() * 2);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    p32(36 + bytes);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    p32(16), p16(1), p16(unsigned(a.channels)), p32(std::uint32_t(a.rate)), p32(std::uint32_t(a.rate * a.channels * 2));
    p16(unsigned(a.channels * 2)), p16(16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    p32(bytes);
    // Levels beyond full scale are clipped. The factor is 32767 while reading divides by 32768, so
    // a sample comes back very slightly lower.
    for (float s : a.samples) p16(unsigned(std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)))));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(o.data()), std::streamsize(o.size()));
    // Tested after the write, so a file that could not be opened is reported here too.
    if (!out) throw Error(file.string() + ": cannot be written");
}

// Taken over the samples of all channels together. Silence and empty audio give -200 instead of
// the logarithm of zero.
double rms_db(const Audio& a) {
    double sum = 0;
    for (float s : a.samples) sum += double(s) * s;
    const double rms = a.samples.empty() ? 0 : std::sqrt(sum / double(a.samples.size()));
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

// Looks only at the samples themselves and not between them as true_peak_db does.
double peak_db(const Audio& a) {
    float peak = 0;
    for (float s : a.samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

namespace {

// Holds every true peak under the ceiling with a gain that falls smoothly before a peak (2 ms) and recovers after it
// (120 ms), going round the loop so the gain at its end meets the gain at its start.
void limit(Audio& a) {
    const std::size_t n = a.frames();
    const int ch = a.channels;
    if (n == 0) return;
    const float ceiling = float(std::pow(10.0, kPeakCeilingDb / 20));
    std::vector<float> g = true_peaks(a);
    // Each frame's gain is first just what its own peak needs: a peak of twice the ceiling gets
    // 0.5.
    for (float& p : g) p = p > ceiling ? ceiling / p : 1.0f;
    // The most the gain may change from one frame to the next. At 48000 frames a second that is
    // 1/96 down and 1/5760 up, so reaching a gain of 0.5 takes 1 ms and recovering from it 60 ms.
    const float attack = 1.0f / (0.002f * float(a.rate)), release = 1.0f / (0.120f * float(a.rate));
    // Going round twice carries a recovery or an approach over the loop point. Both passes only
    // lower gains, so no peak is let above what it was given.
    for (std::size_t k = 1; k < 2 * n; ++k) g[k % n] = std::min(g[k % n], g[(k - 1) % n] + release);
    for (std::size_t k = 2 * n - 1; k-- > 0;) g[k % n] = std::min(g[k % n], g[(k + 1) % n] + attack);
    // All channels of a frame share one gain, so the stereo image does not shift.
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < ch; ++c) a.samples[i * ch + c] *= g[i];
}

}  // namespace

// Cuts the loop out of the render behind the pre-roll, smooths its end, brings it to the target
// level and limits it.
Audio make_loop(const Song& song, const Audio& render) {
    const int ch = render.channels;
    const auto P = std::size_t(std::llround(song.seconds(pre_roll_ticks(song)) * render.rate));
    const auto L = std::size_t(std::llround(song.loopSeconds() * render.rate));
    // The crossfade and the cut index the render directly, so it must reach at least to the loop's
    // end.
    if (render.frames() < P + L) throw Error(song.name + ": the render is shorter than the loop");
    Audio out{render.rate, ch, {}};
    out.samples.assign(render.samples.begin() + std::ptrdiff_t(P * ch), render.samples.begin() + std::ptrdiff_t((P + L) * ch));
    // The fade may not be longer than the pre-roll it reads from or the loop it writes to; with no
    // pre-roll there is none.
    const std::size_t X = std::min<std::size_t>({2048, P, L});
    for (std::size_t i = 0; i < X; ++i) {
        const float w = float(i + 1) / float(X + 1);
        for (int c = 0; c < ch; ++c) {
            float& s = out.samples[(L - X + i) * ch + c];
            // Fades the loop's end into the frames that came just before its start in the render.
            // Both play the same bars, so the music goes on unchanged while the last frame leads
            // into the first. The weight stays between 0 and 1: with three frames it is 0.25, 0.5
            // and 0.75.
            s = (1 - w) * s + w * render.samples[(P - X + i) * ch + c];
        }
    }
    const double rms = rms_db(out);
    // Also keeps the gain below from growing without measure.
    if (rms < -100) throw Error(song.name + ": the render is silent");
    // A loop 6 dB under the target is multiplied by about 2.
    const float gain = float(std::pow(10.0, (kTargetRmsDb - rms) / 20));
    for (float& s : out.samples) s *= gain;
    // Comes after the gain, because the ceiling is an absolute level. Where peaks are held down,
    // the loop ends a little below the target.
    limit(out);
    return out;
}

}  // namespace score
