// Handles: every entry point that takes a handle refuses a bad one (never
// issued, destroyed, or of another kind) with VG_BAD_HANDLE_ERROR and does
// nothing; objects live while the context still holds them.
#include <functional>
#include <string>

#include "vc_test/vg.h"
#include "vg_drawing.h"

namespace vg_test {
namespace {

// Any: the call takes objects of every kind, so only unknown handles are bad.
enum class Kind { Path, Paint, Image, Font, Mask, Any };

// Valid objects that the calls take besides the bad handle.
struct Objects {
  // Set by SetUp to a rectangle over the whole surface, so a call that drew it by mistake would
  // show in the pixel snapshot.
  VGPath path;
  VGPaint paint;
  VGImage image;
  // The destination of the filter calls whose source is the bad handle; where the destination is
  // the bad one, image is the source.
  VGImage other_image;
  VGFont font;
  VGMaskLayer mask;
};

// One row of the table. The call puts the bad handle into a single argument and fills any other
// object arguments from Objects, so a handle error can only be about that argument.
struct Case {
  const char* name;
  Kind kind;  // what the bad argument should have been
  // Takes the objects when called instead of capturing them, because cases() is a free function
  // and knows nothing of the fixture.
  std::function<void(const Objects&, VGHandle)> call;
};

// As a colour matrix, which takes 20 values, this is the identity with no bias. Calls that need
// fewer values read just the front of it: a line-to takes (1, 0), a colour (1, 0, 0, 0), and
// vgImageSubData the first 16 bytes as raw pixels.
const VGfloat kFloats[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
// A 3 x 3 kernel with its only weight in the middle. The separable convolution reads just the
// first three entries, once for each direction.
const VGshort kKernel[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
// The lookup calls index their tables by an 8-bit channel value, hence 256 entries here and in the
// 32-bit table.
const VGubyte kLut[256] = {};
const VGuint kLut32[256] = {};
// A single segment; an absolute line-to consumes two coordinates, which kFloats supplies.
const VGubyte kLine[1] = {VG_LINE_TO_ABS};

// Builds the table of calls. A function that takes several handles can have a row for each, as
// vgAppendPath has for dst and src. Where a call returns something, the lambda itself checks the
// failure value; the error code is left for the test to read afterwards, so a lambda must not
// fetch it.
std::vector<Case> cases() {
  VGfloat f[4];
  (void)f;
  return {
      {"vgDestroyPath", Kind::Path, [](const Objects&, VGHandle h) { vgDestroyPath(h); }},
      {"vgClearPath", Kind::Path, [](const Objects&, VGHandle h) { vgClearPath(h, VG_PATH_CAPABILITY_ALL); }},
      {"vgRemovePathCapabilities", Kind::Path, [](const Objects&, VGHandle h) { vgRemovePathCapabilities(h, 1); }},
      {"vgGetPathCapabilities", Kind::Path, [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetPathCapabilities(h), 0u); }},
      {"vgAppendPath dst", Kind::Path, [](const Objects& o, VGHandle h) { vgAppendPath(h, o.path); }},
      {"vgAppendPath src", Kind::Path, [](const Objects& o, VGHandle h) { vgAppendPath(o.path, h); }},
      {"vgAppendPathData", Kind::Path, [](const Objects&, VGHandle h) { vgAppendPathData(h, 1, kLine, kFloats); }},
      {"vgModifyPathCoords", Kind::Path, [](const Objects&, VGHandle h) { vgModifyPathCoords(h, 0, 1, kFloats); }},
      {"vgTransformPath dst", Kind::Path, [](const Objects& o, VGHandle h) { vgTransformPath(h, o.path); }},
      {"vgTransformPath src", Kind::Path, [](const Objects& o, VGHandle h) { vgTransformPath(o.path, h); }},
      {"vgInterpolatePath dst", Kind::Path,
       [](const Objects& o, VGHandle h) { EXPECT_EQ(vgInterpolatePath(h, o.path, o.path, 0.5f), VG_FALSE); }},
      {"vgInterpolatePath start", Kind::Path,
       [](const Objects& o, VGHandle h) { EXPECT_EQ(vgInterpolatePath(o.path, h, o.path, 0.5f), VG_FALSE); }},
      {"vgInterpolatePath end", Kind::Path,
       [](const Objects& o, VGHandle h) { EXPECT_EQ(vgInterpolatePath(o.path, o.path, h, 0.5f), VG_FALSE); }},
      {"vgPathLength", Kind::Path, [](const Objects&, VGHandle h) { EXPECT_EQ(vgPathLength(h, 0, 1), -1.0f); }},
      {"vgPointAlongPath", Kind::Path,
       [](const Objects&, VGHandle h) {
         // The outputs start at 7, so that a refused call which still wrote to them, even just
         // zeros, would be noticed.
         VGfloat x = 7, y = 7, tx = 7, ty = 7;
         vgPointAlongPath(h, 0, 1, 1, &x, &y, &tx, &ty);
         EXPECT_EQ(x, 7);
       }},
      {"vgPathBounds", Kind::Path,
       [](const Objects&, VGHandle h) {
         VGfloat v[4] = {7, 7, 7, 7};
         vgPathBounds(h, &v[0], &v[1], &v[2], &v[3]);
         EXPECT_EQ(v[0], 7);
       }},
      {"vgPathTransformedBounds", Kind::Path,
       [](const Objects&, VGHandle h) {
         // Primed with 7 for the same reason as in vgPathBounds: a refused call may not write its
         // results.
         VGfloat v[4] = {7, 7, 7, 7};
         vgPathTransformedBounds(h, &v[0], &v[1], &v[2], &v[3]);
         EXPECT_EQ(v[0], 7);
       }},
      {"vgDrawPath", Kind::Path, [](const Objects&, VGHandle h) { vgDrawPath(h, VG_FILL_PATH); }},
      {"vgRenderToMask", Kind::Path, [](const Objects&, VGHandle h) { vgRenderToMask(h, VG_FILL_PATH, VG_SET_MASK); }},

      {"vgDestroyPaint", Kind::Paint, [](const Objects&, VGHandle h) { vgDestroyPaint(h); }},
      {"vgSetPaint", Kind::Paint, [](const Objects&, VGHandle h) { vgSetPaint(h, VG_FILL_PATH); }},
      {"vgSetColor", Kind::Paint, [](const Objects&, VGHandle h) { vgSetColor(h, 0xFF0000FF); }},
      {"vgGetColor", Kind::Paint, [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetColor(h), 0u); }},
      {"vgPaintPattern paint", Kind::Paint, [](const Objects& o, VGHandle h) { vgPaintPattern(h, o.image); }},
      {"vgPaintPattern image", Kind::Image, [](const Objects& o, VGHandle h) { vgPaintPattern(o.paint, h); }},

      {"vgSetParameterf", Kind::Any, [](const Objects&, VGHandle h) { vgSetParameterf(h, VG_PAINT_TYPE, 6913); }},
      {"vgSetParameteri", Kind::Any, [](const Objects&, VGHandle h) { vgSetParameteri(h, VG_PAINT_TYPE, 6913); }},
      {"vgSetParameterfv", Kind::Any, [](const Objects&, VGHandle h) { vgSetParameterfv(h, VG_PAINT_COLOR, 4, kFloats); }},
      {"vgSetParameteriv", Kind::Any,
       [](const Objects&, VGHandle h) {
         // A valid type in a vector of the right length, which leaves the handle as the only thing
         // to object to.
         const VGint v[1] = {VG_PAINT_TYPE_LINEAR_GRADIENT};
         vgSetParameteriv(h, VG_PAINT_TYPE, 1, v);
       }},
      {"vgGetParameterf", Kind::Any, [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetParameterf(h, VG_PAINT_TYPE), 0); }},
      {"vgGetParameteri", Kind::Any, [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetParameteri(h, VG_PAINT_TYPE), 0); }},
      {"vgGetParameterVectorSize", Kind::Any,
       [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetParameterVectorSize(h, VG_PAINT_COLOR), 0); }},
      {"vgGetParameterfv", Kind::Any,
       [](const Objects&, VGHandle h) {
         // Four entries, the size of a paint colour, so the count passed is valid and only the
         // handle is wrong.
         VGfloat v[4] = {7, 7, 7, 7};
         vgGetParameterfv(h, VG_PAINT_COLOR, 4, v);
         EXPECT_EQ(v[0], 7);
       }},
      {"vgGetParameteriv", Kind::Any,
       [](const Objects&, VGHandle h) {
         VGint v[4] = {7, 7, 7, 7};
         vgGetParameteriv(h, VG_PAINT_COLOR, 4, v);
         EXPECT_EQ(v[0], 7);
       }},

