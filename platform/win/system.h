// The system colour table and the system metrics. The colours start as the headless desktop's
// (COLOR_BTNFACE is #F6F5F4, the GTK Adwaita theme's background); a back end that presents
// through a toolkit puts the toolkit's colours in with SetSysColors.
#pragma once

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNTEXT = 18;

namespace win {

// 0 for an index out of the table.
COLORREF GetSysColor(int index);
BOOL SetSysColors(int count, const int* indices, const COLORREF* colors);
// The brush of a system colour; painting with it uses the colour of the moment.
HBRUSH GetSysColorBrush(int index);

}  // namespace win

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

namespace win {

// 0 for an unknown index.
int GetSystemMetrics(int index);

}  // namespace win

// System parameters: desktop settings that a program follows. The window system keeps one
// reading per process; the back end that presents through a desktop writes the desktop's own
// setting in (and again whenever it changes), so a reader always sees the setting of the
// moment.
//
// SPI_GETCLIENTAREAANIMATION: `pvParam` points at a BOOL that receives whether content may
// animate (TRUE unless the desktop asks for reduced motion). SPI_SETCLIENTAREAANIMATION: the
// setting is `pvParam` itself, read as a BOOL. Other actions and a null `pvParam` to a reading
// fail (FALSE); `uiParam` and `fWinIni` are not used.
inline constexpr UINT SPI_GETCLIENTAREAANIMATION = 0x1042;
inline constexpr UINT SPI_SETCLIENTAREAANIMATION = 0x1043;

namespace win {

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

// The system colour a brush stands for, or -1 when it is no brush.
int BrushColorIndex(HBRUSH brush);

}  // namespace win

#pragma GCC visibility pop
