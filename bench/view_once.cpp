// Views one file on the headless back end (music played on its virtual clock, its tones not
// logged) and prints the process's peak resident memory and the rows that scrolled off the screen:
// "peak_kb N rows_scrolled R". Run in a fresh process per file by the memory benchmark.

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/viewer.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  zarpo::HeadlessBackend backend;
  backend.SetLogTones(false);
  zarpo::Platform platform(backend, backend);
  zarpo::Viewer viewer(platform);
  viewer.ViewAnsiFile("", argv[1], "", 0, 3, 0, false, true, true, false);
  std::printf("peak_kb %ld rows_scrolled %llu\n", PeakResidentKb(),
              static_cast<unsigned long long>(platform.History().Taken()));
  return 0;
}
