// The flickering dark rim that screens, menus and controllers draw last, in view coordinates.
#pragma once

void drawVignette();
