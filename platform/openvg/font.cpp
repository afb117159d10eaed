// Fonts and glyph drawing.
//
// Call order: vgCreateFont, vgSetGlyphToPath / vgSetGlyphToImage per glyph,
// then vgDrawGlyph(s), which draw each glyph with its origin on the context's
// glyph origin and then move that origin by the escapement (plus any
// adjustment). A glyph with no path or image, or drawn with no paint modes,
// only moves the origin; an unknown glyph index is VG_ILLEGAL_ARGUMENT_ERROR.
#include "openvg/font.h"

#include <new>

#include "openvg/context.h"
#include "openvg/paint.h"
#include "openvg/render.h"

namespace platform::vg {

// Keeps each font's glyphs in a map keyed by glyph index and draws them by lookup. The setters
// store a path or an image with its origin and escapement, and the draw calls pass the stored
// glyph to draw_glyph, which places it with a matrix and hands it to draw_path or draw_image. What
// links one draw to the next is the context's glyph origin, so the order of draws decides where
// glyphs land. Entry points change nothing without a current context, and they check handles
// before other arguments.
ParamResult get_font_parameter(const Font& font, VGint type, std::vector<double>& out) {
  if (type != VG_FONT_NUM_GLYPHS) return ParamResult::IllegalArgument;
  // Replaces whatever out held with one value. The count is of distinct indices, and includes
  // glyphs set with neither path nor image.
  out = {static_cast<double>(font.glyphs.size())};
  return ParamResult::Ok;
}

namespace {

// Draws one glyph with its origin on the context's glyph origin, then moves
// that origin by the escapement plus the adjustment.
void draw_glyph(Context& ctx, const Glyph& glyph, VGbitfield modes, VGfloat adjust_x, VGfloat adjust_y) {
  if (modes != 0) {
    Matrix place;
    // Shifts the glyph so that its own origin point falls on the context's: with the context at
    // 100 and a glyph origin of 3, the shift is 97 and glyph coordinate 3 lands on 100.
    place.m[6] = ctx.glyph_origin[0] - glyph.origin[0];
    place.m[7] = ctx.glyph_origin[1] - glyph.origin[1];
    const Matrix t = multiply(ctx.matrix(VG_MATRIX_GLYPH_USER_TO_SURFACE), place);
    // An image ignores which paint modes are set, since any nonzero value draws it; only a path is
    // given the modes.
    if (glyph.image) draw_image(ctx, *glyph.image, t);
    else if (glyph.path) draw_path(ctx, *glyph.path, modes, t);
  }
  // Runs after placement, so an adjustment moves the next glyph and not this one. The sum is kept
  // in user coordinates, before the glyph matrix applies.
  ctx.glyph_origin[0] += glyph.escapement[0] + adjust_x;
  ctx.glyph_origin[1] += glyph.escapement[1] + adjust_y;
}

}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

VGFont vgCreateFont(VGint glyphCapacityHint) noexcept try {
  Context* ctx = current_context();
  VGFont handle = VG_INVALID_HANDLE;
  if (ctx) {
    if (glyphCapacityHint < 0) {
      set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    } else if (Font* font = new (std::nothrow) Font) {
      handle = register_object(*ctx, font);
    } else {
      set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
    }
  }
  // Logged last, unlike the other entry points, because the new handle is part of the record; a
  // failed creation logs VG_INVALID_HANDLE.
  log_created("vgCreateFont", handle, glyphCapacityHint);
  return handle;
} catch (...) {
  return entry_failed<VGFont>();
}

void vgDestroyFont(VGFont font) noexcept try {
  log_entry("vgDestroyFont", font);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<Font>(*ctx, font)) return;
  ctx->handles.erase(font);
} catch (...) {
  return entry_failed<void>();
}

