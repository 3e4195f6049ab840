// Writes the seeds of the fuzz target on packs: the small packs of the test suite, each in the
// target's input form, into the directory named on the command line.

#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/fuzz_inputs.h"
#include "tests/pack_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  for (const zarpo::NamedPack& pack : zarpo::SmallPacks()) {
    const std::string input = zarpo::fuzz::PackInputOf(pack.Name, pack.Bytes);
    std::ofstream out(std::string(argv[1]) + "/" + pack.Name, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!out) {
      std::perror(pack.Name.c_str());
      return 1;
    }
  }
  return 0;
}
