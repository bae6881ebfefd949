// What the score and unlock screens share: their texts, the confirm press, the text layer with its black
// outline, and the dusk sky they stand in.
#pragma once

#include <string>

namespace screens {

// Interface text i of the language in use ("" when the table has none).
const std::string& ui(std::size_t i);
// A whole number in decimal digits.
std::string number(double v);

// Start on the pad path (also the touch pause button), once per press.
bool startPress(double& latch);
// Start or A held on the pad path.
bool confirmHeld();

// Makes the scratch surface anew at room size when it is lost; false when it cannot be made.
bool ensureTextLayer();
// Frees and makes the scratch surface anew at room size, cleared.
void remakeTextLayer();
// Draws into the text layer (cleared first) until endTextLayer; false when there is no layer.
bool beginTextLayer();
void endTextLayer();
// The layer with a one-pixel black outline, turned by `angle` about the room's centre.
void composeTextLayer(double angle = 0);

// The dusk sky: dark red at the top to a slowly cycling warm colour, between bands of black.
int skyColour(double dir);
void drawSky(double dir, double band);
// The fade wash over the room at level c (0 black, 180 clear).
void drawWash(double c, bool fadingOut);
// The close of a letterboxed menu's frame over a w × h screen: the fade wash at level c while it runs, black
// bars `bar` high at the top and bottom, then the vignette.
void drawLetterboxed(double c, bool fadingOut, double w, double h, double bar);
// A vertical stack of copies of a text, each a little higher and larger, blending from `from` to `to`.
void stackedText(double x, double y, const std::string& s, int copies, int from, int to, double rise,
                 double grow, double angle);

}  // namespace screens
