// What the world asks of a platform backend each frame. The headless backend draws and plays nothing but
// keeps what game code reads back; the SDL backend draws, plays and reads devices.
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/render.hpp"

namespace vm {

class World;
struct Input;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    virtual Renderer& renderer() = 0;
    virtual Audio& audio() = 0;

    // Reads pending device events into the input state; false when the player closed the window. The app's
    // loop calls it before every step.
    virtual bool poll(Input& /*in*/) { return true; }
    virtual void beginDraw(World& w) { renderer().beginFrame(w); }
    // view -1: views are off and the room is drawn as it is.
    virtual void beginView(World& w, int view) { renderer().beginView(w, view); }
    virtual void endView(World& w, int view) { renderer().endView(w, view); }
    virtual void beginGui(World& w) { renderer().beginGui(w); }
    virtual void endDraw(World& w) { renderer().endFrame(w); }
    virtual void dropDraw(World& w) { renderer().dropFrame(w); }
    virtual void roomChanged(World& w) { renderer().roomChanged(w); }
    // Opens a web page in the player's browser; false when the platform cannot.
    virtual bool openUrl(const std::string& /*address*/) { return false; }
};

}  // namespace vm
