// The dreams: the masked figures who sit in the dark rooms before the first three parts, and the white
// figure of the last dream, who talks to the shot man, opens the way on and watches him wake in a hospital
// gown and die again before the hospital chapter.
//
// The dream rooms' talks themselves are run by their dark layer (core/lights.hpp): a player who walks up past
// the line y = 148 is held, the five talks follow 20 frames apart, each lighting its speaker, and the room
// fades to the part's first story room.
#pragma once

#include "engine/object.hpp"

// A masked figure: still, in its frame of the figures' sheet, with the mask of `maskindex` on its face.
struct objDreamPeople : vm::Instance {
    VM_CLASS(objDreamPeople, vm::Instance)
    double maskindex = 0;  // a frame of sprMasks
    VM_FIELDS(maskindex)
    void create() override;
    void draw() override;
};

// The white figure of the last dream.
struct objDreamPlayer : vm::Instance {
    VM_CLASS(objDreamPlayer, vm::Instance)
    double state = 0;  // 0 waiting to see the player, 1 talking, 2 the walk to the end
    double alert = 1;  // this frame's sight of the player: 0 clear, 1 not seen, 2 through glass or furniture
    VM_FIELDS(state, alert)
    void create() override;
    void step() override;
    void alarmEvent(int n) override;
    void draw() override;
};

// Where the walk of the last dream turns the man into the patient, and where his head bursts.
inline constexpr double kPatientBandLeft = 288, kPatientBandRight = 416, kPatientBandBottom = 320;
inline constexpr double kHeadBurstLine = 64;
