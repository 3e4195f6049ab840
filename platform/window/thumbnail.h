#pragma once
// Thumbnails, as file managers show them: the top of a picture scaled down so that its longer side has
// a given number of pixels (a picture that is smaller already keeps its size), each pixel of the
// thumbnail the mean colour of the part of the picture that it covers (a box filter), so that an area
// of one colour keeps that very colour.

#include <cstddef>

#include "platform/window/png_writer.h"

namespace zarpo {

// The rows of cells at the top of a picture that its thumbnail shows: one screen.
constexpr size_t kThumbnailRows = 25;

struct ThumbnailSize {
  int Width = 0;
  int Height = 0;
};

// The size of the thumbnail of a picture of width x height pixels: its longer side longer_side
// pixels at most, the shorter one in proportion (rounded, at least 1).
ThumbnailSize ThumbnailSizeOf(int width, int height, int longer_side);

// The thumbnail of the picture (in its palette, or in true colour; its lines are asked for once each,
// from the top).
RgbImage ThumbnailOf(const IndexedPicture& picture, int longer_side);

}  // namespace zarpo
