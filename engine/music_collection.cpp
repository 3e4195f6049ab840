// Collecting a music text: from the "M" of ESC[M to its ending byte, across blocks, handed to the
// player in pieces of at most 255 characters that never split a command from its number.

#include <string_view>

#include "engine/viewer.h"

namespace zarpo {

namespace {

constexpr size_t kMusicTextLimit = 255;
constexpr std::string_view kCommandLetters = "ABCDEFGO><NLPT";

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

uint8_t Upper(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 32) : byte; }

}  // namespace

// Takes an unfinished command off the end of a full text: its trailing digits, then the command
// letter before them. Returns how many characters came off.
size_t Viewer::TrimMusicTail(std::string& text) const {
  size_t end = text.size();
  while (end > 0 && IsDigit(static_cast<uint8_t>(text[end - 1]))) --end;
  if (end > 0 && kCommandLetters.find(static_cast<char>(Upper(static_cast<uint8_t>(text[end - 1])))) !=
                     std::string_view::npos) {
    --end;
  }
  const size_t trimmed = text.size() - end;
  text.resize(end);
  return trimmed;
}

void Viewer::CutMusicText() {
  DisplayState& s = state_;
  std::string piece = s.MusicText;
  const size_t trimmed = TrimMusicTail(piece);
  // A text that would be trimmed away whole (all digits) is cut without trimming, so that the
  // collection moves on.
  const bool whole = piece.empty();
  if (whole) piece = s.MusicText;
  if (s.PlayMusic) music_.PlayAnsiMusic(piece);
  CheckKeyboard();
  // Collection goes on with what the trim took off.
  s.MusicText = whole ? std::string() : s.MusicText.substr(s.MusicText.size() - trimmed);
}

// Brings the bytes after the block into the buffer; false at the end of the file.
bool Viewer::BringInNextBytes() {
  DisplayState& s = state_;
  if (FileAtEnd() || read_failed_) return false;
  if (!ReadNextBlock()) return false;
  s.Position = 1;
  return s.BlockCount > 0;
}

void Viewer::CollectMusic() {
  DisplayState& s = state_;
  s.MusicText.clear();
  s.SequenceStart = s.Position;
  int ending = -1;  // the byte that ended the text; -1 when the file ended first
  for (;;) {
    if (s.MusicText.size() >= kMusicTextLimit) CutMusicText();
    if (s.Position > s.BlockCount && !BringInNextBytes()) break;
    const uint8_t byte = ByteAt(s.Position);
    if (byte != 10 && byte != 13) s.MusicText += static_cast<char>(byte);
    ++s.Position;
    if (s.Aborted) break;
    if (s.Position > s.BlockCount && !BringInNextBytes()) break;
    uint8_t next = ByteAt(s.Position);
    // While the text has room and the block goes on, the bytes up to the ending byte go in at once:
    // for each, the turn of this loop would only collect it and look at the one after it.
    while (!ends_music_[next] && s.Position < s.BlockCount && s.MusicText.size() < kMusicTextLimit) {
      if (next != 10 && next != 13) s.MusicText += static_cast<char>(next);
      next = ByteAt(++s.Position);
    }
    if (ends_music_[next]) {
      ending = next;
      break;
    }
  }

  if (s.Position > s.BlockCount) s.Position = s.BlockCount;
  if (s.PlayMusic) music_.PlayAnsiMusic(s.MusicText);
  CheckKeyboard();

  if (ending >= 0 && !s.Aborted) {
    if (ending != kEscape && IsEscSubstitute(static_cast<uint8_t>(ending))) CheckEscSubstitute();
    // An ESC begins the next step's sequence; a Ctrl-N or a lone substitute is consumed here, and a
    // Ctrl-Z stays under the position to end the display.
    if (ByteAt(s.Position) == kEscape) --s.Position;
  }
  if (s.Aborted) s.Position = s.BlockCount;
}

}  // namespace zarpo
