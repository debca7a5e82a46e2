#include "platform/win/gtk/gtk_backend.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/system.h"

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"

using namespace win;

namespace win::gtk {
namespace {

// Themes give buttons and scales minimum sizes and paddings larger than a dialog template's
// controls; these rules let a control take exactly the rectangle its template gives it. A
// custom window paints all of its rectangle, where a theme's faint focus line would be lost:
// its focus ring is solid, in the theme's selection colour.
constexpr const char* kControlCss = R"(
.tgc-control { min-height: 0; min-width: 0; }
button.tgc-control { padding: 0 4px; }
scale.tgc-control { padding: 0 10px; }
.tgc-custom:focus {
  outline-color: @theme_selected_bg_color;
  outline-style: solid;
  outline-width: 2px;
  outline-offset: -2px;
}
)";

// The desktop's animation switch becomes the system parameter that the program reads.
void TakeAnimationSetting(GtkSettings* settings) {
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  SystemParametersInfo(SPI_SETCLIENTAREAANIMATION, 0,
                       reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(enabled != FALSE)), 0);
}

void OnAnimationSetting(GObject* settings, GParamSpec*, gpointer) {
  TakeAnimationSetting(GTK_SETTINGS(settings));
}

COLORREF ToColorRef(const GdkRGBA& color) {
  auto byte = [](double c) { return static_cast<COLORREF>(std::lround(c * 255.0)); };
  return byte(color.red) | (byte(color.green) << 8) | (byte(color.blue) << 16);
}

}  // namespace

void ApplyControlCss(GtkCssProvider* provider) {
  gtk_css_provider_load_from_data(provider, kControlCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The theme's colours become the system colours, so that what the program paints with
// COLOR_BTNFACE matches the theme's window background around it.
void TakeThemeColors() {
  WidgetPtr probe(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(probe.get());
  GtkStyleContext* style = gtk_widget_get_style_context(probe.get());
  const std::pair<const char*, std::vector<int>> names[] = {
      {"theme_bg_color", {COLOR_BTNFACE}},
      {"theme_fg_color", {COLOR_BTNTEXT, COLOR_WINDOWTEXT}},
      {"theme_base_color", {COLOR_WINDOW}},
  };
  for (const auto& [name, indices] : names) {
    GdkRGBA color{};
    if (!gtk_style_context_lookup_color(style, name, &color)) continue;
    const std::vector<COLORREF> colors(indices.size(), ToColorRef(color));
    SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data());
  }
}

unsigned long FollowAnimationSetting() {
  GtkSettings* settings = gtk_settings_get_default();
  TakeAnimationSetting(settings);
  return g_signal_connect(settings, "notify::gtk-enable-animations", G_CALLBACK(OnAnimationSetting),
                          nullptr);
}

void GtkBackend::ApplyDialogFont(HWND child, GtkWidget* widget) {
  HWND top = GetParent(child);
  while (top != nullptr && (Style(top) & WS_CHILD) != 0) top = GetParent(top);
  const std::optional<DialogFont> font = GetDialogFont(top);
  if (!font) return;
  auto& provider = fonts_[{font->name, font->pointSize}];
  if (!provider) {
    provider.reset(gtk_css_provider_new());
    const std::string css = "* { font-family: \"" + font->name +
                            "\"; font-size: " + std::to_string(font->pointSize) + "pt; }";
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
  }
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace win::gtk
