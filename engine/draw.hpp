// The drawing vocabulary of the game: sprites, primitives, surfaces, text, blend modes and the screen.
// Colours are packed integers with blue in the high byte; angles are degrees counterclockwise with y growing
// downward. Everything goes to the backend's renderer; the headless renderer draws nothing but keeps what can
// be read back (the draw state, surfaces, text sizes).
#pragma once

#include <string>
#include <string_view>

#include "engine/render.hpp"
#include "engine/value.hpp"

namespace vm {

class Instance;

Renderer& renderer();

// ---- colours
inline constexpr int c_aqua = 16776960, c_black = 0, c_blue = 16711680, c_dkgray = 4210752, c_fuchsia = 16711935,
                     c_gray = 8421504, c_green = 32768, c_lime = 65280, c_ltgray = 12632256, c_maroon = 128,
                     c_navy = 8388608, c_olive = 32896, c_orange = 4235519, c_purple = 8388736, c_red = 255,
                     c_silver = 12632256, c_teal = 8421376, c_white = 16777215, c_yellow = 65535;
// Channels 0 to 255.
int make_colour_rgb(double r, double g, double b);
// Hue, saturation and value, each 0 to 255.
int make_colour_hsv(double h, double s, double v);
// Channel-wise mixture: amount 0 gives a, 1 gives b.
int merge_colour(int a, int b, double amount);

// ---- the draw state
void draw_set_colour(int colour);
int draw_get_colour();
void draw_set_alpha(double alpha);
double draw_get_alpha();
// bm_normal, bm_add (adds the drawn colour) or bm_subtract (multiplies the picture by one minus it).
void draw_set_blend_mode(int mode);
int draw_get_blend_mode();
// While on, drawn sprites are painted entirely in the colour, keeping their shape and alpha.
void d3d_set_fog(bool on, int colour, double start, double end);
void texture_set_interpolation(bool on);
void set_automatic_draw(bool on);

// ---- views, projection, GUI and display
// From now on in this view (or surface, or the GUI) the rectangle (x, y, w, h), turned by angle, fills it.
void d3d_set_projection_ortho(double x, double y, double w, double h, double angle);
void display_set_gui_size(double w, double h);  // -1, -1: the screen's size
double display_get_gui_width();
double display_get_gui_height();
int display_get_width();
int display_get_height();

// ---- sprites
void draw_self(const Instance& inst);
void draw_sprite(SpriteId s, double subimg, double x, double y);
void draw_sprite_ext(SpriteId s, double subimg, double x, double y, double xscale, double yscale, double rot,
                     int colour, double alpha);
// A part of a frame, its top-left corner at (x, y); the origin plays no part.
void draw_sprite_part(SpriteId s, double subimg, double left, double top, double w, double h, double x, double y);
void draw_sprite_part_ext(SpriteId s, double subimg, double left, double top, double w, double h, double x,
                          double y, double xscale, double yscale, int colour, double alpha);
// A part with scale, rotation about (x, y) and a colour per corner (top-left, top-right, bottom-right,
// bottom-left).
void draw_sprite_general(SpriteId s, double subimg, double left, double top, double w, double h, double x,
                         double y, double xscale, double yscale, double rot, int c1, int c2, int c3, int c4,
                         double alpha);
// Repeats the frame over everything the current view, surface or GUI shows, one copy at (x, y).
void draw_sprite_tiled(SpriteId s, double subimg, double x, double y);
void draw_sprite_tiled_ext(SpriteId s, double subimg, double x, double y, double xscale, double yscale, int colour,
                           double alpha);

bool sprite_exists(SpriteId s);
int sprite_get_number(SpriteId s);
int sprite_get_width(SpriteId s);
int sprite_get_height(SpriteId s);
double sprite_get_xoffset(SpriteId s);
double sprite_get_yoffset(SpriteId s);
// A one-frame sprite of a rectangle of a surface, unsmoothed, with the given origin; none when the surface
// does not exist.
SpriteId sprite_create_from_surface(int surface, int x, int y, int w, int h, double xorig, double yorig);
// A sprite from an image file (BMP or PNG) in the save area, cut into `frames` frames side by side; none
// with a message when the file is missing or not an image.
SpriteId sprite_add(const std::string& name, int frames, double xorig, double yorig);
void sprite_delete(SpriteId s);

// ---- primitives, in the draw colour and alpha unless colours are given
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
// Corner colours: top-left, top-right, bottom-right, bottom-left.
void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4,
                           bool outline);
