// Draws the sample slides procedurally and writes them as JPEG files.
//
//   make_samples [DIRECTORY]     (default: the current directory)
//
// slide1.jpg  720x576  dusk over layered hills, a low sun, a few stars
// slide2.jpg  640x480  a deep-sea scene: light rays and rising bubbles
// slide3.jpg  800x600  a tiled pattern of soft rounded squares and rings
//
// Everything is drawn here, from gradients and anti-aliased shapes; nothing is
// taken from elsewhere. The output is deterministic, so the files can be made
// again byte for byte.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Colour {
  float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float v) {
  float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// A picture in floating-point RGB (0..255), row 0 the top row as in the file.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Covers pixel (x, y) with `colour` at opacity `alpha`.
  void blend(int x, int y, Colour colour, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    Colour& p = pixels_[size_t(y) * width_ + x];
    p = mix(p, colour, clamp01(alpha));
  }

  // Fills every pixel from a function of its centre.
  template <typename Shade>
  void fill(Shade shade) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels_[size_t(y) * width_ + x] = shade(x + 0.5f, y + 0.5f);
  }

  // An anti-aliased disc; `softness` widens the edge into a glow.
  void disc(float cx, float cy, float radius, Colour colour, float alpha, float softness = 1.0f) {
    int x0 = int(std::floor(cx - radius - softness)), x1 = int(std::ceil(cx + radius + softness));
    int y0 = int(std::floor(cy - radius - softness)), y1 = int(std::ceil(cy + radius + softness));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        blend(x, y, colour, alpha * clamp01((radius - d) / softness + 0.5f));
      }
  }

  // An anti-aliased ring of the given line width.
  void ring(float cx, float cy, float radius, float lineWidth, Colour colour, float alpha) {
    float outer = radius + lineWidth / 2 + 1;
    for (int y = int(cy - outer); y <= int(cy + outer) + 1; ++y)
      for (int x = int(cx - outer); x <= int(cx + outer) + 1; ++x) {
        float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius);
        blend(x, y, colour, alpha * clamp01(lineWidth / 2 - d + 0.5f));
      }
  }

  // An anti-aliased square of side `side` with corners of radius `corner`.
  void roundedSquare(float cx, float cy, float side, float corner, Colour colour, float alpha) {
    float half = side / 2;
    for (int y = int(cy - half) - 1; y <= int(cy + half) + 1; ++y)
      for (int x = int(cx - half) - 1; x <= int(cx + half) + 1; ++x) {
        float qx = std::fabs(x + 0.5f - cx) - (half - corner);
        float qy = std::fabs(y + 0.5f - cy) - (half - corner);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                        std::min(std::max(qx, qy), 0.0f) - corner;
        blend(x, y, colour, alpha * clamp01(0.5f - outside));
      }
  }

  // Fills everything below the curve y = top(x), anti-aliased along it.
  template <typename Top>
  void below(Top top, Colour from, Colour to) {
    for (int x = 0; x < width_; ++x) {
      float edge = top(x + 0.5f);
      for (int y = std::max(0, int(edge) - 1); y < height_; ++y) {
        float depth = float(y - edge) / float(height_ - edge + 1);
        blend(x, y, mix(from, to, clamp01(depth)), clamp01(y + 0.5f - edge + 0.5f));
      }
    }
  }

  // Writes the picture as a baseline JPEG of the given quality.
  bool writeJpeg(const std::string& path, int quality) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      std::perror(path.c_str());
      return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width_);
    cinfo.image_height = JDIMENSION(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;  // smaller files, same pixels
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width_) * 3);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Colour& p = pixels_[size_t(y) * width_ + x];
        row[size_t(x) * 3 + 0] = JSAMPLE(std::lround(std::clamp(p.r, 0.0f, 255.0f)));
        row[size_t(x) * 3 + 1] = JSAMPLE(std::lround(std::clamp(p.g, 0.0f, 255.0f)));
        row[size_t(x) * 3 + 2] = JSAMPLE(std::lround(std::clamp(p.b, 0.0f, 255.0f)));
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
  }

 private:
  int width_, height_;
  std::vector<Colour> pixels_;
};

