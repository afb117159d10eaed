// The SDL2 window output. On a desktop it is an ordinary window or a borderless
// full-screen one; SDL's KMSDRM driver makes it the whole screen of a console,
// in the display mode that suits the surface when the screen has one.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/fit.h"
#include "host/output.h"

namespace platform::host {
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

bool on_console() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "kmsdrm") == 0;
}

std::vector<DisplayModeInfo> display_modes(int display) {
  std::vector<DisplayModeInfo> modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back({mode.w, mode.h, double(mode.refresh_rate)});
  }
  return modes;
}

bool is_end_key(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_q;
}

class WindowOutput final : public Output {
 public:
  ~WindowOutput() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(int width, int height, DisplayMode mode, double refresh_hz, std::string& error) {
    // Signals are the platform's own business (display_exit); SDL must not turn
    // them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    choose_visible_drivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return failed(error);
    fullscreen_ = mode == DisplayMode::Fullscreen;
    if (!create_window(width, height, mode, refresh_hz)) return failed(error);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return failed(error);
    if (!make_texture(width, height)) return failed(error);
    if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
    follow_display_refresh(refresh_hz);
    return true;
  }

  void show(const Surface& surface, int refreshes) override {
    if (surface.width <= 0 || surface.height <= 0) return;
    if ((surface.width != width_ || surface.height != height_) &&
        !resize(surface.width, surface.height))
      return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    copy_rows_upright(surface, pixels, pitch);
    SDL_UnlockTexture(texture_);
    if (vsync_capable_) set_vsync(refreshes > 0);
    // Each present waits for one vertical blank; the back buffer is undefined
    // after it, so the picture is drawn again for every refresh it stays.
    const int presents = refreshes > 0 && vsync_capable_ ? refreshes : 1;
    for (int i = 0; i < presents; ++i) draw_and_present();
  }

  bool close_requested() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) closing_ = true;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        closing_ = true;
      if (event.type == SDL_KEYDOWN && is_end_key(event.key)) closing_ = true;
    }
    return closing_;
  }

  bool paced_by_display() const override { return vsync_capable_; }

 private:
  bool failed(std::string& error) {
    error = SDL_GetError();
    return false;
  }

  // A window of the surface's size; in full screen, the desktop's whole screen,
  // or on a console the display mode of the surface's size at the pacing rate
  // when there is one (720x576 at 50 Hz on a PAL television).
  bool create_window(int width, int height, DisplayMode mode, double refresh_hz) {
    Uint32 flags = 0;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (mode == DisplayMode::Window) flags = SDL_WINDOW_RESIZABLE;
    int chosen = -1;
    if (fullscreen_) {
      chosen = on_console() ? choose_mode(display_modes(0), width, height, refresh_hz) : -1;
      flags = chosen >= 0 ? SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN
                          : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
      // A window manager makes the window full screen; without one (a bare X
      // server) nothing would, so the window itself covers the whole screen.
      if (chosen < 0 && SDL_GetDisplayBounds(0, &place) != 0) return false;
    }
    window_ = SDL_CreateWindow("vorbek", place.x, place.y, place.w, place.h, flags);
    if (!window_) return false;
    if (chosen >= 0) {
      SDL_DisplayMode display_mode{};
      if (SDL_GetDisplayMode(0, chosen, &display_mode) == 0) SDL_SetWindowDisplayMode(window_, &display_mode);
      SDL_ShowWindow(window_);
    }
    return true;
  }

  // Presents on the vertical blank when the display refreshes at the pacing rate.
  void follow_display_refresh(double refresh_hz) {
    SDL_DisplayMode current{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0) return;
    if (!refresh_matches(current.refresh_rate, refresh_hz)) return;
    vsync_capable_ = SDL_RenderSetVSync(renderer_, 1) == 0;
    vsync_on_ = vsync_capable_;
  }

  void set_vsync(bool on) {
    if (on == vsync_on_) return;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_on_ = on;
  }

  void draw_and_present() {
    int output_width = 0, output_height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) return;
    const Rect fit = fit_centred(width_, height_, output_width, output_height);
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  bool make_texture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    // The screen has no alpha: show the colour as it is, never blended.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // Scaled by a fraction (1.875 on a 1080-line screen), nearest pixels would
    // give uneven rows; interpolating keeps the text and edges even.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    width_ = width;
    height_ = height;
    return true;
  }

  // A surface of another size: a window follows it, the full screen keeps its size.
  bool resize(int width, int height) {
    if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
    return make_texture(width, height);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool vsync_capable_ = false;
  bool vsync_on_ = false;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<Output> open_window(int width, int height, DisplayMode mode, double refresh_hz,
                                    std::string& error) {
  auto output = std::make_unique<WindowOutput>();
  if (!output->open(width, height, mode, refresh_hz, error)) return nullptr;
  return output;
}

}  // namespace platform::host
