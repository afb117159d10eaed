// Font objects: glyphs made of paths or images, with origin and escapement.
// A glyph holds a reference to its path or image, so destroying their
// handles leaves the glyph drawable.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <unordered_map>
#include <vector>

#include "openvg/handles.h"
#include "openvg/image.h"
#include "openvg/params.h"
#include "openvg/path.h"

namespace platform::vg {

struct Glyph {
  Ref<Path> path;    // null for an image glyph or one without outline
  Ref<Image> image;  // null for a path glyph or one without image
  std::array<VGfloat, 2> origin{0, 0};
  std::array<VGfloat, 2> escapement{0, 0};
};

struct Font : Object {
  static constexpr Kind kKind = Kind::Font;
  Font() : Object(kKind) {}
  std::unordered_map<VGuint, Glyph> glyphs;
};

ParamResult get_font_parameter(const Font& font, VGint type, std::vector<double>& out);

}  // namespace platform::vg