      {"vgDestroyImage", Kind::Image, [](const Objects&, VGHandle h) { vgDestroyImage(h); }},
      {"vgClearImage", Kind::Image, [](const Objects&, VGHandle h) { vgClearImage(h, 0, 0, 4, 4); }},
      {"vgImageSubData", Kind::Image,
       [](const Objects&, VGHandle h) { vgImageSubData(h, kFloats, 16, VG_sRGBA_8888, 0, 0, 4, 1); }},
      {"vgGetImageSubData", Kind::Image,
       [](const Objects&, VGHandle h) {
         // One row of four 4-byte pixels, matching the stride of 16 passed below; the 7 must
         // survive the refused read.
         VGuint data[4] = {7, 7, 7, 7};
         vgGetImageSubData(h, data, 16, VG_sRGBA_8888, 0, 0, 4, 1);
         EXPECT_EQ(data[0], 7u);
       }},
      {"vgChildImage", Kind::Image, [](const Objects&, VGHandle h) { EXPECT_EQ(vgChildImage(h, 0, 0, 2, 2), VG_INVALID_HANDLE); }},
      {"vgGetParent", Kind::Image, [](const Objects&, VGHandle h) { EXPECT_EQ(vgGetParent(h), VG_INVALID_HANDLE); }},
      {"vgCopyImage dst", Kind::Image, [](const Objects& o, VGHandle h) { vgCopyImage(h, 0, 0, o.image, 0, 0, 2, 2, VG_FALSE); }},
      {"vgCopyImage src", Kind::Image, [](const Objects& o, VGHandle h) { vgCopyImage(o.image, 0, 0, h, 0, 0, 2, 2, VG_FALSE); }},
      {"vgDrawImage", Kind::Image, [](const Objects&, VGHandle h) { vgDrawImage(h); }},
      {"vgSetPixels", Kind::Image, [](const Objects&, VGHandle h) { vgSetPixels(0, 0, h, 0, 0, 4, 4); }},
      {"vgGetPixels", Kind::Image, [](const Objects&, VGHandle h) { vgGetPixels(h, 0, 0, 0, 0, 4, 4); }},
      {"vgColorMatrix dst", Kind::Image, [](const Objects& o, VGHandle h) { vgColorMatrix(h, o.image, kFloats); }},
      {"vgColorMatrix src", Kind::Image, [](const Objects& o, VGHandle h) { vgColorMatrix(o.other_image, h, kFloats); }},
      {"vgConvolve", Kind::Image,
       [](const Objects& o, VGHandle h) { vgConvolve(h, o.image, 3, 3, 1, 1, kKernel, 1, 0, VG_TILE_PAD); }},
      {"vgSeparableConvolve", Kind::Image,
       [](const Objects& o, VGHandle h) { vgSeparableConvolve(o.other_image, h, 3, 3, 1, 1, kKernel, kKernel, 1, 0, VG_TILE_PAD); }},
      {"vgGaussianBlur", Kind::Image, [](const Objects& o, VGHandle h) { vgGaussianBlur(h, o.image, 1, 1, VG_TILE_PAD); }},
      {"vgLookup", Kind::Image,
       [](const Objects& o, VGHandle h) { vgLookup(o.other_image, h, kLut, kLut, kLut, kLut, VG_FALSE, VG_FALSE); }},
      {"vgLookupSingle", Kind::Image,
       [](const Objects& o, VGHandle h) { vgLookupSingle(h, o.image, kLut32, VG_RED, VG_FALSE, VG_FALSE); }},
      {"vgMask", Kind::Mask, [](const Objects&, VGHandle h) { vgMask(h, VG_SET_MASK, 0, 0, 4, 4); }},

