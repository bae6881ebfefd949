// What the room controller's files share among themselves.
#pragma once

#include <string_view>

#include "engine/object.hpp"

// View 0 when views are on, else the room as it is drawn.
struct ViewRect {
    double x, y, w, h, angle;
};
ViewRect viewRect();