// A small deterministic generator, so every run draws the same stars and bubbles.
class Random {
 public:
  explicit Random(unsigned seed) : state_(seed) {}
  float next() {  // 0..1
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  unsigned state_;
};

Canvas dusk() {
  Canvas c(720, 576);
  const Colour night{22, 24, 68}, violet{112, 64, 140}, rose{236, 120, 110}, amber{255, 196, 120};
  c.fill([&](float, float y) {
    float t = y / 400.0f;
    if (t < 0.45f) return mix(night, violet, t / 0.45f);
    if (t < 0.8f) return mix(violet, rose, (t - 0.45f) / 0.35f);
    return mix(rose, amber, clamp01((t - 0.8f) / 0.2f));
  });
  Random random(7);
  for (int i = 0; i < 40; ++i) {
    float x = random.between(0, 720), y = random.between(0, 160);
    c.disc(x, y, random.between(0.6f, 1.6f), {255, 250, 230}, 0.5f + 0.5f * random.next());
  }
  c.disc(470, 350, 70, {255, 236, 170}, 0.25f, 40.0f);  // glow
  c.disc(470, 350, 46, {255, 226, 150}, 1.0f);
  c.below([](float x) { return 360 + 30 * std::sin(x / 90.0f) + 12 * std::sin(x / 31.0f + 1); },
          {120, 70, 120}, {70, 40, 90});
  c.below([](float x) { return 420 + 40 * std::sin(x / 130.0f + 2) + 10 * std::sin(x / 23.0f); },
          {70, 44, 96}, {40, 26, 64});
  c.below([](float x) { return 490 + 28 * std::sin(x / 70.0f + 4) + 8 * std::sin(x / 17.0f + 3); },
          {34, 22, 52}, {16, 10, 28});
  return c;
}

Canvas deepSea() {
  Canvas c(640, 480);
  const Colour surface{40, 170, 190}, middle{16, 92, 140}, deep{6, 26, 60};
  c.fill([&](float x, float y) {
    float t = y / 480.0f;
    Colour water = t < 0.5f ? mix(surface, middle, t / 0.5f) : mix(middle, deep, (t - 0.5f) / 0.5f);
    // Light rays fan out from a point above the top edge.
    float angle = std::atan2(x - 260.0f, y + 200.0f);
    float ray = std::pow(0.5f + 0.5f * std::sin(angle * 23.0f), 6.0f) * (1.0f - t);
    return mix(water, {200, 240, 240}, 0.35f * ray);
  });
  Random random(11);
  for (int i = 0; i < 36; ++i) {
    float x = random.between(20, 620), y = random.between(20, 470), r = random.between(3, 22);
    c.disc(x, y, r, {180, 230, 240}, 0.18f);
    c.ring(x, y, r, 1.5f, {220, 250, 255}, 0.7f);
    c.disc(x - r * 0.35f, y - r * 0.35f, r * 0.22f, {255, 255, 255}, 0.8f);
  }
  c.below([](float x) { return 440 + 14 * std::sin(x / 50.0f) + 6 * std::sin(x / 13.0f); },
          {190, 160, 110}, {120, 96, 64});
  return c;
}

Canvas tiles() {
  Canvas c(800, 600);
  c.fill([](float x, float y) {
    float t = clamp01((x + y) / 1400.0f);
    return mix({250, 240, 220}, {230, 214, 240}, t);
  });
  const Colour palette[] = {{232, 93, 80}, {247, 178, 60}, {72, 170, 140}, {60, 120, 200}, {150, 90, 180}};
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 8; ++col) {
      float cx = 50 + col * 100.0f, cy = 50 + row * 100.0f;
      Colour colour = palette[(row * 3 + col) % 5];
      float size = 60 + 20 * smoothstep(0, 1, 0.5f + 0.5f * std::sin(col * 0.9f + row * 0.7f));
      c.roundedSquare(cx + 4, cy + 5, size, 16, {90, 80, 100}, 0.18f);  // shadow
      c.roundedSquare(cx, cy, size, 16, colour, 1.0f);
      if ((row + col) % 2 == 0)
        c.ring(cx, cy, size * 0.28f, 5, {255, 255, 255}, 0.85f);
      else
        c.disc(cx, cy, size * 0.14f, {255, 255, 255}, 0.85f);
    }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  const int quality = 85;
  bool ok = dusk().writeJpeg(dir + "/slide1.jpg", quality);
  ok = deepSea().writeJpeg(dir + "/slide2.jpg", quality) && ok;
  ok = tiles().writeJpeg(dir + "/slide3.jpg", quality) && ok;
  return ok ? 0 : 1;
}