      {"vgDestroyMaskLayer", Kind::Mask, [](const Objects&, VGHandle h) { vgDestroyMaskLayer(h); }},
      {"vgFillMaskLayer", Kind::Mask, [](const Objects&, VGHandle h) { vgFillMaskLayer(h, 0, 0, 2, 2, 0.5f); }},
      {"vgCopyMask", Kind::Mask, [](const Objects&, VGHandle h) { vgCopyMask(h, 0, 0, 0, 0, 2, 2); }},

      {"vgDestroyFont", Kind::Font, [](const Objects&, VGHandle h) { vgDestroyFont(h); }},
      {"vgSetGlyphToPath font", Kind::Font,
       [](const Objects& o, VGHandle h) { vgSetGlyphToPath(h, 3, o.path, VG_FALSE, kFloats, kFloats); }},
      {"vgSetGlyphToPath path", Kind::Path,
       [](const Objects& o, VGHandle h) { vgSetGlyphToPath(o.font, 3, h, VG_FALSE, kFloats, kFloats); }},
      {"vgSetGlyphToImage font", Kind::Font,
       [](const Objects& o, VGHandle h) { vgSetGlyphToImage(h, 3, o.image, kFloats, kFloats); }},
      {"vgSetGlyphToImage image", Kind::Image,
       [](const Objects& o, VGHandle h) { vgSetGlyphToImage(o.font, 3, h, kFloats, kFloats); }},
      {"vgClearGlyph", Kind::Font, [](const Objects&, VGHandle h) { vgClearGlyph(h, 1); }},
      {"vgDrawGlyph", Kind::Font, [](const Objects&, VGHandle h) { vgDrawGlyph(h, 1, VG_FILL_PATH, VG_FALSE); }},
      {"vgDrawGlyphs", Kind::Font,
       [](const Objects&, VGHandle h) {
         // Index 1 is the glyph that SetUp defines in the fixture's font.
         const VGuint glyphs[1] = {1};
         vgDrawGlyphs(h, 1, glyphs, nullptr, nullptr, VG_FILL_PATH, VG_FALSE);
       }},
  };
}

