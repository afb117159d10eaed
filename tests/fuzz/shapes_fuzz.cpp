// The drawing library's calls with extreme numbers and arbitrary texts: each
// input is a sequence of calls, one byte choosing the call and the bytes
// after it its arguments (numbers from a table of extremes or raw bits, texts
// as the bytes up to the next zero). The frame is begun with Start and its
// error state read back instead of End, whose check would end the process on
// the errors that hostile arguments are allowed to raise.
#include <VG/openvg.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "shapes.h"

namespace {

class Input : public fuzz::Input {
 public:
  using fuzz::Input::Input;
  float number() {
    static constexpr float kExtremes[] = {0.0f, 1.0f, -1.0f, 0.5f, 10.0f, 100.0f, 360.0f, -100.0f, 1e-6f, 1e6f,
                                          1e30f, -1e30f, 3.4e38f, -3.4e38f, 1e-38f, INFINITY, -INFINITY, NAN};
    return number_from(kExtremes);
  }
  int integer() {
    static constexpr int kExtremes[] = {0, 1, -1, 2, 5, 12, 48, 255, 256, 1000, 100000,
                                        std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    return kExtremes[byte() % std::size(kExtremes)];
  }
  std::string text() {
    std::string s;
    while (!done() && s.size() < 200) {
      const std::uint8_t b = byte();
      if (b == 0) break;
      s += static_cast<char>(b);
    }
    return s;
  }
};

std::vector<VGfloat> numbers(Input& in, std::size_t count) {
  std::vector<VGfloat> values(count);
  for (VGfloat& v : values) v = in.number();
  return values;
}

void one_call(Input& in) {
  switch (in.byte() % 22) {
    case 0: Fill(in.integer(), in.integer(), in.integer(), in.number()); break;
    case 1: Stroke(in.integer(), in.integer(), in.integer(), in.number()); break;
    case 2: StrokeWidth(in.number()); break;
    case 3: Rect(in.number(), in.number(), in.number(), in.number()); break;
    case 4: Roundrect(in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 5: Ellipse(in.number(), in.number(), in.number(), in.number()); break;
    case 6: Circle(in.number(), in.number(), in.number()); break;
    case 7: Arc(in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 8: Line(in.number(), in.number(), in.number(), in.number()); break;
    case 9: {
      const int n = in.byte() % 12;
      std::vector<VGfloat> x = numbers(in, n), y = numbers(in, n);
      if (in.byte() & 1) Polygon(x.data(), y.data(), n);
      else Polyline(x.data(), y.data(), n);
      break;
    }
    case 10: Cbezier(in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), in.number(),
                     in.number()); break;
    case 11: Qbezier(in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 12: Translate(in.number(), in.number()); break;
    case 13: Rotate(in.number()); break;
    case 14: Shear(in.number(), in.number()); break;
    case 15: Scale(in.number(), in.number()); break;
    case 16: {
      const int n = in.byte() % 6;
      std::vector<VGfloat> stops = numbers(in, 5 * static_cast<std::size_t>(n));
      if (in.byte() & 1) FillLinearGradient(in.number(), in.number(), in.number(), in.number(), stops.data(), n);
      else FillRadialGradient(in.number(), in.number(), in.number(), in.number(), in.number(), stops.data(), n);
      break;
    }
    case 17: {
      const VGfloat x = in.number(), y = in.number();
      const int size = in.integer();
      const std::string s = in.text();
      switch (in.byte() % 3) {
        case 0: Text(x, y, s.c_str(), SansTypeface, size); break;
        case 1: TextMid(x, y, s.c_str(), SansTypeface, size); break;
        default: TextEnd(x, y, s.c_str(), SansTypeface, size); break;
      }
      break;
    }
    case 18: {
      const std::string s = in.text();
      (void)TextWidth(s.c_str(), SansTypeface, in.integer());
      break;
    }
    case 19: ClipRect(in.integer(), in.integer(), in.integer(), in.integer()); break;
    case 20: ClipEnd(); break;
    default: Background(in.integer(), in.integer(), in.integer()); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VC_DISPLAY", "headless", 0);
  setenv("VC_REFRESH_HZ", "0", 0);
  int width = 0, height = 0;
  init(&width, &height);
  return 0;
}

// Calls stop being made once an input has drawn for this long. Every call is
// bounded, but on the 720 x 576 canvas one can be a stroke far wider than the
// surface around an arc of 64 turns, a few milliseconds of work natively and
// half a second under the fuzzing instrumentation; many of them in one input
// would pass the hang timeout without anything hanging. A call that never
// ends still does.
constexpr std::chrono::seconds kDrawingBudget{2};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Start(720, 576);
  const auto stop = std::chrono::steady_clock::now() + kDrawingBudget;
  for (int calls = 0; !in.done() && calls < 256 && std::chrono::steady_clock::now() < stop; ++calls) one_call(in);
  ClipEnd();
  vgGetError();
  return 0;
}
