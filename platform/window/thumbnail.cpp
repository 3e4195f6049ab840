#include "platform/window/thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <vector>


namespace zarpo {

namespace {

// How the pixels of a picture's line (or column) spread over the fewer pixels of the thumbnail's,
// measured in whole units: with S source and T target pixels, a source pixel is T units long and a
// target pixel S units, so that every overlap is a whole number of units. A source pixel is never
// longer than a target pixel, so it falls into one target pixel, or into two that meet inside it.
struct Spread {
  int First = 0;           // the target pixel the source pixel starts in
  uint64_t FirstPart = 0;  // the units of it there
  uint64_t NextPart = 0;   // the units in the target pixel after First
};

std::vector<Spread> SpreadOf(int source, int target) {
  std::vector<Spread> spreads(static_cast<size_t>(source));
  const uint64_t source_units = static_cast<uint64_t>(target), target_units = static_cast<uint64_t>(source);
  for (int i = 0; i < source; ++i) {
    const uint64_t start = static_cast<uint64_t>(i) * source_units, end = start + source_units;
    Spread& spread = spreads[static_cast<size_t>(i)];
    spread.First = static_cast<int>(start / target_units);
    const uint64_t boundary = (static_cast<uint64_t>(spread.First) + 1) * target_units;
    spread.FirstPart = std::min(end, boundary) - start;
    spread.NextPart = end > boundary ? end - boundary : 0;
  }
  return spreads;
}

// Adds the weighted colour to three sums.
void AddColour(uint64_t* sums, const Rgb& colour, uint64_t weight) {
  sums[0] += colour.Red * weight;
  sums[1] += colour.Green * weight;
  sums[2] += colour.Blue * weight;
}

void AddSums(uint64_t* sums, const uint64_t* added, size_t count, uint64_t weight) {
  for (size_t i = 0; i < count; ++i) sums[i] += added[i] * weight;
}

}  // namespace

ThumbnailSize ThumbnailSizeOf(int width, int height, int longer_side) {
  const int longer = std::max(width, height);
  if (longer <= longer_side || longer_side <= 0) return {width, height};
  const auto scaled = [longer, longer_side](int side) {
    const int64_t pixels = (static_cast<int64_t>(side) * longer_side + longer / 2) / longer;
    return static_cast<int>(std::max<int64_t>(1, pixels));
  };
  return {scaled(width), scaled(height)};
}

RgbImage ThumbnailOf(const IndexedPicture& picture, int longer_side) {
  const ThumbnailSize size = ThumbnailSizeOf(picture.Width, picture.Height, longer_side);
  RgbImage thumbnail;
  if (picture.Width <= 0 || picture.Height <= 0 || !picture.FillLine) return thumbnail;
  thumbnail.Width = size.Width;
  thumbnail.Height = size.Height;
  const std::vector<Spread> columns = SpreadOf(picture.Width, size.Width);
  const std::vector<Spread> lines = SpreadOf(picture.Height, size.Height);
  const size_t line_sums = static_cast<size_t>(size.Width) * 3;
  // The colour sums of every thumbnail pixel, and of one picture line narrowed to the thumbnail's width.
  std::vector<uint64_t> sums(line_sums * static_cast<size_t>(size.Height), 0);
  std::vector<uint64_t> narrowed(line_sums);
  const size_t pixel_bytes = picture.TrueColour ? 3 : 1;
  std::vector<uint8_t> pixels(static_cast<size_t>(picture.Width) * pixel_bytes);
  for (int y = 0; y < picture.Height; ++y) {
    picture.FillLine(y, pixels.data());
    std::fill(narrowed.begin(), narrowed.end(), 0);
    for (int x = 0; x < picture.Width; ++x) {
      const Spread& column = columns[static_cast<size_t>(x)];
      const uint8_t* pixel = &pixels[static_cast<size_t>(x) * pixel_bytes];
      const Rgb colour = picture.TrueColour ? Rgb{pixel[0], pixel[1], pixel[2]} : picture.Palette[*pixel & 15];
      uint64_t* target = narrowed.data() + static_cast<size_t>(column.First) * 3;
      AddColour(target, colour, column.FirstPart);
      if (column.NextPart != 0) AddColour(target + 3, colour, column.NextPart);
    }
    const Spread& line = lines[static_cast<size_t>(y)];
    uint64_t* target = sums.data() + static_cast<size_t>(line.First) * line_sums;
    AddSums(target, narrowed.data(), line_sums, line.FirstPart);
    if (line.NextPart != 0) AddSums(target + line_sums, narrowed.data(), line_sums, line.NextPart);
  }
  // Every thumbnail pixel covers Width x Height units of the picture.
  const uint64_t covered = static_cast<uint64_t>(picture.Width) * static_cast<uint64_t>(picture.Height);
  thumbnail.Pixels.resize(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    thumbnail.Pixels[i] = static_cast<uint8_t>((sums[i] + covered / 2) / covered);
  }
  return thumbnail;
}

}  // namespace zarpo
