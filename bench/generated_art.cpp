/*
 * Builds ANSI art one line at a time: AppendLine chooses the writer for the kind, and the writer
 * appends to the caller's string and ends with CR LF. The choices are drawn from one Dice that the
 * caller starts afresh and passes down, so adding a draw changes the art after it. GenerateArt
 * keeps its result whole in memory, while WriteMixedArtFile reuses one string of about 64 KB.
 */
#include "bench/generated_art.h"

#include <cstdint>
#include <fstream>

namespace zarpo::bench {

namespace {

// A small fixed-seed generator: the same art on every machine.
class Dice {
 public:
  uint32_t Next(uint32_t below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat in short cycles, so only the top 31 are used. below
    // must not be 0.
    return static_cast<uint32_t>(state_ >> 33) % below;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

constexpr std::string_view kWords[] = {"the", "quick", "art", "of", "blocks", "and", "shades",
                                       "on", "an", "old", "screen", "glows", "in", "sixteen",
                                       "colours", "tonight"};
constexpr std::string_view kShades = "\xb0\xb1\xb2\xdb\xdc\xdf\xfe";

void AppendPlainLine(std::string& out, Dice& dice) {
  size_t length = 0;
  // The longest words have 7 letters, so a line that stands at 69 reaches 77 at most and stays
  // under 80 columns.
  while (length < 70) {
    const std::string_view word = kWords[dice.Next(16)];
    out += word;
    out += ' ';
    length += word.size() + 1;
  }
  out += "\r\n";
}

void AppendColourLine(std::string& out, Dice& dice) {
  for (int column = 0; column < 79; ++column) {
    out += "\x1b[";
    if (dice.Next(4) == 0) out += "0;";
    if (dice.Next(2) == 0) out += "1;";
    out += std::to_string(30 + dice.Next(8));
    out += ';';
    out += std::to_string(40 + dice.Next(8));
    out += 'm';
    out += kShades[dice.Next(kShades.size())];
  }
  out += "\r\n";
}

void AppendCursorLine(std::string& out, Dice& dice) {
  for (int move = 0; move < 12; ++move) {
    switch (dice.Next(6)) {
      case 0:
        out += "\x1b[" + std::to_string(1 + dice.Next(25)) + ";" + std::to_string(1 + dice.Next(80)) + "H";
        break;
      case 1:
        out += "\x1b[" + std::to_string(1 + dice.Next(9)) + "C";
        break;
      case 2:
        out += "\x1b[" + std::to_string(1 + dice.Next(4)) + "A";
        break;
      case 3:
        out += "\x1b[" + std::to_string(1 + dice.Next(4)) + "B";
        break;
      case 4:
        out += "\x1b[s\x1b[" + std::to_string(1 + dice.Next(9)) + "D\x1b[u";
        break;
      default:
        out += "\x1b[K";
        break;
    }
    out += kShades[dice.Next(kShades.size())];
    out += kShades[dice.Next(kShades.size())];
  }
  out += "\r\n";
}

void AppendMusicLine(std::string& out, Dice& dice) {
  out += "a tune: \x1b[MFT" + std::to_string(120 + dice.Next(100)) + "L16O" +
         std::to_string(2 + dice.Next(4));
  for (int note = 0; note < 24; ++note) {
    out += "ABCDEFG"[dice.Next(7)];
    if (dice.Next(4) == 0) out += '#';
  }
  // The space must follow \x0e directly: a hex escape takes in every hex digit after it, and the
  // "a" is one.
  out += "\x0e and on\r\n";
}

void AppendLine(std::string& out, ArtKind kind, Dice& dice) {
  switch (kind) {
    case ArtKind::PlainText:
      AppendPlainLine(out, dice);
      break;
    case ArtKind::DenseColour:
      AppendColourLine(out, dice);
      break;
    case ArtKind::CursorMoves:
      AppendCursorLine(out, dice);
      break;
    case ArtKind::Music:
      AppendMusicLine(out, dice);
      break;
    case ArtKind::Mixed:
      // Draws 0 to 3, the four kinds declared before Mixed, so this recurses only once; Mixed has
      // to stay last in the enum.
      AppendLine(out, static_cast<ArtKind>(dice.Next(4)), dice);
      break;
  }
}

}  // namespace

std::string_view ArtKindName(ArtKind kind) {
  switch (kind) {
    case ArtKind::PlainText:
      return "plain_text";
    case ArtKind::DenseColour:
      return "dense_colour";
    case ArtKind::CursorMoves:
      return "cursor_moves";
    case ArtKind::Music:
      return "music";
    case ArtKind::Mixed:
      return "mixed";
  }
  return "?";
}

std::string GenerateArt(ArtKind kind, size_t bytes) {
  Dice dice;
  std::string out;
  // The longest line is a colour line, 79 cells of at most 13 bytes plus 2, or 1029, so the last
  // line fits without a reallocation.
  out.reserve(bytes + 4096);
  while (out.size() < bytes) AppendLine(out, kind, dice);
  return out;
}

bool WriteMixedArtFile(const std::string& path, size_t bytes, bool scrolling) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  Dice dice;
  std::string piece;
  size_t written = 0;
  while (written < bytes && file) {
    piece.clear();
    while (piece.size() < 64 * 1024) {
      AppendLine(piece, ArtKind::Mixed, dice);
      // The line's end on the bottom row: the next line scrolls the screen up by one.
      if (scrolling) piece.insert(piece.size() - 2, "\x1b[25;1H");
    }
    // For a file of 1024 bytes the first piece, at least 65536 long, is cut to 1024; the cut may
    // fall inside a line or an escape sequence.
    if (piece.size() > bytes - written) piece.resize(bytes - written);
    file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    written += piece.size();
  }
  return static_cast<bool>(file);
}

}  // namespace zarpo::bench
