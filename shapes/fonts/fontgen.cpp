// fontgen: writes the built-in outline tables of DejaVu Sans, DejaVu Serif and
// DejaVu Sans Mono as C++ source.
//
//   fontgen FONT_DIRECTORY OUTPUT_DIRECTORY
//
// reads DejaVuSans.ttf, DejaVuSerif.ttf and DejaVuSansMono.ttf (release 2.37)
// from FONT_DIRECTORY and writes DejaVuSans.cpp, DejaVuSerif.cpp,
// DejaVuSansMono.cpp and DejaVu.h into OUTPUT_DIRECTORY.
//
// Each face gives 224 glyphs, one per byte 32..255 read as Latin-1. Every
// font-unit value u becomes n = u * 85 * 64 / 2048 (1/64 pixel at 85 pixels per
// em, unhinted), rounded half away from zero, and is stored as 16 * n, which
// OpenVG reads as 16.16 fixed point under a path scale of 2^-16. Outlines are
// written as OpenVG absolute path commands: MOVE, LINE, QUAD and CLOSE.
//
// Exit status: 0 written, 1 error, 2 usage, 3 the font files are missing or are
// not release 2.37 (nothing written).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kFirstByte = 32;
constexpr int kGlyphCount = 224;        // bytes 32..255
// Release 2.37 hangs the inverted exclamation and question marks below the
// baseline; the tables stand them on it, 373 font units higher (added to every
// y before scaling).
constexpr int kBytesRaisedBy373[] = {161, 191};
constexpr long kRaise = 373;
constexpr const char* kRelease = "Version 2.37";
constexpr int kExitFontsUnavailable = 3;

// OpenVG path segment commands, absolute coordinates.
constexpr unsigned char kClose = 0;   // VG_CLOSE_PATH
constexpr unsigned char kMove = 2;    // VG_MOVE_TO_ABS
constexpr unsigned char kLine = 4;    // VG_LINE_TO_ABS
constexpr unsigned char kQuad = 10;   // VG_QUAD_TO_ABS

struct FaceFile {
  const char* prefix;  // table name prefix and output file stem
  const char* file;    // font file name
  const char* title;   // for the file comment
};

constexpr FaceFile kFaces[] = {
    {"DejaVuSans", "DejaVuSans.ttf", "DejaVu Sans"},
    {"DejaVuSerif", "DejaVuSerif.ttf", "DejaVu Serif"},
    {"DejaVuSansMono", "DejaVuSansMono.ttf", "DejaVu Sans Mono"},
};

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Font files that are absent or of another release: not an error of ours.
struct FontsUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Arithmetic ---------------------------------------------------------------

// u * 85 * 64 / 2048 = u * 85 / 32, rounded to nearest, halves away from zero.
long scale(long u) {
  const long numerator = u * 85;
  const long magnitude = (std::labs(numerator) + 16) / 32;
  return numerator < 0 ? -magnitude : magnitude;
}

long floor_div(long a, long b) {
  long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A scaled component offset moved to a whole pixel, halves upward.
long snap_offset(long n) { return floor_div(n + 32, 64) * 64; }

// ---- Outlines -------------------------------------------------------------------

// One outline point in scaled units (1/64 pixel).
struct Point {
  long x = 0;
  long y = 0;
  bool on_curve = true;
};

using Contour = std::vector<Point>;

struct Glyph {
  std::vector<unsigned char> commands;
  std::vector<long> coordinates;  // stored values, x and y alternating
  long advance = 0;               // stored value
};

void check(FT_Error error, const std::string& what) {
  if (error != 0) throw Error(what + " failed (FreeType error " + std::to_string(error) + ")");
}

// The contours of a simple glyph, scaled, raised by `raise_units` font units
// and then moved by (dx, dy) scaled units.
std::vector<Contour> simple_contours(const FT_Outline& outline, long raise_units, long dx, long dy) {
  std::vector<Contour> contours;
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    Contour contour;
    for (int i = first; i <= last; ++i) {
      const char tag = FT_CURVE_TAG(outline.tags[i]);
      if (tag == FT_CURVE_TAG_CUBIC) throw Error("cubic point in a TrueType outline");
      contour.push_back({scale(outline.points[i].x) + dx,
                         scale(outline.points[i].y + raise_units) + dy,
                         tag == FT_CURVE_TAG_ON});
    }
    contours.push_back(std::move(contour));
    first = last + 1;
  }
  return contours;
}

void load_unscaled(FT_Face face, FT_UInt index) {
  check(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE),
        "loading glyph " + std::to_string(index));
}

struct Component {
  FT_Int index;
  FT_Int dx;  // font units
  FT_Int dy;
};

