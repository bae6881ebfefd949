// The SDL backend: one window with its renderer, the audio device and the input devices.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/backend.hpp"
#include "engine/backend/sdl/sdl_audio.hpp"
#include "engine/backend/sdl/sdl_input.hpp"
#include "engine/backend/sdl/sdl_renderer.hpp"

namespace vm {

struct SdlOptions {
    std::string title = "Velmora";
    bool hidden = false;       // tests and benchmarks draw without showing the window
    std::string renderDriver;  // empty: SDL's choice
    bool audio = true;
    bool vsync = false;  // the game keeps its own 60 steps a second
};

class SdlBackend : public Backend {
public:
    // Throws std::runtime_error with SDL's reason when no window or renderer can be made.
    explicit SdlBackend(const SdlOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    Renderer& renderer() override { return *renderer_; }
    Audio& audio() override { return *audio_; }
    SdlRenderer& sdlRenderer() { return *renderer_; }
    SdlAudio& sdlAudio() { return *audio_; }
    SDL_Window* window() { return window_; }

    bool poll(Input& in) override;
    bool openUrl(const std::string& address) override;
    // Paints every sprite and renders every sound of the tables now; with a save area, painted sprites are
    // kept there for the next start.
    void preload(const SaveArea* keep = nullptr);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlInput input_;
};

}  // namespace vm
