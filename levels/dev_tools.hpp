// Aids of the game's makers that no player path reaches: a report on the size of the sprite set, a random
// bonus list for trying the score screens, the switched-off room export and its key, and a gore sandbox.
#pragma once

#include <string>

#include "engine/object.hpp"

// The four lines of the sprite report, joined by "#": sprites, frames, pixels and the side in centimetres of
// a square print of them all at 300 dots per inch. Only sprite numbers below 1000 are counted. It is also
// written to the log, which stands in for the message box.
std::string scrCountSpritesSize();
// Replaces the bonus list with a shuffled list of test labels.
void scrCreateBonusList();
// Writes every frame of the sprites numbered below 3000 as "NAME_FRAME.bmp" into the folder "qvx_GFX" of the
// save area. It writes nowhere else: a name that is not a plain file name is skipped, and a "qvx_GFX" that is
// not a real folder (a link, a file) is refused. Nothing is written by a renderer that draws nothing.
void scrExportSprites();
// Switched off: it does nothing.
void scrExportRoom();

// Shift and E call the room export, which does nothing.
struct objExporter : vm::Instance {
    VM_CLASS(objExporter, vm::Instance)
    void keyPressed(int key) override;
};

// The gore sandbox: the pointer's buttons throw blood, brains and guts; drops at rest and settled splats are
// baked into its own surface, drawn at a third of its size at the room's origin.
struct objBulleter : vm::Instance {
    VM_CLASS(objBulleter, vm::Instance)
    double surf = -1;
    VM_FIELDS(surf)
    void create() override;
    void step() override;
    void draw() override;
    void globalMousePressed(int button) override;
    void destroy() override;
};