std::vector<Component> components_of_loaded(FT_GlyphSlot slot, FT_UInt parent) {
  std::vector<Component> components;
  for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
    Component component{};
    FT_UInt flags = 0;
    FT_Matrix transform{};
    check(FT_Get_SubGlyph_Info(slot, i, &component.index, &flags, &component.dx, &component.dy,
                               &transform),
          "reading a component of glyph " + std::to_string(parent));
    const FT_UInt transforms =
        FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2;
    if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES) || (flags & transforms))
      throw Error("glyph " + std::to_string(parent) +
                  " has a component placed by points or transformed");
    components.push_back(component);
  }
  return components;
}

// All contours of a glyph in the font's order, components in the order the
// composite lists them.
std::vector<Contour> glyph_contours(FT_Face face, FT_UInt index, long raise_units) {
  load_unscaled(face, index);
  if (face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE)
    return simple_contours(face->glyph->outline, raise_units, 0, 0);

  std::vector<Contour> contours;
  for (const Component& component : components_of_loaded(face->glyph, index)) {
    load_unscaled(face, static_cast<FT_UInt>(component.index));
    if (face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE)
      throw Error("glyph " + std::to_string(index) + " has a composite component");
    auto part = simple_contours(face->glyph->outline, raise_units,
                                snap_offset(scale(component.dx)), snap_offset(scale(component.dy)));
    for (auto& contour : part) contours.push_back(std::move(contour));
  }
  return contours;
}

// Appends one contour as MOVE, LINE/QUAD..., the closing segment, CLOSE.
void walk_contour(const Contour& contour, Glyph& glyph) {
  auto emit = [&glyph](long x, long y) {
    glyph.coordinates.push_back(x);
    glyph.coordinates.push_back(y);
  };
  auto emit_point = [&emit](const Point& p) { emit(16 * p.x, 16 * p.y); };

  if (contour.empty()) return;
  if (!contour.front().on_curve) throw Error("contour begins with an off-curve point");

  glyph.commands.push_back(kMove);
  emit_point(contour.front());
  Point control;  // the pending off-curve point, when has_control
  bool has_control = false;
  for (std::size_t i = 1; i < contour.size(); ++i) {
    const Point& p = contour[i];
    if (p.on_curve) {
      glyph.commands.push_back(has_control ? kQuad : kLine);
      if (has_control) emit_point(control);
      emit_point(p);
      has_control = false;
    } else if (has_control) {
      // Two off-curve points in a row: the curve passes through their midpoint.
      glyph.commands.push_back(kQuad);
      emit_point(control);
      emit(8 * (control.x + p.x), 8 * (control.y + p.y));
      control = p;
    } else {
      control = p;
      has_control = true;
    }
  }
  // The closing segment is written even when it has zero length.
  glyph.commands.push_back(has_control ? kQuad : kLine);
  if (has_control) emit_point(control);
  emit_point(contour.front());
  glyph.commands.push_back(kClose);
}

bool raised_by_373(int byte) {
  for (int b : kBytesRaisedBy373)
    if (b == byte) return true;
  return false;
}

Glyph make_glyph(FT_Face face, int byte) {
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(byte));  // 0 when unmapped
  Glyph glyph;
  FT_Fixed advance = 0;
  check(FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance),
        "reading the advance of glyph " + std::to_string(index));
  glyph.advance = 16 * scale(advance);
  for (const Contour& contour : glyph_contours(face, index, raised_by_373(byte) ? kRaise : 0))
    walk_contour(contour, glyph);
  return glyph;
}

// ---- Fonts ---------------------------------------------------------------------

std::string name_text(const FT_SfntName& name) {
  std::string text;
  const bool utf16 = name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE;
  for (FT_UInt i = utf16 ? 1 : 0; i < name.string_len; i += utf16 ? 2 : 1)
    text.push_back(static_cast<char>(name.string[i]));
  return text;
}

bool is_release(FT_Face face) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name{};
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_VERSION_STRING) continue;
    const std::string text = name_text(name);
    const std::string release = kRelease;
    // "Version 2.37" but not "Version 2.370".
    if (text.compare(0, release.size(), release) == 0 &&
        (text.size() == release.size() || !std::isdigit(static_cast<unsigned char>(text[release.size()]))))
      return true;
  }
  return false;
}

