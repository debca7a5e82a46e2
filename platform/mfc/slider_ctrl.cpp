/*
 * Turns calls on the slider object into trackbar messages sent synchronously to its window. It
 * keeps no copy of position, range or step sizes, so the getters ask the control each time and see
 * changes made by the user as well as by the program.
 */
#include "platform/mfc/slider_ctrl.h"

using namespace win;

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
void CSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
void CSliderCtrl::SetRangeMin(int min, BOOL redraw) { SendMessage(TBM_SETRANGEMIN, redraw, min); }
void CSliderCtrl::SetRangeMax(int max, BOOL redraw) { SendMessage(TBM_SETRANGEMAX, redraw, max); }

void CSliderCtrl::SetRange(int min, int max, BOOL redraw) {
  // The first step leaves the redraw out, so the control is redrawn at most once, with both ends
  // in place.
  SetRangeMin(min, FALSE);
  SetRangeMax(max, redraw);
}

int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }

int CSliderCtrl::SetPageSize(int size) {
  return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size));
}

int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }

int CSliderCtrl::SetLineSize(int size) {
  return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size));
}
