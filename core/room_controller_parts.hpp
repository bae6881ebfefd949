// What the room controller's files share among themselves.
#pragma once

#include <string_view>

#include "engine/object.hpp"

// View 0 when views are on, else the room as it is drawn.
struct ViewRect {
    double x, y, w, h, angle;
};
ViewRect viewRect();

// Fields that only some player kinds carry, read and written by name.
double realField(const vm::Instance& inst, std::string_view name, double fallback);
bool setRealField(vm::Instance& inst, std::string_view name, double value);
