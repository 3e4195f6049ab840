#pragma once
// The record of the display in progress: the file, its block buffer, the interpreter's working state,
// the pen, and the stop state that the pacing, keyboard and pause code read and write.

#include <array>
#include <cstdint>
#include <string>

#include "engine/line_feed.h"
#include "platform/disk/block_file.h"

namespace zarpo {

constexpr int kBlockBytes = 256;
constexpr int kBlockReadPastBytes = 16;  // readable past the block, for reading sequences at once
constexpr uint8_t kEscape = 27;

struct DisplayState {
  BlockFile ShownFile;  // still open when the post-view menu starts
  std::string ShownDirectory;
  std::string ShownFileName;
  std::string StatusLine;
  uint8_t DisplayRows = 25;  // the bottom row, where all prompts go
  bool Paced = false;
  uint16_t StepDelay = 0;  // milliseconds before every step when paced
  uint8_t EscTranslate = 0;
  LineFeedRule LineFeed = LineFeedRule::Pc;  // chosen when the file was opened

  // BlockBuffer[1..BlockCount] are valid; index 0 and the index past the block read as 0. The bytes
  // after that may be read (16 at once) but mean nothing.
  std::array<uint8_t, kBlockBytes + 2 + kBlockReadPastBytes> BlockBuffer{};
  int BlockCount = 0;
  int Position = 0;
  // The two bytes of the file before BlockBuffer[1] (-1 where the file has none): BytesBefore[1] is
  // the byte just before it. They let a page mark at the start of a block see its CR LF.
  std::array<int, 2> BytesBefore{-1, -1};

  uint8_t LastKey = ' ';
  bool Aborted = false;
  bool PromptShown = false;
  bool EndMarkMet = false;  // a Ctrl-Z (26) ended the display
  uint16_t Result = 0;

  uint8_t PenForeground = 7, PenBackground = 0, PenBold = 0, PenBlink = 0;
  uint16_t SavedColumn = 1;  // up to the widest screen's last column
  uint8_t SavedRow = 1;

  int SequenceStart = 0;
  int SequenceKind = 0;
  std::string ParameterText;
  std::string MusicText;

  // Options of this display.
  bool Nonstop = false;
  uint8_t NonstopDelay = 3;
  bool PlayMusic = true;
};

}  // namespace zarpo