// Holds one valid object of each kind, makes bad handles to order with stale() and mistyped(), and
// takes snapshots with state(), so that a test can compare what was there before and after a
// refused call.
class HandlesTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    // White under a black paint: anything drawn by mistake changes pixels and so shows up when two
    // states are compared.
    fill_surface({255, 255, 255, 255});
    set_colour(0, 0, 0, 1);
    objects_.path = rectangle(0, 0, kWidth, kHeight);
    objects_.paint = vgCreatePaint();
    objects_.image = vgCreateImage(VG_sRGBA_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
    objects_.other_image = vgCreateImage(VG_sRGBA_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
    objects_.font = vgCreateFont(0);
    objects_.mask = vgCreateMaskLayer(8, 8);
    // Gives the font one glyph, so that clearing glyph 1 by mistake would lower the glyph count in
    // state() from 1 to 0.
    vgSetGlyphToPath(objects_.font, 1, objects_.path, VG_FALSE, kFloats, kFloats);
    // The context keeps an error until it is read, so one left over from here would be blamed on
    // the first call of a test.
    ASSERT_NO_VG_ERROR();
  }

  // A destroyed handle of `kind`.
  VGHandle stale(Kind kind) {
    // Each case creates an object, destroys it and returns the bare number. That number stays bad
    // only as long as handles are not reissued, which HandlesAreNotReused checks for paints.
    switch (kind) {
      case Kind::Path: {
        VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
        vgDestroyPath(p);
        return p;
      }
      case Kind::Paint: {
        VGPaint p = vgCreatePaint();
        vgDestroyPaint(p);
        return p;
      }
      case Kind::Image: {
        VGImage i = vgCreateImage(VG_sRGBA_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
        vgDestroyImage(i);
        return i;
      }
      case Kind::Font: {
        VGFont f = vgCreateFont(0);
        vgDestroyFont(f);
        return f;
      }
      case Kind::Mask: {
        VGMaskLayer m = vgCreateMaskLayer(4, 4);
        vgDestroyMaskLayer(m);
        return m;
      }
      case Kind::Any:
        // Any destroyed object will do here; a paint suits the parameter calls, which name paint
        // parameters.
        return stale(Kind::Paint);
    }
    // Not reached for any enumerator, as each has its case above; it gives the function a return
    // value on every path.
    return VG_INVALID_HANDLE;
  }

  // A valid handle of another kind.
  VGHandle mistyped(Kind kind) const { return kind == Kind::Path ? objects_.paint : objects_.path; }

  // What a call must leave as it was.
  struct State {
    std::vector<std::uint8_t> pixels;
    // These reveal data appended to the fixture's path, capabilities taken from it, and glyphs
    // added to or cleared from its font.
    VGint segments, capabilities, glyphs;
    VGuint colour;
    // Counts of live objects, which catch a refused call that still created or destroyed
    // something.
    int paths, paints, images;
    // Defaulted, so a field added to State joins the comparison by itself; state() must then fill
    // it in too.
    bool operator==(const State&) const = default;
  };
  // Queries only the fixture's valid objects, so taking a snapshot should raise no error of its
  // own. The objects must still be alive, so a test that destroys them cannot use it.
  State state() {
    // The values follow the order in which State declares its fields. The capabilities need their
    // cast because a braced list allows no narrowing from unsigned to signed.
    State s{pixels(),
            vgGetParameteri(objects_.path, VG_PATH_NUM_SEGMENTS),
            static_cast<VGint>(vgGetPathCapabilities(objects_.path)),
            vgGetParameteri(objects_.font, VG_FONT_NUM_GLYPHS),
            vgGetColor(objects_.paint),
            vc_test::live_paths(),
            vc_test::live_paints(),
            vc_test::live_images()};
    return s;
  }

  // Value-initialised, so each handle is VG_INVALID_HANDLE until SetUp fills it in.
  Objects objects_{};
};

TEST_F(HandlesTest, EveryEntryPointRefusesABadHandleAndDoesNothing) {
  for (const Case& c : cases()) {
    // Built before the snapshot: stale() creates and destroys an object, and that must not fall
    // between the two states compared.
    const VGHandle bad[] = {0x7FFFFFF0u, stale(c.kind), mistyped(c.kind)};
    const char* what[] = {"never issued", "destroyed", "of another kind"};
    // For Kind::Any the third handle is left out. mistyped() would return the fixture's path, a
    // valid object for the parameter calls, so no handle error would be due.
    for (int i = 0; i < (c.kind == Kind::Any ? 2 : 3); ++i) {
      const State before = state();
      // Confirms that neither stale() nor state() left an error behind, as the context would
      // report that one in place of the call's own.
      ASSERT_NO_VG_ERROR();
      c.call(objects_, bad[i]);
      // Read before the second snapshot, so that the error is certain to come from the call and
      // not from the queries in state().
      EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR) << c.name << " with a handle " << what[i];
      EXPECT_TRUE(state() == before) << c.name << " with a handle " << what[i] << " changed something";
    }
  }
}