void draw_circle(double x, double y, double r, bool outline);
// c1 at the centre, c2 at the rim.
void draw_circle_colour(double x, double y, double r, int c1, int c2, bool outline);
void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
void draw_triangle_colour(double x1, double y1, double x2, double y2, double x3, double y3, int c1, int c2, int c3,
                          bool outline);
void draw_line(double x1, double y1, double x2, double y2);
void draw_line_width(double x1, double y1, double x2, double y2, double w);
void draw_line_colour(double x1, double y1, double x2, double y2, int c1, int c2);
void draw_line_width_colour(double x1, double y1, double x2, double y2, double w, int c1, int c2);

// ---- surfaces: render targets that the display may take away (surface_exists turns false)
int surface_create(int w, int h);  // -1 when it cannot be made
bool surface_exists(int surface);
void surface_free(int surface);
int surface_get_width(int surface);  // -1 when it does not exist
int surface_get_height(int surface);
bool surface_set_target(int surface);
bool surface_reset_target();
void draw_clear(int colour);
void draw_clear_alpha(int colour, double alpha);
void draw_surface(int surface, double x, double y);
void draw_surface_ext(int surface, double x, double y, double xscale, double yscale, double rot, int colour,
                      double alpha);
void draw_surface_part(int surface, double left, double top, double w, double h, double x, double y);
void draw_surface_part_ext(int surface, double left, double top, double w, double h, double x, double y,
                           double xscale, double yscale, int colour, double alpha);

// ---- text: UTF-8, "#" breaks a line
void draw_set_font(FontId f);
FontId draw_get_font();
void draw_set_halign(int align);  // fa_left, fa_center, fa_right
void draw_set_valign(int align);  // fa_top, fa_middle, fa_bottom
int draw_get_halign();
int draw_get_valign();
void draw_text(double x, double y, std::string_view text);
// sep: pixels from one line's top to the next (-1: the font's line height); w > 0 wraps lines at spaces.
void draw_text_ext(double x, double y, std::string_view text, double sep, double w);
void draw_text_transformed(double x, double y, std::string_view text, double xscale, double yscale, double angle);
void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double w, double xscale,
                               double yscale, double angle);
// Corner colours over the whole text: top-left, top-right, bottom-right, bottom-left.
void draw_text_colour(double x, double y, std::string_view text, int c1, int c2, int c3, int c4, double alpha);
void draw_text_transformed_colour(double x, double y, std::string_view text, double xscale, double yscale,
                                  double angle, int c1, int c2, int c3, int c4, double alpha);
double string_width(std::string_view text);
double string_height(std::string_view text);
double string_width_ext(std::string_view text, double sep, double w);
double string_height_ext(std::string_view text, double sep, double w);

// ---- the screen
// Keeps the frames drawn from now on where screen_save can read them, until it has read one: a software
// renderer draws the room straight into the window, where a frame's picture is gone once it is shown.
void screen_keep();
// Saves the picture of the room as last drawn (without the GUI layer) as a BMP file in the save area; false
// when it was not kept.
bool screen_save(const std::string& name);
// A frame of a sprite as the bytes of a 24-bit BMP, its pixels over black; empty when the sprite or frame does
// not exist or the renderer draws nothing.
std::string sprite_frame_bmp(SpriteId s, int frame);

}  // namespace vm
