// What reading a JPEG costs: each file read through ILIB95HT.DLL's entry as the programs call
// it (the file read, the check and the decoder, the 24-bit DIB and the bitmap for the
// screen), beside the reader's decode alone (check and decoder, from memory) and the plain
// decoder alone; median milliseconds of several runs, and the ratios. Prints its figures;
// not a test. Usage: ilib_bench FILE.jpg...
// Files of a useful size, for example:
//   convert -size 3000x2000 plasma:fractal -quality 90 baseline.jpg
//   convert -size 3000x2000 plasma:fractal -quality 90 -interlace JPEG progressive.jpg
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "bench/BenchClock.h"
#include "imagelib/Decode.h"
#include "imagelib/ILib95ht.h"
#include "imagelib/bench/StbPlain.h"

namespace {

// Median milliseconds of each piece of work, run by turns so that a busy machine slows all.
std::vector<double> MedianMs(const std::vector<std::function<void()>>& work) {
  std::vector<std::vector<double>> runs(work.size());
  for (int i = 0; i < 15; ++i)
    for (size_t k = 0; k < work.size(); ++k) {
      double t0 = vx::BenchNow();
      work[k]();
      runs[k].push_back(vx::BenchNow() - t0);
    }
  std::vector<double> medians;
  for (auto& r : runs) medians.push_back(vx::BenchMedian(r));
  return medians;
}

int __stdcall GoOn() { return 1; }

// What a reading program does at each picture: it asks the DLL for a bitmap of the
// screen's depth and lets it go when done.
int ReadThroughDll(const char* file, BYTE depth) {
  char name[256] = {};
  std::strncpy(name, file, sizeof name - 1);
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  const int result = ilReadJpeg(name, depth, 0, &bitmap, &palette, GoOn, 0);
  if (bitmap) DeleteObject(bitmap);
  if (palette) DeleteObject(palette);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: ilib_bench FILE.jpg...\n");
    return 2;
  }
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  const BYTE depth = bits <= 4 ? 4 : bits < 16 ? 8 : 24;
  for (int a = 1; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    std::vector<uint8_t> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!PlainJpegDecode(d.data(), d.size(), w, h, rgb)) {
      std::printf("%s: the decoder refuses it\n", argv[a]);
      continue;
    }
    const int result = ReadThroughDll(argv[a], depth);
    const std::vector<double> ms = MedianMs({
        [&] { ReadThroughDll(argv[a], depth); },
        [&] {
          ilib::Image i;
          ilib::Decode(ilib::Kind::Jpeg, d.data(), d.size(), i);
        },
        [&] {
          std::vector<uint8_t> p;
          PlainJpegDecode(d.data(), d.size(), w, h, p);
        },
    });
    std::printf("%s: %dx%d, %zu bytes\n", argv[a], w, h, d.size());
    std::printf("  ILIB95HT.DLL, file to a %d-bit screen bitmap: %7.1f ms (result %d)  %.2fx the plain decoder\n", depth,
                ms[0], result, ms[2] > 0 ? ms[0] / ms[2] : 0.0);
    std::printf("  the reader's decode alone (check and decoder):  %7.1f ms  cost of the check %+.1f %%\n", ms[1],
                ms[2] > 0 ? (ms[1] / ms[2] - 1) * 100 : 0.0);
    std::printf("  the plain decoder alone:                        %7.1f ms\n", ms[2]);
  }
  return 0;
}