// The null handle is refused like any other bad one where an object is required. Each call has its
// own check, because the context holds only the first unread error and three calls in a row would
// show just one.
TEST_F(HandlesTest, InvalidHandleWhereNoneIsAllowed) {
  vgDrawPath(VG_INVALID_HANDLE, VG_FILL_PATH);
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
  vgDestroyPaint(VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
  vgSetPixels(0, 0, VG_INVALID_HANDLE, 0, 0, 1, 1);
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
}

// A single check at the end is enough: an error from any of these calls would stay pending until
// then.
TEST_F(HandlesTest, InvalidHandleWhereOneIsAllowed) {
  vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);      // back to the default paint
  vgPaintPattern(objects_.paint, VG_INVALID_HANDLE);  // no pattern
  vgSetGlyphToPath(objects_.font, 2, VG_INVALID_HANDLE, VG_FALSE, kFloats, kFloats);  // a glyph without outline
  // VG_CLEAR_MASK ignores the mask argument, so no object is needed; the table's vgMask row uses
  // VG_SET_MASK, which does read it.
  vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, 0, 0, 4, 4);
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, HandlesAreNotReused) {
  std::vector<VGHandle> seen;
  // Destroying each paint before creating the next gives the allocator every chance to hand the
  // same number out again.
  for (int i = 0; i < 50; ++i) {
    VGPaint p = vgCreatePaint();
    seen.push_back(p);
    vgDestroyPaint(p);
  }
  // Sorting puts equal handles side by side, so 5, 9, 5 becomes 5, 5, 9 and adjacent_find stops at
  // the pair; reaching the end means that all 50 differ.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, HandlesOfAnotherContextAreBad) {
  auto other = std::make_unique<vc_test::VgContext>();
  // The second context shares the canvas but not the objects, so the fixture's path is unknown to
  // it.
  other->make_current(&canvas());
  vgDrawPath(objects_.path, VG_FILL_PATH);
  // Errors belong to a context, so this one has to be read while the other context is still
  // current.
  EXPECT_VG_ERROR(VG_BAD_HANDLE_ERROR);
  // Switches back before the other context goes, since destroying the current one would leave none
  // current.
  context().make_current(&canvas());
  other.reset();
}

