#include "engine/backend/sdl/sdl_backend.hpp"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.hpp"

namespace vm {

SdlBackend::SdlBackend(const SdlOptions& o) {
#if defined(__GLIBC__)
    // A software renderer keeps its textures and targets in our heap. Blocks of a floor layer's size are
    // mapped on their own, so a layer freed at a room change goes back to the system instead of staying in
    // the heap (glibc otherwise raises this bar after the first large free, and the heap only grows). The
    // bar stands above a screen's pixels, which the renderer takes and gives back every frame.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
    if (!o.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, o.renderDriver.c_str());
    // Naming a driver turns SDL's own batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        IMG_Quit();
        SDL_Quit();
        throw std::runtime_error("no window: " + why);
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!sdl_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        IMG_Quit();
        SDL_Quit();
        throw std::runtime_error("no renderer: " + why);
    }
    renderer_ = std::make_unique<SdlRenderer>(window_, sdl_);
    audio_ = std::make_unique<SdlAudio>(o.audio);
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

void SdlBackend::preload(const SaveArea* keep) {
    renderer_->preload(keep);
    audio_->preload();
#if defined(__GLIBC__)
    malloc_trim(0);  // the painted frames are in their textures now
#endif
}

bool SdlBackend::openUrl(const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; }

bool SdlBackend::poll(Input& in) {
    bool open = true;
    const PointerMapping& m = renderer_->mapping();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll(in);
                break;
            case SDL_RENDER_TARGETS_RESET: renderer_->targetsReset(); break;
            case SDL_RENDER_DEVICE_RESET: renderer_->deviceReset(); break;
            default: input_.handle(e, in, m); break;
        }
    }
    input_.endPoll(in, m);
    return open;
}

}  // namespace vm
