// Writes one frame of a raw recording as a PNG file.
//
//   rgba_to_png RECORDING WIDTH HEIGHT FRAME OUT.png
//
// RECORDING holds frames one after another, each WIDTH x HEIGHT pixels of
// four bytes (red, green, blue, alpha), bottom row first: what VC_RECORD and
// SaveEnd write. FRAME counts from 0; -1 is the last frame. The PNG is RGB,
// top row first; alpha is dropped (the screen is opaque).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>

namespace {

bool read_frame(const char *path, long width, long height, long frame, std::vector<unsigned char> &rgba) {
    std::FILE *in = std::fopen(path, "rb");
    if (!in) return false;
    const long frame_bytes = width * height * 4;
    std::fseek(in, 0, SEEK_END);
    const long frames = std::ftell(in) / frame_bytes;
    if (frame < 0) frame += frames;
    bool ok = frame >= 0 && frame < frames && std::fseek(in, frame * frame_bytes, SEEK_SET) == 0;
    rgba.resize(static_cast<std::size_t>(frame_bytes));
    ok = ok && std::fread(rgba.data(), 1, rgba.size(), in) == rgba.size();
    std::fclose(in);
    return ok;
}

bool write_png(const char *path, long width, long height, const std::vector<unsigned char> &rgba) {
    std::FILE *out = std::fopen(path, "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (long y = height - 1; y >= 0; --y) {  // the recording's top row is its last
            const unsigned char *pixel = rgba.data() + y * width * 4;
            for (long x = 0; x < width; ++x, pixel += 4)
                for (int c = 0; c < 3; ++c) row[x * 3 + c] = pixel[c];
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: rgba_to_png RECORDING WIDTH HEIGHT FRAME OUT.png\n");
        return 2;
    }
    const long width = std::atol(argv[2]), height = std::atol(argv[3]), frame = std::atol(argv[4]);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        std::fprintf(stderr, "rgba_to_png: bad size %s x %s\n", argv[2], argv[3]);
        return 2;
    }
    std::vector<unsigned char> rgba;
    if (!read_frame(argv[1], width, height, frame, rgba)) {
        std::fprintf(stderr, "rgba_to_png: %s has no frame %s of %ld x %ld\n", argv[1], argv[4], width, height);
        return 1;
    }
    if (!write_png(argv[5], width, height, rgba)) {
        std::fprintf(stderr, "rgba_to_png: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
