// The heads-up displays, drawn in the room controller's name.
//
// STAND-INS until the heads-up display is built: both only set the view's screen coordinates that the
// controller relies on (and the gameplay one advances global.dir); no score, ammunition or prompt is drawn.
#pragma once

struct objEffector;

// The gameplay display. It switches drawing to the view's screen coordinates (origin at the view's
// top-left, unrotated) and leaves them so for the caller, and advances global.dir.
void scrScoreDrawStory(objEffector& self);
// The arena display; it too leaves drawing in the view's screen coordinates.
void scrScoreDraw(objEffector& self);
