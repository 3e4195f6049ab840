// The viewer on a whole file: options and keys from the input's header, the file from the rest.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/viewer.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/speaker_probe.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace zarpo::fuzz {

namespace {

constexpr uint16_t kLineSpeeds[8] = {0, 19200, 9600, 2400, 1200, 300, 0, 0};
constexpr int kDisplayRows[4] = {25, 43, 50, 60};
constexpr int64_t kKeyGapUnitMs = 20;
constexpr uint8_t kFirstTableKey = 240;
// Keys 240-255 of the script: the extended keys and mouse buttons that the viewer and its menu meet.
constexpr uint16_t kTableKeys[16] = {
    ExtendedKey(Scan::Up),     ExtendedKey(Scan::Down),   ExtendedKey(Scan::Left),
    ExtendedKey(Scan::Right),  ExtendedKey(Scan::PageUp), ExtendedKey(Scan::PageDown),
    ExtendedKey(Scan::Insert), ExtendedKey(Scan::Delete), ExtendedKey(Scan::F9),
    ExtendedKey(Scan::F10),    ExtendedKey(Scan::F1),     ExtendedKey(Scan::AltLetter['X' - 'A']),
    ExtendedKey(13),           ExtendedKey(27),           KeyCode::LeftButton,
    KeyCode::RightButton};

struct ViewHeader {
  ViewHeader(const uint8_t* data, size_t size) {
    const auto byte = [&](size_t index) { return index < size ? data[index] : uint8_t{0}; };
    Flags = byte(0);
    BaudRate = kLineSpeeds[byte(1) & 7];
    KeyCount = byte(1) >> 3;
    NonstopDelay = byte(2);
    EscTranslate = byte(3);
  }
  bool Flag(int bit) const { return (Flags >> bit) & 1; }

  uint8_t Flags;
  uint16_t BaudRate;
  size_t KeyCount;
  uint8_t NonstopDelay;
  uint8_t EscTranslate;
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) FailCheck("the fuzz input could not be written as a file");
}

// The post-view menu may delete or rename the file: the directory is emptied after every input.
void EmptyDirectory(const std::string& directory) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// One display of the input's file on a fresh headless platform; the screen as the display left it.
ScreenBuffer ViewOnce(const std::string& directory, const ViewHeader& header, const uint8_t* data,
                      size_t size, uint16_t baud_rate) {
  size_t offset = kViewHeaderBytes;
  HeadlessBackend backend;
  backend.SetMaxRows(kDisplayRows[header.Flags >> 6]);
  backend.SetColour(!header.Flag(5));
  int64_t key_ms = 0;
  for (size_t key = 0; key < header.KeyCount && offset + 1 < size; ++key, offset += 2) {
    key_ms += data[offset] * kKeyGapUnitMs;
    const uint8_t code = data[offset + 1];
    backend.ScheduleKey(key_ms, code >= kFirstTableKey ? kTableKeys[code - kFirstTableKey] : code);
  }
  if (offset > size) offset = size;

  SpeakerProbe speaker;
  Platform platform(backend, speaker);
  platform.SetFatalHandler([](const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    FailCheck("the shown file could not be read");
  });
  if (header.Flag(4)) platform.SetCondensedRows();

  const std::string name = "art.ans";
  WriteFile(directory + name, data + offset, size - offset);
  Viewer viewer(platform);
  const uint16_t result = viewer.ViewAnsiFile(
      directory, name, "", baud_rate, header.NonstopDelay, header.EscTranslate, header.Flag(2),
      !header.Flag(1), !header.Flag(0), header.Flag(3));
  EmptyDirectory(directory);

  if (result > 1) FailCheck("ViewAnsiFile returned neither 0 nor 1");
  if (speaker.Sounding()) FailCheck("the speaker still sounds after the display");
  const CursorState& cursor = platform.Screen().Cursor();
  if (cursor.Column < 1 || cursor.Column > platform.Screen().Columns() || cursor.Row < 1 ||
      cursor.Row > platform.ScreenRows()) {
    FailCheck("the cursor left the screen");
  }
  return platform.Screen();
}

bool SamePicture(const ScreenBuffer& a, const ScreenBuffer& b) {
  return a.Rows() == b.Rows() && a.Cells() == b.Cells() && a.Cursor() == b.Cursor();
}

}  // namespace

void RunViewInput(const std::string& directory, const uint8_t* data, size_t size) {
  const ViewHeader header(data, size);
  const ScreenBuffer shown = ViewOnce(directory, header, data, size, header.BaudRate);
  // Without keys, a line speed only adds waits: an unpaced display (which takes runs of bytes and
  // common sequences in one go) must leave the very screen that a paced one (a step per byte) does.
  if (header.KeyCount == 0 && header.BaudRate == 0 &&
      !SamePicture(shown, ViewOnce(directory, header, data, size, 19200))) {
    FailCheck("the unpaced display left another screen than the paced one");
  }
}

}  // namespace zarpo::fuzz