class Font {
 public:
  Font(FT_Library library, const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) throw FontsUnavailable(path.string() + " is not installed");
    check(FT_New_Face(library, path.c_str(), 0, &face_), "opening " + path.string());
    if (!is_release(face_)) throw FontsUnavailable(path.string() + " is not DejaVu " + kRelease);
    if (face_->units_per_EM != 2048) throw Error(path.string() + " does not have 2048 units per em");
    select_windows_unicode_map(path);
  }
  ~Font() { FT_Done_Face(face_); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  FT_Face face() const { return face_; }

 private:
  // The character map of platform 3 (Windows), encoding 1 (Unicode BMP).
  void select_windows_unicode_map(const std::filesystem::path& path) {
    for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
      FT_CharMap map = face_->charmaps[i];
      if (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_UNICODE_CS) {
        check(FT_Set_Charmap(face_, map), "selecting the character map of " + path.string());
        return;
      }
    }
    throw Error(path.string() + " has no platform 3 encoding 1 character map");
  }

  FT_Face face_ = nullptr;
};

class Library {
 public:
  Library() { check(FT_Init_FreeType(&library_), "starting FreeType"); }
  ~Library() { FT_Done_FreeType(library_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// ---- Tables ----------------------------------------------------------------------

struct FaceTables {
  std::vector<Glyph> glyphs;
  std::size_t point_pairs = 0;
  std::size_t commands = 0;
};

FaceTables make_tables(FT_Face face) {
  FaceTables tables;
  for (int byte = kFirstByte; byte < kFirstByte + kGlyphCount; ++byte) {
    tables.glyphs.push_back(make_glyph(face, byte));
    tables.point_pairs += tables.glyphs.back().coordinates.size() / 2;
    tables.commands += tables.glyphs.back().commands.size();
  }
  return tables;
}

// ---- Output ------------------------------------------------------------------

std::string glyph_label(int glyph) {
  const int code = glyph + kFirstByte;
  char text[40];
  if (code >= 127 && code <= 159)
    std::snprintf(text, sizeof text, "glyph %d, byte %d: missing glyph", glyph, code);
  else if (code < 127)
    std::snprintf(text, sizeof text, "glyph %d, U+%04X '%c'", glyph, code, code);
  else
    std::snprintf(text, sizeof text, "glyph %d, U+%04X", glyph, code);
  return text;
}

template <typename T>
void write_values(std::ostream& out, const std::vector<T>& values, std::size_t per_line) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % per_line == 0 ? "    " : " ") << static_cast<long>(values[i]) << ',';
    if (i % per_line == per_line - 1 || i + 1 == values.size()) out << '\n';
  }
}

// A table of one value per glyph (or per byte), 8 a line, each line marked
// with the range it holds.
void write_indexed(std::ostream& out, const char* comment, const char* type, const std::string& name,
                   const std::vector<long>& values, const char* unit) {
  out << "\n// " << comment << "\nconst " << type << ' ' << name << '[' << values.size() << "] = {\n";
  constexpr std::size_t kPerLine = 8;
  for (std::size_t first = 0; first < values.size(); first += kPerLine) {
    std::ostringstream line;
    line << "   ";
    for (std::size_t i = first; i < first + kPerLine && i < values.size(); ++i) line << ' ' << values[i] << ',';
    const std::size_t last = std::min(values.size(), first + kPerLine) - 1;
    std::string text = line.str();
    text.resize(std::max<std::size_t>(text.size(), 60), ' ');
    out << text << " // " << unit << ' ' << first << ".." << last << '\n';
  }
  out << "};\n";
}