void vgSetGlyphToPath(VGFont font, VGuint glyphIndex, VGPath path, VGboolean isHinted, const VGfloat glyphOrigin[2],
                      const VGfloat escapement[2]) noexcept try {
  log_entry("vgSetGlyphToPath", font, glyphIndex, path, isHinted, Array{glyphOrigin, 2}, Array{escapement, 2});
  Context* ctx = current_context();
  if (!ctx) return;
  Font* f = ctx->handles.find_as<Font>(font);
  Path* p = path == VG_INVALID_HANDLE ? nullptr : ctx->handles.find_as<Path>(path);
  // A null p alone is no error: VG_INVALID_HANDLE asks for an empty glyph, while any other handle
  // must name a live path.
  if (!f || (path != VG_INVALID_HANDLE && !p)) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (!aligned_pointer<VGfloat>(glyphOrigin) || !aligned_pointer<VGfloat>(escapement)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  try {
    // Adds the entry when the index is new, which can run out of memory; the local catch reports
    // that as an OpenVG error.
    Glyph& g = f->glyphs[glyphIndex];
    // Replaces the whole glyph, so an image set earlier under this index is dropped.
    g = Glyph{Ref<Path>(p), Ref<Image>(), {glyphOrigin[0], glyphOrigin[1]}, {escapement[0], escapement[1]}};
  } catch (const std::bad_alloc&) {
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  }
} catch (...) {
  return entry_failed<void>();
}

void vgSetGlyphToImage(VGFont font, VGuint glyphIndex, VGImage image, const VGfloat glyphOrigin[2],
                       const VGfloat escapement[2]) noexcept try {
  log_entry("vgSetGlyphToImage", font, glyphIndex, image, Array{glyphOrigin, 2}, Array{escapement, 2});
  Context* ctx = current_context();
  if (!ctx) return;
  Font* f = ctx->handles.find_as<Font>(font);
  Image* i = image == VG_INVALID_HANDLE ? nullptr : ctx->handles.find_as<Image>(image);
  if (!f || (image != VG_INVALID_HANDLE && !i)) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (!aligned_pointer<VGfloat>(glyphOrigin) || !aligned_pointer<VGfloat>(escapement)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  try {
    Glyph& g = f->glyphs[glyphIndex];
    // The reverse of vgSetGlyphToPath: the empty path reference drops any earlier path, which
    // keeps a glyph from holding both.
    g = Glyph{Ref<Path>(), Ref<Image>(i), {glyphOrigin[0], glyphOrigin[1]}, {escapement[0], escapement[1]}};
  } catch (const std::bad_alloc&) {
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  }
} catch (...) {
  return entry_failed<void>();
}

void vgClearGlyph(VGFont font, VGuint glyphIndex) noexcept try {
  log_entry("vgClearGlyph", font, glyphIndex);
  Context* ctx = current_context();
  if (!ctx) return;
  Font* f = find_or_error<Font>(*ctx, font);
  if (!f) return;
  // The erase returns how many entries it removed, so zero means the index was never set or is
  // already cleared.
  if (f->glyphs.erase(glyphIndex) == 0) set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
} catch (...) {
  return entry_failed<void>();
}

void vgDrawGlyph(VGFont font, VGuint glyphIndex, VGbitfield paintModes, VGboolean allowAutoHinting) noexcept try {
  log_entry("vgDrawGlyph", font, glyphIndex, paintModes, allowAutoHinting);
  Context* ctx = current_context();
  if (!ctx) return;
  Font* f = find_or_error<Font>(*ctx, font);
  if (!f) return;
  const auto glyph = f->glyphs.find(glyphIndex);
  if (glyph == f->glyphs.end() || !only_paint_mode_bits(paintModes)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  draw_glyph(*ctx, glyph->second, paintModes, 0, 0);
} catch (...) {
  return entry_failed<void>();
}

void vgDrawGlyphs(VGFont font, VGint glyphCount, const VGuint* glyphIndices, const VGfloat* adjustments_x,
                  const VGfloat* adjustments_y, VGbitfield paintModes, VGboolean allowAutoHinting) noexcept try {
  log_entry("vgDrawGlyphs", font, glyphCount, glyphIndices, adjustments_x, adjustments_y, paintModes, allowAutoHinting);
  Context* ctx = current_context();
  if (!ctx) return;
  Font* f = find_or_error<Font>(*ctx, font);
  if (!f) return;
  // Either adjustment array may be null by itself and then counts as zeros, but a count of zero is
  // an error.
  if (glyphCount <= 0 || !aligned_pointer<VGuint>(glyphIndices) ||
      (adjustments_x && !aligned_pointer<VGfloat>(adjustments_x)) ||
      (adjustments_y && !aligned_pointer<VGfloat>(adjustments_y)) || !only_paint_mode_bits(paintModes))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // Every glyph must exist before any is drawn.
  for (VGint i = 0; i < glyphCount; ++i)
    if (!f->glyphs.contains(glyphIndices[i])) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // Each glyph starts where the last one left the origin. From x = 0, two glyphs with escapement
  // 10 and adjustments 1 and -2 are drawn at 0 and 11, and leave the origin at 19.
  for (VGint i = 0; i < glyphCount; ++i)
    draw_glyph(*ctx, f->glyphs.at(glyphIndices[i]), paintModes, adjustments_x ? adjustments_x[i] : 0,
               adjustments_y ? adjustments_y[i] : 0);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"
