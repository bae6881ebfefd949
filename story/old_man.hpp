// The last scene of the man's story, on the mansion's balcony: past a line near the top of the room he walks
// by himself to the old man, who talks; he shoots him with the boss's gun and drops it, the music changes,
// he walks to the railing, throws his mask away and smokes, and a photograph flutters up from him until
// the credits come. The player never has the controls back.
#pragma once

#include "engine/object.hpp"

struct objBullet;

struct objOldman : vm::Instance {
    VM_CLASS(objOldman, vm::Instance)
    double state = 0;  // the stage of the scene, 0 to 6
    double wait = 0;   // frames of the pauses
    double shoot = 0;  // 1 once the shot has been fired
    // The once-flags of the cigarette and the mask: the puffs of smoke so far (0 to 2), the photograph made,
    // the mask thrown. Kept here, so that a snapshot of the room keeps them with the scene.
    double smoke = 0, picture = 0, thrown = 0;
    VM_FIELDS(state, wait, shoot, smoke, picture, thrown)

    void create() override;
    void step() override;
    void draw() override;
    void hitByBullet(objBullet& bullet);

private:
    void walkTo(double tx, double ty, bool rightward, int next);
    void theShot();
    void theMusic();
    void theMask();
    void theCigarette();
};

// The photograph: it rises from him swaying and tumbling, and 450 frames after it was made the room fades
// out (slowly, while it climbs) to the credits.
struct objPicture : vm::Instance {
    VM_CLASS(objPicture, vm::Instance)
    double dir = 180;  // phase of the sway
    double add_y = 0;  // climbs faster on screen during the fade
    VM_FIELDS(dir, add_y)

    void create() override;
    void step() override;
    void animationEnd() override;
    void alarmEvent(int n) override;
    void draw() override;
};

// The line near the top of the balcony that starts the scene, the spot the man walks to, and the railing.
inline constexpr double kOldmanTriggerY = 224;
inline constexpr double kOldmanSpotX = 240, kOldmanSpotY = 144;
inline constexpr double kRailingX = 224, kRailingY = 28;
