#pragma once
// Art made up for the benchmarks, of any size and always the same for the same size: plain text,
// dense colour changes, cursor moves, music, and a mix of the four.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarpo::bench {

enum class ArtKind { PlainText, DenseColour, CursorMoves, Music, Mixed };

std::string_view ArtKindName(ArtKind kind);

// About bytes bytes of the kind (a whole line more at most).
std::string GenerateArt(ArtKind kind, size_t bytes);

// A file of the given size made of the mixed kind, written in pieces so that the writer itself
// needs little memory. False when it could not be written.
// With scrolling, every line ends on the bottom row, so that each one scrolls a row off the screen.
bool WriteMixedArtFile(const std::string& path, size_t bytes, bool scrolling = false);

}  // namespace zarpo::bench
