// What the player is told when the save area takes no writes (a read-only folder, a full disk): once a run,
// for a few seconds at the top of the window, that progress cannot be kept. The notice stays, drawing
// nothing, for the rest of the run, so that it is not shown again.
#pragma once

#include <cstddef>

#include "engine/object.hpp"

struct objSaveNotice : vm::Instance {
    VM_CLASS(objSaveNotice, vm::Instance)
    double shown = 0;  // frames shown so far
    VM_FIELDS(shown)
    void create() override;
    void step() override;
    void drawGui() override;
};

inline constexpr double kSaveNoticeFrames = 300;