TEST_F(HandlesTest, LiveCountsFollowCreationAndDestruction) {
  // Baselines, because the fixture's own objects are already counted.
  const int paths = vc_test::live_paths(), paints = vc_test::live_paints(), images = vc_test::live_images();
  VGPath p = rectangle(0, 0, 1, 1);
  VGPaint q = vgCreatePaint();
  VGImage i = vgCreateImage(VG_sRGBA_8888, 2, 2, VG_IMAGE_QUALITY_BETTER);
  // A child image has a handle of its own and counts as a second image, hence the + 2 below.
  VGImage child = vgChildImage(i, 0, 0, 1, 1);
  EXPECT_EQ(vc_test::live_paths(), paths + 1);
  EXPECT_EQ(vc_test::live_paints(), paints + 1);
  EXPECT_EQ(vc_test::live_images(), images + 2);
  vgDestroyPath(p);
  vgDestroyPaint(q);
  vgDestroyImage(i);
  EXPECT_EQ(vc_test::live_images(), images + 1);  // the child keeps its handle
  vgDestroyImage(child);
  EXPECT_EQ(vc_test::live_paths(), paths);
  EXPECT_EQ(vc_test::live_paints(), paints);
  EXPECT_EQ(vc_test::live_images(), images);
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, ADestroyedPaintStaysInEffectWhileSet) {
  vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);  // lets the fixture's black paint go
  // Taken after the black paint was let go, so the differences below come only from the red and
  // blue paints. A retained paint is one whose handle is destroyed but which the context still
  // holds.
  const int retained = vc_test::retained_paints();
  set_colour(1, 0, 0, 1);  // creates, sets and destroys a red paint
  EXPECT_EQ(vc_test::retained_paints(), retained + 1);
  EXPECT_EQ(vgGetPaint(VG_FILL_PATH), VG_INVALID_HANDLE);  // its handle is gone
  // Drawing still finds the red paint, although no handle leads to it any more.
  draw(rectangle(0, 0, 4, 4));
  EXPECT_EQ(pixel(1, 1), (Pixel{255, 0, 0, 255}));
  set_colour(0, 0, 1, 1);  // replacing it lets the red one go
  // Blue came in and red went out, so the count is still one above the baseline; had red leaked,
  // it would be two above.
  EXPECT_EQ(vc_test::retained_paints(), retained + 1);
  vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);
  EXPECT_EQ(vc_test::retained_paints(), retained);
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, OnePaintSetForBothModesIsHeldOnce) {
  const int alive = vc_test::alive_paints();
  // Black goes and green comes, which leaves the total as it was. Counting the green paint once
  // for each mode would give one more.
  set_colour(0, 1, 0, 1, VG_FILL_PATH | VG_STROKE_PATH);
  // The fixture's black fill paint was replaced; only the green one is held.
  EXPECT_EQ(vc_test::alive_paints(), alive);
  vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);
  EXPECT_EQ(vc_test::alive_paints(), alive);  // still the stroke paint
  // The last hold on the green paint ends here. The baseline included the black paint, which now
  // has no successor, so the total is one lower.
  vgSetPaint(VG_INVALID_HANDLE, VG_STROKE_PATH);
  EXPECT_EQ(vc_test::alive_paints(), alive - 1);
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, AGlyphKeepsItsDestroyedPathDrawable) {
  VGPath square = rectangle(0, 0, 4, 4);
  // Serves as both origin and escapement, so the glyph is drawn unshifted; the first two values of
  // kFloats would move it by a unit.
  const VGfloat zero[2] = {0, 0};
  vgSetGlyphToPath(objects_.font, 7, square, VG_FALSE, zero, zero);
  vgDestroyPath(square);
  vgDrawGlyph(objects_.font, 7, VG_FILL_PATH, VG_FALSE);
  // Inside the 4 x 4 square, in the fixture's black; the next point lies outside it and keeps the
  // white background.
  EXPECT_EQ(pixel(1, 1), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(5, 5), (Pixel{255, 255, 255, 255}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, APatternImageOutlivesItsHandle) {
  VGImage tile = vgCreateImage(VG_sRGBA_8888, 2, 2, VG_IMAGE_QUALITY_NONANTIALIASED);
  const VGfloat green[4] = {0, 1, 0, 1};
  // vgClearImage fills with the clear colour current at the time of the call, so this has to come
  // first.
  vgSetfv(VG_CLEAR_COLOR, 4, green);
  vgClearImage(tile, 0, 0, 2, 2);
  VGPaint pattern = vgCreatePaint();
  vgSetParameteri(pattern, VG_PAINT_TYPE, VG_PAINT_TYPE_PATTERN);
  // Pixel (5, 5) lies outside the 2 x 2 tile, so it turns green only if the pattern repeats.
  vgSetParameteri(pattern, VG_PAINT_PATTERN_TILING_MODE, VG_TILE_REPEAT);
  vgPaintPattern(pattern, tile);
  // From here only the paint holds the image, and once the paint's handle is destroyed too, only
  // the context holds the paint. Drawing has to work through that chain with both handles gone.
  vgDestroyImage(tile);
  vgSetPaint(pattern, VG_FILL_PATH);
  vgDestroyPaint(pattern);
  draw(rectangle(0, 0, 8, 8));
  EXPECT_EQ(pixel(5, 5), (Pixel{0, 255, 0, 255}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(HandlesTest, DestroyingAContextReleasesEverything) {
  auto other = std::make_unique<vc_test::VgContext>();
  other->make_current(&canvas());
  const VGfloat colour[4] = {1, 0, 0, 1};
  // Nothing made in this loop is destroyed by hand, so only the end of the context can release it.
  // Each pass also replaces the fill paint set by the one before.
  for (int i = 0; i < 5; ++i) {
    vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
    VGPaint p = vgCreatePaint();
    vgSetParameterfv(p, VG_PAINT_COLOR, 4, colour);
    vgSetPaint(p, VG_FILL_PATH);
    vgCreateImage(VG_sRGBA_8888, 16, 16, VG_IMAGE_QUALITY_BETTER);
  }
  // Read while the five images still exist, to be compared with the figure after the context is
  // gone.
  const unsigned long long memory = vc_test::image_memory_in_use();
  other.reset();  // also makes no context current
  // Zero and not a baseline, although the fixture's context still has its path: the count is taken
  // with no context current.
  EXPECT_EQ(vc_test::live_paths(), 0);
  // Five images of 16 x 16 pixels at 4 bytes a pixel, so 5120 bytes must have been given back.
  EXPECT_EQ(vc_test::image_memory_in_use(), memory - 5 * 16 * 16 * 4);
  // Needed before the error check below, which has to read the fixture's context.
  context().make_current(&canvas());
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
