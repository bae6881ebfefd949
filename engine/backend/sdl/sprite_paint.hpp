// Paints a sprite's look (the recipe of shapes and colours in data/sprites/sprites.json, documented in
// data/sprites/README.md) into frames of pixels.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets.hpp"

namespace vm {

// Straight (not premultiplied) RGBA, rows top to bottom.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(std::size_t(width) * height * 4, 0) {}
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

class LookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One image per frame. Throws LookError naming the shape and what is wrong with it.
std::vector<Image> paint_look(const SpriteInfo& s);
// What a sprite without a usable look or image shows: a magenta and black checker.
Image placeholder_image(int w, int h);

}  // namespace vm
