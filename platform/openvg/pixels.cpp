// Image formats: which codes exist, their memory layout, and the conversion
// of pixel rows to and from the platform's own form. See pixels.h.
//
// A format code is a base format plus two channel-order bits; codes with
// other bits, or orders a base format does not have, are not valid formats.
// Sub-byte formats pack pixels lowest bits first and keep the other pixels
// of a byte they share when written.
#include "openvg/pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform::vg {
namespace {

// A format code is its base format (the RGBA-order one, VG_sRGBX_8888 to
// VG_A_4) plus two bits for the channel order.
constexpr int kBaseBits = 0x1F;
constexpr int kAlphaFirst = 1 << 6;  // ARGB / ABGR order
constexpr int kBgr = 1 << 7;         // BGR order

// The RGBA-order format `format` is a reordering of.
VGImageFormat base_of(VGint format) { return static_cast<VGImageFormat>(format & kBaseBits); }

// --- colour space tables -------------------------------------------------------

double srgb_decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double srgb_encode(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

struct Tables {
  std::array<std::uint8_t, 256> to_linear, to_srgb;
  std::array<float, 256> linear_value;  // sRGB byte -> linear 0..1
  Tables() {
    for (int i = 0; i < 256; ++i) {
      to_linear[i] = static_cast<std::uint8_t>(std::lround(srgb_decode(i / 255.0) * 255));
      to_srgb[i] = static_cast<std::uint8_t>(std::lround(srgb_encode(i / 255.0) * 255));
      linear_value[i] = static_cast<float>(srgb_decode(i / 255.0));
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// --- layout of one pixel -----------------------------------------------------

// Widths of red, green, blue, alpha and their shifts within a 16- or 32-bit
// word; alpha width 0 means none (X formats keep the bits but ignore them).
struct PackedLayout {
  int bits;  // 16 or 32
  int width[4];
  int shift[4];
  bool has_alpha;
};

PackedLayout packed_layout(VGint format) {
  const VGImageFormat base = base_of(format);
  int widths[4];  // R, G, B, A
  bool alpha = true;
  int bits = 32;
  switch (base) {
    case VG_sRGB_565: widths[0] = 5, widths[1] = 6, widths[2] = 5, widths[3] = 0, alpha = false, bits = 16; break;
    case VG_sRGBA_5551: widths[0] = 5, widths[1] = 5, widths[2] = 5, widths[3] = 1, bits = 16; break;
    case VG_sRGBA_4444: widths[0] = 4, widths[1] = 4, widths[2] = 4, widths[3] = 4, bits = 16; break;
    default:  // 8888
      widths[0] = widths[1] = widths[2] = widths[3] = 8;
      alpha = base != VG_sRGBX_8888 && base != VG_lRGBX_8888;
      break;
  }
  // Channel order from the most significant bits down.
  int order[4] = {0, 1, 2, 3};  // R G B A
  if (format & kBgr) order[0] = 2, order[2] = 0;
  if (format & kAlphaFirst) {
    const int a = order[3];
    order[3] = order[2], order[2] = order[1], order[1] = order[0], order[0] = a;
  }
  PackedLayout layout{bits, {}, {}, alpha};
  int shift = bits;
  for (int i = 0; i < 4; ++i) {
    const int channel = order[i];
    shift -= widths[channel];
    layout.width[channel] = widths[channel];
    layout.shift[channel] = shift;
  }
  return layout;
}

bool is_linear(VGint format) {
  const VGImageFormat base = base_of(format);
  return base >= VG_lRGBX_8888 && base <= VG_lL_8;
}
bool is_premultiplied(VGint format) {
  const VGImageFormat base = base_of(format);
  return base == VG_sRGBA_8888_PRE || base == VG_lRGBA_8888_PRE;
}
// Formats whose pixels are whole 16- or 32-bit words of channels.
bool is_packed(VGint format) {
  const VGImageFormat base = base_of(format);
  return base <= VG_sRGBA_4444 || (base >= VG_lRGBX_8888 && base <= VG_lRGBA_8888_PRE);
}

std::uint8_t expand(std::uint32_t v, int width) {
  if (width == 8) return static_cast<std::uint8_t>(v);
  const std::uint32_t max = (1u << width) - 1;
  return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

std::uint32_t reduce(std::uint8_t v, int width) {
  if (width == 8) return v;
  const std::uint32_t max = (1u << width) - 1;
  return (v * max + 127) / 255;
}

std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
  if (a == 0) return 0;
  const unsigned v = (c * 255u + a / 2) / a;
  return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }

// Luminance of a platform-form pixel, in linear light 0..1.
double luminance(const std::uint8_t* p) {
  const auto& lin = tables().linear_value;
  return 0.2126 * lin[p[0]] + 0.7152 * lin[p[1]] + 0.0722 * lin[p[2]];
}

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Turns a pixel in the format's own colour space and premultiplication into
// the platform form, in place.
void to_platform(VGint format, std::uint8_t* p) {
  if (is_premultiplied(format))
    for (int k = 0; k < 3; ++k) p[k] = unpremultiply(p[k], p[3]);
  if (is_linear(format))
    for (int k = 0; k < 3; ++k) p[k] = linear_to_srgb(p[k]);
}

void from_platform(VGint format, std::uint8_t* p) {
  if (is_linear(format))
    for (int k = 0; k < 3; ++k) p[k] = srgb_to_linear(p[k]);
  if (is_premultiplied(format))
    for (int k = 0; k < 3; ++k) p[k] = premultiply(p[k], p[3]);
}

void read_packed(VGint format, const std::uint8_t* src, int x, int count, std::uint8_t* out) {
  const PackedLayout l = packed_layout(format);
  const int bytes = l.bits / 8;
  src += static_cast<std::size_t>(x) * bytes;
  for (int i = 0; i < count; ++i, src += bytes, out += 4) {
    std::uint32_t word;
    if (bytes == 4) {
      std::memcpy(&word, src, 4);
    } else {
      std::uint16_t half;
      std::memcpy(&half, src, 2);
      word = half;
    }
    for (int c = 0; c < 4; ++c)
      out[c] = l.width[c] ? expand((word >> l.shift[c]) & ((1u << l.width[c]) - 1), l.width[c]) : 255;
    if (!l.has_alpha) out[3] = 255;
    to_platform(format, out);
  }
}

void write_packed(VGint format, const std::uint8_t* in, int count, std::uint8_t* dst, int x) {
  const PackedLayout l = packed_layout(format);
  const int bytes = l.bits / 8;
  dst += static_cast<std::size_t>(x) * bytes;
  for (int i = 0; i < count; ++i, in += 4, dst += bytes) {
    std::uint8_t p[4] = {in[0], in[1], in[2], l.has_alpha ? in[3] : std::uint8_t{255}};
    from_platform(format, p);
    std::uint32_t word = 0;
    for (int c = 0; c < 4; ++c)
      if (l.width[c]) word |= reduce(p[c], l.width[c]) << l.shift[c];
    if (bytes == 4) {
      std::memcpy(dst, &word, 4);
    } else {
      const auto half = static_cast<std::uint16_t>(word);
      std::memcpy(dst, &half, 2);
    }
  }
}

// Sub-byte formats: pixel x sits in byte x * bits / 8, lowest bits first.
std::uint32_t get_bits(const std::uint8_t* row, int x, int bits) {
  const long long bit = static_cast<long long>(x) * bits;
  return (row[bit >> 3] >> (bit & 7)) & ((1u << bits) - 1);
}

void put_bits(std::uint8_t* row, int x, int bits, std::uint32_t v) {
  const long long bit = static_cast<long long>(x) * bits;
  const auto mask = static_cast<std::uint8_t>(((1u << bits) - 1) << (bit & 7));
  row[bit >> 3] = static_cast<std::uint8_t>((row[bit >> 3] & ~mask) | ((v << (bit & 7)) & mask));
}

}  // namespace

std::uint8_t srgb_to_linear(std::uint8_t v) { return tables().to_linear[v]; }
std::uint8_t linear_to_srgb(std::uint8_t v) { return tables().to_srgb[v]; }
float srgb_byte_to_linear(std::uint8_t v) { return tables().linear_value[v]; }
std::uint8_t linear_to_srgb_byte(float v) { return to_byte(srgb_encode(std::clamp<double>(v, 0, 1))); }

bool valid_image_format(VGint format) {
  if (format < 0 || (format & ~(kBaseBits | kAlphaFirst | kBgr))) return false;
  const VGImageFormat base = base_of(format);
  if (base > VG_A_4) return false;
  const bool reordered = format & (kAlphaFirst | kBgr);
  if (!reordered) return true;
  if (base == VG_sL_8 || base >= VG_lL_8) return false;             // grey, alpha and bit formats have one order
  if (base == VG_sRGB_565 && (format & kAlphaFirst)) return false;  // 565 has no alpha to move
  return true;
}

bool is_grey_format(VGImageFormat format) {
  const int base = base_of(format);
  return base == 6 || base == 10 || base == 12;
}

bool is_alpha_only_format(VGImageFormat format) {
  const int base = base_of(format);
  return base == 11 || base == 13 || base == 14;
}

int bits_per_pixel(VGImageFormat format) {
  switch (base_of(format)) {
    case VG_sRGB_565: case VG_sRGBA_5551: case VG_sRGBA_4444: return 16;
    case VG_sL_8: case VG_lL_8: case VG_A_8: return 8;
    case VG_BW_1: case VG_A_1: return 1;
    case VG_A_4: return 4;
    default: return 32;
  }
}

int pixel_alignment(VGImageFormat format) {
  const int bits = bits_per_pixel(format);
  return bits >= 8 ? bits / 8 : 1;
}

void read_row(VGImageFormat format, const std::uint8_t* src, int x, int count, std::uint8_t* out) {
  if (is_native(format)) {
    std::memcpy(out, src + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
    return;
  }
  if (is_packed(format)) return read_packed(format, src, x, count, out);
  for (int i = 0; i < count; ++i, out += 4) {
    std::uint8_t grey = 255, alpha = 255;
    switch (base_of(format)) {
      case VG_sL_8: grey = src[x + i]; break;
      case VG_lL_8: grey = linear_to_srgb(src[x + i]); break;
      case VG_A_8: alpha = src[x + i]; break;
      case VG_BW_1: grey = get_bits(src, x + i, 1) ? 255 : 0; break;
      case VG_A_1: alpha = get_bits(src, x + i, 1) ? 255 : 0; break;
      case VG_A_4: alpha = static_cast<std::uint8_t>(get_bits(src, x + i, 4) * 17); break;
      default: break;  // the packed formats are read above
    }
    out[0] = out[1] = out[2] = grey;
    out[3] = alpha;
  }
}

void write_row(VGImageFormat format, const std::uint8_t* in, int count, std::uint8_t* dst, int x) {
  if (is_native(format)) {
    std::memcpy(dst + static_cast<std::size_t>(x) * 4, in, static_cast<std::size_t>(count) * 4);
    return;
  }
  if (is_packed(format)) return write_packed(format, in, count, dst, x);
  for (int i = 0; i < count; ++i, in += 4) {
    const double lum = luminance(in);
    switch (base_of(format)) {
      case VG_sL_8: dst[x + i] = to_byte(srgb_encode(lum)); break;
      case VG_lL_8: dst[x + i] = to_byte(lum); break;
      case VG_A_8: dst[x + i] = in[3]; break;
      case VG_BW_1: put_bits(dst, x + i, 1, lum >= 0.5 ? 1 : 0); break;
      case VG_A_1: put_bits(dst, x + i, 1, in[3] >= 128 ? 1 : 0); break;
      case VG_A_4: put_bits(dst, x + i, 4, (in[3] * 15u + 127) / 255); break;
      default: break;  // the packed formats are written above
    }
  }
}

namespace {

// A channel kept to `width` bits, as storing it in a packed format does.
std::uint8_t quantise_to(std::uint8_t v, int width) { return expand(reduce(v, width), width); }

template <class Each>
void for_each_pixel(std::uint8_t* p, int count, Each each) {
  for (int i = 0; i < count; ++i, p += 4) each(p);
}

}  // namespace

void restrict_to_format(VGImageFormat format, std::uint8_t* p, int count) {
  // Each format keeps its own precision (OpenVG 1.1 §10.2). The 8888 formats
  // keep every colour byte whatever their colour space, so that surface ->
  // image -> surface is lossless.
  switch (base_of(format)) {
    case VG_sRGBX_8888: case VG_lRGBX_8888:  // no alpha
      return for_each_pixel(p, count, [](std::uint8_t* q) { q[3] = 255; });
    case VG_sRGB_565:  // no alpha
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        q[0] = quantise_to(q[0], 5), q[1] = quantise_to(q[1], 6), q[2] = quantise_to(q[2], 5), q[3] = 255;
      });
    case VG_sRGBA_5551:
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        for (int k = 0; k < 3; ++k) q[k] = quantise_to(q[k], 5);
        q[3] = quantise_to(q[3], 1);
      });
    case VG_sRGBA_4444:
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        for (int k = 0; k < 4; ++k) q[k] = quantise_to(q[k], 4);
      });
    case VG_sL_8:  // the luminance as an sRGB byte, opaque
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        q[0] = q[1] = q[2] = to_byte(srgb_encode(luminance(q)));
        q[3] = 255;
      });
    case VG_lL_8:  // the luminance as a linear byte, opaque
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        q[0] = q[1] = q[2] = linear_to_srgb(to_byte(luminance(q)));
        q[3] = 255;
      });
    case VG_BW_1:
      return for_each_pixel(p, count, [](std::uint8_t* q) {
        q[0] = q[1] = q[2] = luminance(q) >= 0.5 ? 255 : 0;
        q[3] = 255;
      });
    case VG_A_8: case VG_A_1: case VG_A_4: {  // alpha only, the colour white
      const int bits = base_of(format) == VG_A_8 ? 8 : base_of(format) == VG_A_1 ? 1 : 4;
      return for_each_pixel(p, count, [bits](std::uint8_t* q) {
        q[0] = q[1] = q[2] = 255;
        q[3] = quantise_to(q[3], bits);
      });
    }
    default: return;
  }
}

}  // namespace platform::vg
