#include "platform/screen.h"

namespace zarpo {

void ScreenBuffer::SetRows(int rows) {
  rows_ = rows;
  last_change_ = {};
  Clear(7);
  cursor_.Column = 1;
  cursor_.Row = 1;
}

void ScreenBuffer::Clear(uint8_t attribute) {
  for (Cell& cell : cells_) cell = Cell{' ', attribute};
  Touch();
}

}  // namespace zarpo
