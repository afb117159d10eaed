// The SDL2 window output. On a desktop it is an ordinary window; SDL's KMSDRM
// driver makes it a full-screen console output on a board without one.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/output.h"

namespace platform::display {
namespace {

// The surface's byte order red, green, blue, alpha is SDL's RGBA32 on any machine.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// Copies the surface into texture memory top row first.
void copy_rows_upright(const Surface& surface, void* pixels, int pitch) {
  const std::size_t row_bytes = static_cast<std::size_t>(surface.width) * 4;
  auto* out = static_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < surface.height; ++y)
    std::memcpy(out + static_cast<std::size_t>(y) * pitch,
                surface.pixels.data() + (surface.height - 1 - y) * row_bytes, row_bytes);
}

// The video drivers that show something: a desktop the environment names, then
// the console. SDL would otherwise end on its offscreen driver, a "window"
// nobody sees. A driver the user names in SDL_VIDEODRIVER is left to SDL.
void choose_visible_drivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  std::string drivers;
  if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
  if (std::getenv("DISPLAY") != nullptr) drivers += "x11,";
  drivers += "kmsdrm";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

class WindowOutput final : public Output {
 public:
  ~WindowOutput() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(int width, int height, std::string& error) {
    // Signals are the platform's own business (display_exit); SDL must not turn
    // them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    choose_visible_drivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(error);
    window_ = SDL_CreateWindow("vorbek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, 0);
    if (!window_) return failed(error);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return failed(error);
    if (!make_texture(width, height)) return failed(error);
    return true;
  }

  void show(const Surface& surface) override {
    if (surface.width <= 0 || surface.height <= 0) return;
    if ((surface.width != width_ || surface.height != height_) &&
        !resize(surface.width, surface.height))
      return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    copy_rows_upright(surface, pixels, pitch);
    SDL_UnlockTexture(texture_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool close_requested() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) closing_ = true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        closing_ = true;
    }
    return closing_;
  }

 private:
  bool failed(std::string& error) {
    error = SDL_GetError();
    return false;
  }

  bool make_texture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    // The screen has no alpha: show the colour as it is, never blended.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    width_ = width;
    height_ = height;
    return true;
  }

  bool resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    return make_texture(width, height);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<Output> open_window(int width, int height, std::string& error) {
  auto output = std::make_unique<WindowOutput>();
  if (!output->open(width, height, error)) return nullptr;
  return output;
}

}  // namespace platform::display
