// CSliderCtrl: a trackbar control, driven by its TBM_* messages.
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win/common_controls.h"

#pragma GCC visibility push(default)

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  int GetPos() const;
  void SetPos(int pos);  // redraws
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetRangeMin(int min, BOOL redraw = FALSE);
  void SetRangeMax(int max, BOOL redraw = FALSE);
  void SetRange(int min, int max, BOOL redraw = FALSE);
  int GetPageSize() const;
  int SetPageSize(int size);  // returns the previous size
  int GetLineSize() const;
  int SetLineSize(int size);  // returns the previous size
};

#pragma GCC visibility pop
