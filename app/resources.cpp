/*
 * Builds both dialog templates in code and registers them, with the menu text, the icon and the
 * version details, under the numbers other code looks them up by. Registration is a side effect of
 * initialising one constant, so no call is needed, but whatever it uses must already work at that
 * stage. The icon images are decoded from PNG bytes in memory, which cairo pulls through a
 * callback.
 */
#include "app/resources.h"

#include <cairo.h>

#include <cstring>
#include <vector>

#include "app/icon_images.h"
#include "app/resource.h"
#include "app/version_info.h"
#include "platform/win/common_controls.h"
#include "platform/win/resources.h"

namespace {

constexpr DWORD kShellFont = DS_SETFONT | DS_FIXEDSYS;
constexpr const char* kFontName = "MS Shell Dlg";
// Template coordinates are in dialog units, which scale with the font, so a new font or size
// resizes both dialogs and everything in them.
constexpr WORD kPointSize = 8;

// A cursor over bytes it does not own: `data` moves forward by as much as `left` shrinks.
struct PngReader {
  const unsigned char* data;
  std::size_t left;
};

// Cairo needs exactly `length` bytes per call, so a short remainder is an error and copies
// nothing: with 5 bytes left, a request for 8 fails and the cursor stays put.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data, length);
  reader->data += length;
  reader->left -= length;
  return CAIRO_STATUS_SUCCESS;
}

std::vector<win::SurfacePtr> IconImages() {
  std::vector<win::SurfacePtr> images;
  for (const IconPng& png : IconPngs()) {
    PngReader reader{png.data, png.length};
    win::SurfacePtr image(cairo_image_surface_create_from_png_stream(&ReadPng, &reader));
    // An image that does not decode is left out, so the result can be shorter than IconPngs(), or
    // empty; the order is kept.
    if (cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS)
      images.push_back(std::move(image));
  }
  return images;
}

// Runs during static initialisation.
[[maybe_unused]] const bool resourcesAdded = [] {
  win::AddDialogResource(IDD_ABOUTBOX, AboutBoxTemplate());
  win::AddDialogResource(IDD_TAMSELGAUGECOUNTER_DIALOG, MainDialogTemplate());
  win::AddStringResource(IDS_ABOUTBOX, "&About TamselGaugeCounter...");
  win::AddIconResource(IDR_MAINFRAME, IconImages());
  win::SetVersionResource({"TamselGaugeCounter",
                           "Odometer counters whose digit wheels roll to each new value",
                           kVersionInfo.productVersion});
  return true;
}();

}  // namespace

// The OK button ends at 113 + 50 = 163 across and 41 + 14 = 55 down, which leaves a margin of 7
// units in the 170 by 62 box.
DialogTemplate AboutBoxTemplate() {
  return {
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kShellFont,
      0,
      0,
      0,
      170,
      62,
      "About TamselGaugeCounter",
      kFontName,
      kPointSize,
      {
          {WC_STATIC, "", -1, WS_VISIBLE | SS_ICON, 0, 14, 14, 21, 20, IDR_MAINFRAME},
          {WC_STATIC, "TamselGaugeCounter, Version 1.0", -1, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
           42, 14, 114, 8},
          {WC_STATIC, "Odometer counters that roll.", -1, WS_VISIBLE | SS_LEFT, 0, 42, 26, 114, 8},
          {WC_BUTTON, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 113, 41,
           50, 14},
      }};
}

DialogTemplate MainDialogTemplate() {
  constexpr DWORD kPlaceholder = SS_LEFT;  // never visible: only marks a counter's place
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  return {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kShellFont,
          WS_EX_APPWINDOW,
          0,
          0,
          416,
          151,
          "TamselGaugeCounter",
          kFontName,
          kPointSize,
          {
              {WC_STATIC, "??", IDC_COUNTER1_PLACE, kPlaceholder, 0, 12, 14, 216, 32},
              {WC_BUTTON, "0", IDC_BUTTON_ZERO, kButton, 0, 258, 16, 50, 14},
              {WC_BUTTON, "12356.89", IDC_BUTTON_SAMPLE, kButton, 0, 314, 16, 50, 14},
              {TRACKBAR_CLASS, "Rolling speed", IDC_SPEED_TRACKBAR,
               WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS, 0, 282, 48, 100, 15},
              {WC_STATIC, "", IDC_SPEED_LABEL, WS_VISIBLE | SS_LEFT, 0, 260, 49, 18, 14},
              {WC_STATIC, "??", IDC_COUNTER2_PLACE, kPlaceholder, 0, 12, 57, 216, 32},
              {WC_STATIC, "??", IDC_COUNTER3_PLACE, kPlaceholder, 0, 12, 100, 216, 32},
          }};
}
