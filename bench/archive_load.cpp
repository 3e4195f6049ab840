// A program that only loads libarchive (with "load"), or does nothing at all: the difference of their
// runs is what loading the library costs a run that meets a pack.
#include <string>

#include "platform/disk/archive_library.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "load") return zarpo::ArchiveLibrary().Load() ? 0 : 1;
  return 0;
}
