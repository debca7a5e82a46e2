// CTamselGaugeCounterDlg: the demo dialog. Three gauge counters, one per style, lie over three
// hidden placeholder statics; button "0" and button "12356.89" set all three values; the
// trackbar (20 to 300) sets all three steps to its position / 100 and the label beside it
// shows that step; to assistive technologies the trackbar's value is that label's text and
// number, and the label is the trackbar's. The system menu has an About item below a separator.
#pragma once

#include "counter/gauge_counter.h"
#include "platform/mfc/afxwin.h"

class CTamselGaugeCounterDlg : public CDialog {
 public:
  CTamselGaugeCounterDlg();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnDestroy();
  void OnClickedZero();
  void OnClickedSample();
  void OnHScroll(UINT sbCode, UINT pos, CScrollBar* scrollBar);

  DECLARE_MESSAGE_MAP()

 private:
  // Shows `text` (the step) in the speed label and as the trackbar's accessible value.
  void ShowSpeed(const char* text);

 public:
  HICON icon;
  CGaugeCounter counter1;
  CGaugeCounter counter2;
  CGaugeCounter counter3;
  CSliderCtrl speedTrackbar;
};
