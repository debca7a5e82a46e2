/*
 * Holds the process's system colours and its animation setting, and answers metric queries with
 * fixed numbers. Colour brushes are not objects but encoded table indices, so whoever paints looks
 * the colour up at that moment and sees what SetSysColors last stored.
 */
#include "platform/win/system.h"

#include <array>
#include <cstdint>

using namespace win;

namespace {

constexpr int kColorCount = 31;

std::array<COLORREF, kColorCount>& Colors() {
  static std::array<COLORREF, kColorCount> colors = [] {
    std::array<COLORREF, kColorCount> table{};
    table[COLOR_WINDOW] = 0x00FFFFFF;
    table[COLOR_WINDOWTEXT] = 0x00000000;
    // COLORREF puts blue highest, so this is red F6, green F5, blue F4.
    table[COLOR_BTNFACE] = 0x00F4F5F6;
    table[COLOR_BTNTEXT] = 0x00000000;
    return table;
  }();
  return colors;
}

// What the desktop would say on a machine with no setting of its own: content animates.
bool clientAreaAnimation = true;

bool InTable(int index) { return index >= 0 && index < kColorCount; }

}  // namespace

COLORREF win::GetSysColor(int index) { return InTable(index) ? Colors()[index] : 0; }

BOOL win::SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (indices == nullptr || colors == nullptr))) return FALSE;
  // All indices are checked before anything is written, so one bad index leaves the whole table as
  // it was.
  for (int i = 0; i < count; ++i) {
    if (!InTable(indices[i])) return FALSE;
  }
  for (int i = 0; i < count; ++i) Colors()[indices[i]] = colors[i];
  return TRUE;
}

HBRUSH win::GetSysColorBrush(int index) {
  // The index is shifted by one so that colour 0 does not become a null brush: COLOR_BTNFACE, 15,
  // becomes 16, and BrushColorIndex turns 16 back into 15.
  return InTable(index) ? reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1))
                        : nullptr;
}

int win::GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return 1920;
    case SM_CYSCREEN:
      return 1080;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}

BOOL win::SystemParametersInfo(UINT uiAction, UINT /*uiParam*/, PVOID pvParam, UINT /*fWinIni*/) {
  switch (uiAction) {
    case SPI_GETCLIENTAREAANIMATION:
      if (pvParam == nullptr) return FALSE;
      *static_cast<BOOL*>(pvParam) = clientAreaAnimation ? TRUE : FALSE;
      return TRUE;
    case SPI_SETCLIENTAREAANIMATION:
      clientAreaAnimation = pvParam != nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

int win::BrushColorIndex(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  return value >= 1 && value <= kColorCount ? static_cast<int>(value - 1) : -1;
}
