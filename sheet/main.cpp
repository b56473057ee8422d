// The worksheet tool aufgabenblatt. See `aufgabenblatt --help`.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string_view>
#include <vector>

#include "engine/side_by_side.h"
#include "sheet/background_output.h"
#include "sheet/worksheet.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define isatty _isatty
#else
#include <fcntl.h>
#include <unistd.h>
#endif

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The sheet goes out in large blocks (sheet/formats/sheet_output.h, sheet/background_output.h);
  // the C streams are not used for it, so std::cout need not keep in step with them.
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  // The sheets are UTF-8: a console shows their umlauts and signs once told so. Files and
  // pipes get the same bytes either way.
  if (isatty(1)) SetConsoleOutputCP(CP_UTF8);
#endif
  const auto start = std::chrono::steady_clock::now();
  bool shown = false;
  aufgaben::WorksheetEnvironment environment;
  environment.threads = aufgaben::side_by_side_threads();
  environment.random_seed = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  };
  // Progress only for a person watching a terminal, and only once it is worth seeing.
  if (isatty(2)) {
    environment.progress = [&](double done) {
      if (done >= 1.0) {
        if (shown) std::fputs("\r                                          \r", stderr);
        return;
      }
      if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
      shown = true;
      std::fprintf(stderr, "\raufgabenblatt: %3d %% geschrieben", static_cast<int>(done * 100));
    };
  }
  // The sheet is written to standard output from a thread of its own, beside the formatting.
  int status = 0;
#ifdef F_SETPIPE_SZ
  // Into a pipe, the sheet goes faster through a larger buffer than the 64 KB Linux gives it:
  // the reader and this program then wake each other a sixteenth as often. 1 MB is what any
  // process may ask for; where it is refused, or the output is no pipe, nothing changes.
  fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
  {
    aufgaben::BackgroundOutput background(*std::cout.rdbuf());
    std::ostream out(&background);
    status = aufgaben::run_worksheet(arguments, out, std::cerr, environment);
  }
  return status;
}