std::string source_file(const FaceFile& file, const FaceTables& tables) {
  const std::string prefix = file.prefix;
  std::ostringstream out;
  out << "// " << file.title << " outline tables: glyphs 0..223 for the bytes 32..255 read as Latin-1.\n"
      << "// Generated by fontgen from " << file.file << " (DejaVu fonts 2.37); do not edit.\n"
      << "// Values are 16.16 fixed point in user units per point of size.\n"
      << "#include \"DejaVu.h\"\n";

  out << "\n// Outline points of each glyph, x and y alternating.\nconst int " << prefix << "_glyphPoints[" << 2 * tables.point_pairs
      << "] = {\n";
  for (std::size_t g = 0; g < tables.glyphs.size(); ++g) {
    if (tables.glyphs[g].coordinates.empty()) continue;
    out << "    // " << glyph_label(static_cast<int>(g)) << '\n';
    write_values(out, tables.glyphs[g].coordinates, 10);
  }
  out << "};\n";

  out << "\n// Path commands of each glyph: 0 close, 2 move to, 4 line to, 10 quadratic to\n"
      << "// (absolute coordinates).\n"
      << "const unsigned char " << prefix << "_glyphInstructions[" << tables.commands << "] = {\n";
  for (std::size_t g = 0; g < tables.glyphs.size(); ++g) {
    if (tables.glyphs[g].commands.empty()) continue;
    out << "    // " << glyph_label(static_cast<int>(g)) << '\n';
    write_values(out, tables.glyphs[g].commands, 12);
  }
  out << "};\n";

  std::vector<long> point_indices, instruction_indices, instruction_counts, advances;
  long points = 0, commands = 0;
  for (const Glyph& glyph : tables.glyphs) {
    point_indices.push_back(points);
    instruction_indices.push_back(commands);
    instruction_counts.push_back(static_cast<long>(glyph.commands.size()));
    advances.push_back(glyph.advance);
    points += static_cast<long>(glyph.coordinates.size() / 2);
    commands += static_cast<long>(glyph.commands.size());
  }
  write_indexed(out, "First pair of each glyph in glyphPoints.", "int", prefix + "_glyphPointIndices",
                point_indices, "glyphs");
  write_indexed(out, "First command of each glyph in glyphInstructions.", "int",
                prefix + "_glyphInstructionIndices", instruction_indices, "glyphs");
  write_indexed(out, "Number of commands of each glyph.", "int", prefix + "_glyphInstructionCounts",
                instruction_counts, "glyphs");
  write_indexed(out, "Horizontal advance of each glyph.", "int", prefix + "_glyphAdvances", advances, "glyphs");

  std::vector<long> character_map(256, -1);
  for (int byte = kFirstByte; byte < 256; ++byte) character_map[byte] = byte - kFirstByte;
  write_indexed(out, "Glyph of each byte, -1 for none.", "short", prefix + "_characterMap", character_map,
                "bytes");
  return out.str();
}

std::string header_file(const std::vector<FaceTables>& faces) {
  std::ostringstream out;
  out << "// The built-in outline tables of DejaVu Sans, DejaVu Serif and DejaVu Sans Mono.\n"
      << "// Generated by fontgen from the DejaVu fonts 2.37; do not edit.\n"
      << "//\n"
      << "// Per face, for the 224 glyphs of the bytes 32..255 (byte b is glyph b - 32):\n"
      << "//   glyphPoints              x, y pairs of all glyphs, glyph after glyph\n"
      << "//   glyphPointIndices        first pair of each glyph in glyphPoints\n"
      << "//   glyphInstructions        OpenVG path commands (0 close, 2 move, 4 line, 10 quad)\n"
      << "//   glyphInstructionIndices  first command of each glyph\n"
      << "//   glyphInstructionCounts   number of commands of each glyph, 0 for no outline\n"
      << "//   glyphAdvances            horizontal advance of each glyph\n"
      << "//   characterMap             glyph of each byte 0..255, -1 for none\n"
      << "// Coordinates and advances are 16.16 fixed point in user units per point of size.\n"
      << "#ifndef DEJAVU_H\n#define DEJAVU_H\n";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const std::string prefix = kFaces[f].prefix;
    out << "\n// " << kFaces[f].title << "\n"
        << "extern const int " << prefix << "_glyphPoints[" << 2 * faces[f].point_pairs << "];\n"
        << "extern const int " << prefix << "_glyphPointIndices[" << kGlyphCount << "];\n"
        << "extern const unsigned char " << prefix << "_glyphInstructions[" << faces[f].commands
        << "];\n"
        << "extern const int " << prefix << "_glyphInstructionIndices[" << kGlyphCount << "];\n"
        << "extern const int " << prefix << "_glyphInstructionCounts[" << kGlyphCount << "];\n"
        << "extern const int " << prefix << "_glyphAdvances[" << kGlyphCount << "];\n"
        << "extern const short " << prefix << "_characterMap[256];\n";
  }
  out << "\n#endif\n";
  return out.str();
}

// Writes only when the content changed, so that a regeneration with nothing
// new does not make the build recompile the tables.
void write_file(const std::filesystem::path& path, const std::string& content) {
  {
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
      std::ostringstream old;
      old << existing.rdbuf();
      if (old.str() == content) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) throw Error("cannot write " + path.string());
}

int run(const std::filesystem::path& fonts, const std::filesystem::path& output) {
  Library library;
  std::vector<FaceTables> faces;
  for (const FaceFile& file : kFaces) {
    Font font(library.get(), fonts / file.file);
    faces.push_back(make_tables(font.face()));
  }
  std::filesystem::create_directories(output);
  for (std::size_t f = 0; f < faces.size(); ++f)
    write_file(output / (std::string(kFaces[f].prefix) + ".cpp"), source_file(kFaces[f], faces[f]));
  write_file(output / "DejaVu.h", header_file(faces));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FONT_DIRECTORY OUTPUT_DIRECTORY\n");
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const FontsUnavailable& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return kExitFontsUnavailable;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
}
