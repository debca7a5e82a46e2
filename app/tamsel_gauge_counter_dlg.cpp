/*
 * Puts three counter controls where the template's hidden statics lie, then drives them by writing
 * straight into their state: the buttons write the value, the trackbar writes the step. Nothing
 * here moves a wheel or repaints a counter. Set-up happens in OnInitDialog and depends on its
 * order: the base class call attaches the trackbar through DoDataExchange, then the trackbar gets
 * its range and position, and only then can ShowSpeed read the position back.
 */
#include "app/tamsel_gauge_counter_dlg.h"

#include <cstdio>

#include "app/about_dlg.h"
#include "app/resource.h"
#include "platform/win/accessibility.h"

using namespace win;

namespace {

constexpr int kSpeedMin = 20;
constexpr int kSpeedMax = 300;
constexpr int kSpeedPage = 30;
constexpr int kSpeedLine = 10;
// OnInitDialog shows this position as the literal "0.2", so a new start needs a new text there.
constexpr int kSpeedStart = 20;
// Trackbar positions are whole numbers, so they hold the step in hundredths: 20 stands for 0.2 and
// 300 for 3.0.
constexpr double kSpeedPerStep = 100.0;
constexpr double kZeroValue = 0.0;
constexpr double kSampleValue = 12356.89;
constexpr DWORD kCounterStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;

}  // namespace

BEGIN_MESSAGE_MAP(CTamselGaugeCounterDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_BUTTON_ZERO, &CTamselGaugeCounterDlg::OnClickedZero)
  ON_BN_CLICKED(IDC_BUTTON_SAMPLE, &CTamselGaugeCounterDlg::OnClickedSample)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CTamselGaugeCounterDlg::CTamselGaugeCounterDlg()
    : CDialog(IDD_TAMSELGAUGECOUNTER_DIALOG, nullptr),
      icon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME))) {}

void CTamselGaugeCounterDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Attaches the member to the control's window; before this, speedTrackbar has no window to act
  // on.
  DDX_Control(dx, IDC_SPEED_TRACKBAR, speedTrackbar);
}

BOOL CTamselGaugeCounterDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // FALSE asks for this window's own copy of the menu, which may be changed; TRUE would reset it
  // to the standard one.
  if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
    char aboutText[256] = {};
    LoadString(AfxGetResourceHandle(), IDS_ABOUTBOX, aboutText, sizeof aboutText);
    // Without a text, neither the separator nor the item is added.
    if (aboutText[0] != '\0') {
      systemMenu->AppendMenu(MF_SEPARATOR);
      systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutText);
    }
  }

  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);

  speedTrackbar.SetRangeMin(kSpeedMin, FALSE);
  speedTrackbar.SetRangeMax(kSpeedMax, FALSE);
  speedTrackbar.SetPageSize(kSpeedPage);
  speedTrackbar.SetLineSize(kSpeedLine);
  // Setting the position from code sends no WM_HSCROLL, so OnHScroll does not run: the label is
  // filled by hand below, and the counters keep their own initial step until the first scroll.
  speedTrackbar.SetPos(kSpeedStart);
  // The speed label shows the trackbar's value, not what the trackbar is: it is no accessible
  // label of it, which screen readers would speak in place of its name.
  ShowSpeed("0.2");

  struct Placement {
    CGaugeCounter& counter;
    int place;
    std::int32_t style;
    UINT id;
    const char* name;  // what assistive technologies call the counter
  };
  const Placement placements[] = {
      {counter1, IDC_COUNTER1_PLACE, 0, IDC_COUNTER1, "Top counter"},
      {counter2, IDC_COUNTER2_PLACE, 1, IDC_COUNTER2, "Middle counter"},
      {counter3, IDC_COUNTER3_PLACE, 2, IDC_COUNTER3, "Bottom counter"},
  };
  for (const Placement& p : placements) {
    RECT rect{};
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates, hence the conversion.
    GetDlgItem(p.place)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Set before CreateEx, so the style is in place while the window is being created.
    p.counter.state.style = p.style;
    // Equal arguments give the same class name, so repeating this for each counter is harmless.
    const LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    p.counter.CreateEx(0, className, p.name, kCounterStyle, rect, this, p.id, nullptr);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }

  counter1.state.value = 999999.9;
  counter2.state.value = 999999.99;
  counter3.state.value = 999999.9;
  // TRUE lets the dialog manager choose the first focus, as no code here has set it.
  return TRUE;
}

void CTamselGaugeCounterDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // The mask drops the four bits the system uses: 0x0013 becomes 0x0010, which is 16, the About
  // item.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
  } else {
    CDialog::OnSysCommand(id, lParam);
  }
}

void CTamselGaugeCounterDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  // Made on this path only, because CDialog::OnPaint does its own painting cycle for the window
  // when it is not minimised.
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  RECT client{};
  GetClientRect(&client);
  // Adding 1 rounds an odd remainder up: a client width of 37 and an icon of 32 give (5 + 1) / 2 =
  // 3.
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  dc.DrawIcon(x, y, icon);
}

HCURSOR CTamselGaugeCounterDlg::OnQueryDragIcon() { return icon; }

void CTamselGaugeCounterDlg::OnDestroy() { CDialog::OnDestroy(); }

void CTamselGaugeCounterDlg::OnClickedZero() {
  counter1.state.value = kZeroValue;
  counter2.state.value = kZeroValue;
  counter3.state.value = kZeroValue;
}

void CTamselGaugeCounterDlg::OnClickedSample() {
  counter1.state.value = kSampleValue;
  counter2.state.value = kSampleValue;
  counter3.state.value = kSampleValue;
}

void CTamselGaugeCounterDlg::OnHScroll(UINT sbCode, UINT pos, CScrollBar* scrollBar) {
  // Read from the control because `pos` carries a position only for the thumb's scroll codes.
  // Position 150 gives a step of 1.5, shown as "1.50".
  const double step = speedTrackbar.GetPos() / kSpeedPerStep;
  counter1.state.step = step;
  counter2.state.step = step;
  counter3.state.step = step;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", step);
  ShowSpeed(text);
  CDialog::OnHScroll(sbCode, pos, scrollBar);
}

void CTamselGaugeCounterDlg::ShowSpeed(const char* text) {
  SetDlgItemText(IDC_SPEED_LABEL, text);
  // The number comes from the trackbar, not from `text`, so callers must pass a text that matches
  // the current position.
  win::SetAccessibleValue(speedTrackbar.m_hWnd,
                          {text, speedTrackbar.GetPos() / kSpeedPerStep, kSpeedMin / kSpeedPerStep,
                           kSpeedMax / kSpeedPerStep});
}
