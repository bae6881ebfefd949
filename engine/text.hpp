// Fonts and text measure. The fonts of data/fonts/fonts.json are opened with SDL_ttf when first used, so the
// headless backend measures text exactly as the screen draws it. Text is UTF-8; "#" breaks a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/value.hpp"

struct _TTF_Font;

namespace vm {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face of a font of the table; FontId{} is the default face. nullptr when no face could be opened:
    // text then measures by a fixed advance and is drawn as boxes.
    _TTF_Font* face(FontId f);
    double lineHeight(FontId f);
    double lineWidth(FontId f, std::string_view line);
    bool hasGlyph(FontId f, char32_t c);
    int size(FontId f);

private:
    struct Entry;
    Entry& entry(FontId f);
    struct Impl;
    Impl* impl_;
};

Fonts& fonts();

// The lines of a text: "#" breaks a line; with width > 0 a line is also broken at spaces so that it fits,
// a single word wider than that standing on a line of its own.
std::vector<std::string> text_lines(FontId f, std::string_view text, double width);

// Code points of UTF-8 text; a malformed byte counts as U+FFFD.
std::u32string utf8_decode(std::string_view s);
// UTF-8 text in capitals: the Latin letters with the accented ones of French (and the rest of Latin-1), and
// the Cyrillic letters. Anything else, a malformed byte included, stays as it is.
std::string utf8_upper(std::string_view s);

// The default face, shipped in data/fonts.
inline constexpr const char* kDefaultFace = "DejaVuSans.ttf";
inline constexpr int kDefaultFontSize = 12;

}  // namespace vm
