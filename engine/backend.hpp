// What the world asks of a platform backend each frame. The headless backend does nothing; the SDL backend
// draws, plays and reads devices.
#pragma once

namespace vm {

class World;
struct Input;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Reads pending device events into the input state; false when the player closed the window.
    virtual bool poll(Input& /*in*/) { return true; }
    virtual void beginDraw(World& /*w*/) {}
    // view -1: views are off and the room is drawn as it is.
    virtual void beginView(World& /*w*/, int /*view*/) {}
    virtual void endView(World& /*w*/, int /*view*/) {}
    virtual void beginGui(World& /*w*/) {}
    virtual void endDraw(World& /*w*/) {}
    virtual void roomChanged(World& /*w*/) {}
};

}  // namespace vm
