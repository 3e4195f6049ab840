// XBin decoding: a 160 x 1,000 picture, uncompressed and compressed, shown by ViewAnsiFile on the
// headless back end (unpaced, the final wait answered at once), beside the throughput benchmark's
// baseline on the same bytes: a loop that only stores each byte into a 2000-cell screen.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/viewer.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo::bench {

namespace {

// Both pictures and the compressor use this shape, and Compressed relies on the cell list holding
// exactly kRows full rows of kColumns.
constexpr int kColumns = 160, kRows = 1000;
constexpr size_t kBaselineCells = 2000;

// Two bytes, low byte first, as the XBin header stores its numbers: 160 becomes A0 00 and 1000
// becomes E8 03.
std::string Word(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// Cells as art has them: runs of one glyph and colour, shaded blocks, stretches of text.
std::vector<Cell> ArtCells() {
  std::vector<Cell> cells;
  cells.reserve(static_cast<size_t>(kColumns) * kRows);
  // The fixed seed makes each call return the same cells, so the uncompressed and the compressed
  // file hold the same picture.
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns;) {
      // A run is 1 to 12 cells long. The high bits are taken because the low bits of such a
      // generator repeat after short periods.
      const int run = 1 + static_cast<int>((next() >> 16) % 12);
      const uint8_t glyph = static_cast<uint8_t>(next() >> 24);
      const uint8_t attribute = static_cast<uint8_t>(next() >> 24);
      // The top four bits give 0 to 15, so about half the runs repeat one glyph; the others draw a
      // new glyph for each cell under one attribute.
      const bool same = (next() >> 28) < 8;
      // The column test cuts a run at the row's end, so each row gets exactly 160 cells.
      for (int n = 0; n < run && column < kColumns; ++n, ++column) {
        cells.push_back(Cell{same ? glyph : static_cast<uint8_t>(next() >> 24), attribute});
      }
    }
  }
  return cells;
}

// XBin's runs, row by row: a pair repeated where pairs repeat, else pairs as they are.
std::string Compressed(const std::vector<Cell>& cells) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    const Cell* line = &cells[static_cast<size_t>(row) * kColumns];
    for (int at = 0; at < kColumns;) {
      int repeat = 1;
      while (at + repeat < kColumns && repeat < 64 && line[at + repeat] == line[at]) ++repeat;
      if (repeat > 1) {
        // The top two bits set mark a repeated pair and the low six hold the count less one, hence
        // the limit of 64: five equal cells give C4, then the glyph and the attribute.
        out += static_cast<char>(0xC0 | (repeat - 1));
        out += static_cast<char>(line[at].Character);
        out += static_cast<char>(line[at].Attribute);
        at += repeat;
        continue;
      }
      int literal = 1;
      // Stops before a cell that equals its follower, so that those two begin a repeat of their
      // own. For A B C C the literal run is A B: at C the next cell matches, and literal stays at
      // 2. The first cell needs no test, as it is already known to differ from its neighbour or to
      // end the row.
      while (at + literal < kColumns && literal < 64 && !(at + literal + 1 < kColumns && line[at + literal] == line[at + literal + 1])) {
        ++literal;
      }
      // Top bits clear mark pairs written out one by one; the two cells A B give the byte 01 and
      // then four bytes.
      out += static_cast<char>(literal - 1);
      for (int n = 0; n < literal; ++n) {
        out += static_cast<char>(line[at + n].Character);
        out += static_cast<char>(line[at + n].Attribute);
      }
      at += literal;
    }
  }
  return out;
}

struct XBinFile {
  std::string Path;
  std::string Bytes;
};

XBinFile MakeFile(bool compressed) {
  const std::vector<Cell> cells = ArtCells();
  // The length is given with the literal, and the header comes to 11 bytes: the five-byte mark,
  // width, height, font height and flags, where 4 says the picture is compressed.
  std::string bytes = std::string("XBIN\x1a", 5) + Word(kColumns) + Word(kRows) + static_cast<char>(16) +
                      static_cast<char>(compressed ? 4 : 0);
  if (compressed) {
    bytes += Compressed(cells);
  } else {
    for (const Cell& cell : cells) {
      bytes += static_cast<char>(cell.Character);
      bytes += static_cast<char>(cell.Attribute);
    }
  }
  char name[] = "/tmp/zarpo-xbin-XXXXXX";
  // mkstemp creates the file and writes its unique name into the array; the stream then reopens it
  // by that name, so the descriptor is not needed.
  const int descriptor = mkstemp(name);
  if (descriptor >= 0) close(descriptor);
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return {std::string(name) + "", bytes};
}

// The back end, platform and viewer are built anew in each iteration, so their set-up is part of
// the measured time, as is opening and reading the file.
void Decode(benchmark::State& state, const XBinFile* file) {
  for (auto _ : state) {
    HeadlessBackend backend;
    backend.SetLogTones(false);
    Platform platform(backend, backend);
    Viewer viewer(platform);
    viewer.SetFormatChoice(FileFormat::XBin);
    viewer.ViewAnsiFile("", file->Path, "", /*BaudRate=*/0, /*NonstopDelay=*/3, /*EscTranslate=*/0,
                        /*Nonstop=*/false, /*PlayMusic=*/false, /*BlankScreen=*/true, /*PromptAfterView=*/false);
    benchmark::DoNotOptimize(platform.Screen().Cells().data());
  }
  // The rate counts bytes as stored in the file, so the compressed picture's figure is per
  // compressed byte and not per cell shown.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file->Bytes.size()));
}

// Header bytes are stored like the rest, and the cell index wraps to 0 after 2000, so the loop
// does no decoding at all.
void StoreEachByte(benchmark::State& state, const XBinFile* file) {
  std::array<Cell, kBaselineCells> screen{};
  for (auto _ : state) {
    size_t cell = 0;
    for (const char byte : file->Bytes) {
      screen[cell].Character = static_cast<uint8_t>(byte);
      if (++cell == kBaselineCells) cell = 0;
    }
    benchmark::DoNotOptimize(screen.data());
    // Makes the compiler treat the stored cells as read, so that it cannot drop the writes.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file->Bytes.size()));
}

}  // namespace

}  // namespace zarpo::bench

int main(int argc, char** argv) {
  using namespace zarpo::bench;
  benchmark::Initialize(&argc, argv);
  // The benchmarks keep pointers to these two, so they must live until the run is over; the files
  // are removed only after it.
  const XBinFile uncompressed = MakeFile(false), compressed = MakeFile(true);
  benchmark::RegisterBenchmark("xbin/uncompressed", Decode, &uncompressed);
  benchmark::RegisterBenchmark("baseline/uncompressed", StoreEachByte, &uncompressed);
  benchmark::RegisterBenchmark("xbin/compressed", Decode, &compressed);
  benchmark::RegisterBenchmark("baseline/compressed", StoreEachByte, &compressed);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(uncompressed.Path.c_str());
  std::remove(compressed.Path.c_str());
  return 0;
}
