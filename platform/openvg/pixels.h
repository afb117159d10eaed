// Image formats and the conversion of pixel rows between a format and the
// platform's own pixel form: bytes red, green, blue, alpha, non-premultiplied
// sRGB (the surface's form, and the form images are stored in).
#pragma once

#include <VG/openvg.h>

#include <cstdint>

namespace platform::vg {

bool valid_image_format(VGint format);

// Single-channel formats: luminance only (sL_8, lL_8, BW_1), alpha only
// (A_8, A_1, A_4).
bool is_grey_format(VGImageFormat format);
bool is_alpha_only_format(VGImageFormat format);

// Bits a pixel of `format` takes in memory (1, 4, 8, 16 or 32).
int bits_per_pixel(VGImageFormat format);

// The alignment a data pointer of `format` needs.
int pixel_alignment(VGImageFormat format);

// True when the format's memory layout is the platform's own pixel form.
inline bool is_native(VGImageFormat format) { return format == VG_sABGR_8888; }

// Converts `count` pixels of `format`, starting at pixel `x` of the row
// `src`, to the platform form in `out` (4 bytes a pixel).
void read_row(VGImageFormat format, const std::uint8_t* src, int x, int count, std::uint8_t* out);

// Converts `count` platform-form pixels to `format`, writing from pixel `x`
// of the row `dst`; the other pixels sharing a byte are kept.
void write_row(VGImageFormat format, const std::uint8_t* in, int count, std::uint8_t* dst, int x);

// What storing platform-form pixels in an image of `format` keeps: no alpha
// becomes opaque, grey formats keep the luminance, alpha-only formats keep
// the alpha (colour white). Applies to `count` pixels in place.
void restrict_to_format(VGImageFormat format, std::uint8_t* pixels, int count);

// sRGB and linear 8-bit encodings of the same intensity.
std::uint8_t srgb_to_linear(std::uint8_t v);
std::uint8_t linear_to_srgb(std::uint8_t v);
// The same in full precision: an sRGB byte as a linear intensity 0..1, and a
// linear intensity (clamped to 0..1) as the nearest sRGB byte.
float srgb_byte_to_linear(std::uint8_t v);
std::uint8_t linear_to_srgb_byte(float v);

}  // namespace platform::vg
