// Lighting and screen overlays: everything that shades the picture beyond the sprites themselves.
//
// Subtractive drawing multiplies each channel of the picture by one minus the drawn channel: white makes black,
// black changes nothing. A darkness mask is therefore a surface that is white where the picture is to be dark
// and dark (in the light's colour) where it is lit; the lighting layers redraw theirs every step and lay it
// over the view with one subtractive blit.
#pragma once

#include <array>

#include "engine/object.hpp"

// A coloured disc that the dark layers cut out of their mask. It eases toward the strength it is told to
// take, so scenes and conversations light a speaker or a room by setting `targetstrength`.
struct objLight : vm::Instance {
    VM_CLASS(objLight, vm::Instance)
    int color = 0xFFFFFF;       // packed colour, blue in the high byte
    double radius = 64;
    double targetstrength = 0;  // 1 lit, 0.8 dimmed, 0 dark
    double strength = 0;        // moves 0.05 a frame toward targetstrength
    VM_FIELDS(color, radius, targetstrength, strength)
    void create() override;
    void step() override;
    void draw() override {}
};

// The mask's margin round the view: mask pixel (0, 0) is the room point (view x - 16, view y - 16).
inline constexpr double kMaskMargin = 16;
inline constexpr int kMotes = 100;

// The dark layer of the dream rooms and dark floors: the whole view darkened but for soft discs round the
// lights and the player, with dust motes drifting across the screen. In the dream rooms it also runs the talk
// with the masked figures and then leaves for the next chapter.
struct objLightingEngine : vm::Instance {
    VM_CLASS(objLightingEngine, vm::Instance)
    double talk = 0;    // the next talk
    double talks = 0;   // the room's talks, set by the room
    double reload = 0;  // frames before the next talk
    double skiphold = 0;  // frames the pointer's right button has been held: past 30 the room is skipped
    // The motes, in mask coordinates: they move with the screen, not with the room.
    std::array<double, kMotes> size{}, mydir{}, myspeed{}, diradd{}, motex{}, motey{};
    VM_FIELDS(talk, talks, reload, skiphold)
    void create() override;
    void step() override;
    void draw() override;

    // What differs between this layer and its variants.
    struct Layer {
        int maskW, maskH;
        bool transparentClear;  // the mask starts as transparent black, not white
        double clearValue;      // the mask's value before the random flicker is added
        int motes;              // how many of the motes are drawn and moved
    };
    virtual const Layer& layer() const;
    virtual void glows();      // the grey discs round the people the layer lets be seen
    virtual void seedMotes();
    void drawMask();
    void moveMotes();
    void dreamTalk();
    void dreamExit();
    void holdToSkip();
    bool madeThisStep = false;  // the mask was made again: it is not drawn this frame
};

// The tutorial's layer: flies where it stands, a taller mask, glows on enemies and the host too, and motes of
// their own that grow faster.
struct objTutorialLight : objLightingEngine {
    VM_CLASS(objTutorialLight, objLightingEngine)
    void create() override;
    const Layer& layer() const override;
    void glows() override;
    void seedMotes() override;
};

// The layer of the twelfth chapter's story room: the unlit picture keeps a fifth of its brightness.
struct objSequence12Light : objLightingEngine {
    VM_CLASS(objSequence12Light, objLightingEngine)
    void create() override;
    const Layer& layer() const override;
};

// The club's lights: turning disco balls cast four beams, spotlights a cone and a spot, into a surface of the
// view's size that the room controller lays over the view. The beams strobe for 260 frames, then rest 60.
struct objDiscoLights : vm::Instance {
    VM_CLASS(objDiscoLights, vm::Instance)
    double surf = -1;
    double strobeon = 0;
    VM_FIELDS(surf, strobeon)
    void create() override;
    void alarmEvent(int n) override;
    void step() override;
    void draw() override {}
    void roomStart() override;
    void roomEnd() override;
};
struct objDiscoLight : vm::Instance {
    VM_CLASS(objDiscoLight, vm::Instance)
    double dir = 0;
    VM_FIELDS(dir)
    void create() override;
    void draw() override;
};

// A short flash of the inspector's electric hit: a cyan-white disc shrinking by 2 a frame from 20.
struct objElectricLight : vm::Instance {
    VM_CLASS(objElectricLight, vm::Instance)
    double r = 20;
    VM_FIELDS(r)
    void draw() override;
};

// Scanlines tiled over the whole screen, jittering a little every frame.
struct objScanlines : vm::Instance {
    VM_CLASS(objScanlines, vm::Instance)
    double width = 0, height = 0;
    VM_FIELDS(width, height)
    void create() override;
    void draw() override {}
    void drawGuiEnd() override;
};

// Shade bands over stairs and corridors: a subtractive rectangle of 16-px cells shading from color1 to color2
// across (H) or downward (V). A player walking on one slows down.
struct objShadowH : vm::Instance {
    VM_CLASS(objShadowH, vm::Instance)
    int color1 = 0, color2 = 0;
    VM_FIELDS(color1, color2)
    void create() override;
    void draw() override;
};
struct objShadowV : objShadowH {
    VM_CLASS(objShadowV, objShadowH)
    void draw() override;
};

// The glow behind every combat room, drifting through magenta, cyan and red into black; it counts the bonus
// time down and flashes while it runs.
struct objBackgroundColor : vm::Instance {
    VM_CLASS(objBackgroundColor, vm::Instance)
    double dir = 0;
    double lastbonus = 0;
    double amount = 0;
    VM_FIELDS(dir, lastbonus, amount)
    void create() override;
    void draw() override;
};
// The light glow of the bright story rooms; it leaves the bonus time alone.
struct objBackgroundColorClear : vm::Instance {
    VM_CLASS(objBackgroundColorClear, vm::Instance)
    double dir = 0;
    VM_FIELDS(dir)
    void create() override;
    void draw() override;
};

// The background's colour at the top of the rectangle for a phase, and the bonus flash's two colours.
int backgroundTopColour(double dir);
struct FlashColours {
    int top, bottom;
};
FlashColours bonusFlash(double amount, bool combo);
// The flash's strength for a counter value: the counter / 4 less whole units until at most 1.
double bonusFlashAmount(double bonustime);
