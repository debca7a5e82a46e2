/*
 * Presents each core window as a GTK widget. A top-level window becomes a GtkWindow holding one
 * GtkFixed, and a child window, however deeply nested, becomes a widget lying directly in that
 * GtkFixed. WindowCreated chooses the widget and records it in windows_, where the other methods
 * find it by handle; WindowChanged then reads the new state back from the core window and applies
 * it. A top-level window has to be presented before its children, or ContainerFor finds nowhere to
 * put them. Modal dialogs run nested GLib main loops, kept by dialog in modalLoops_.
 */
#include "platform/win/gtk/gtk_backend.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/win/accessibility.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_accessibles.h"

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"

using namespace win;

namespace win::gtk {
namespace {

// The buffer has one byte more than the text, for the terminating null, and is then cut to the
// count GetWindowText returns: 5 bytes of text take a buffer of 6, resized to 5.
std::string Text(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ClassName(HWND window) {
  // Zeroed, so that the result is an empty string if nothing is written; a name has room for 63
  // characters and its null.
  char name[64] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

// What the window manager lets the user do to a top-level window, as its system menu does: a
// window of fixed size is neither resized nor maximised, and an owned window is minimised only
// with its owner.
void OnTopLevelRealize(GtkWidget* widget, gpointer data) {
  const HWND window = AsWindow(data);
  const DWORD style = Style(window);
  int functions = GDK_FUNC_MOVE;
  if ((style & WS_SYSMENU) != 0) functions |= GDK_FUNC_CLOSE;
  if ((style & WS_THICKFRAME) != 0) functions |= GDK_FUNC_RESIZE;
  if ((style & WS_MAXIMIZEBOX) != 0) functions |= GDK_FUNC_MAXIMIZE;
  // A window without an owner can be minimised whatever its style; an owned one needs
  // WS_MINIMIZEBOX.
  if (GetParent(window) == nullptr || (style & WS_MINIMIZEBOX) != 0) {
    functions |= GDK_FUNC_MINIMIZE;
  }
  // The GdkWindow exists only once the widget is realized, which is why this runs from a handler
  // connected after "realize" and not directly in WindowCreated.
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

void SyncTrackbar(HWND window, GtkWidget* scale) {
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(scale));
  const auto get = [window](UINT message) {
    return static_cast<double>(SendMessage(window, message, 0, 0));
  };
  // One call sets everything together, so the new position is clamped to the new range and not to
  // the old one. The maximum is kept from falling below the minimum: a range of 10 to 5 becomes 10
  // to 10. The page size is 0 because GTK stops the value at the upper bound less the page size,
  // which would put the last positions out of reach.
  gtk_adjustment_configure(adjustment, get(TBM_GETPOS), get(TBM_GETRANGEMIN),
                           std::max(get(TBM_GETRANGEMIN), get(TBM_GETRANGEMAX)),
                           get(TBM_GETLINESIZE), get(TBM_GETPAGESIZE), 0.0);
}

void SetAccessibleName(GtkWidget* widget, const std::string& name) {
  // An empty name is not passed on; the accessible keeps the name it has.
  if (!name.empty()) atk_object_set_name(gtk_widget_get_accessible(widget), name.c_str());
}

}  // namespace

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

// Turns '&' mnemonics into GTK's '_' ones: "&&" becomes a plain "&", and a "_" is doubled so that
// GTK shows it. "Save && &Exit_now" gives "Save & _Exit__now". An "&" at the very end marks no
// character and stays as it is.
std::string Mnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out += "__";
    } else if (text[i] == '&' && i + 1 < text.size()) {
      out += text[i + 1] == '&' ? "&" : "_";
      // Steps over the second "&" of a pair, which would otherwise be read as the mark of a
      // mnemonic.
      if (text[i + 1] == '&') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A client rectangle starts at 0,0, so callers use right and bottom as width and height.
RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

// Destroying takes the widget out of its container and makes others drop their references; the
// unref then gives up the reference WindowCreated took. Because of that reference, a child whose
// GtkWindow was destroyed first is still a valid object here.
void WidgetDeleter::operator()(GtkWidget* widget) const {
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

void CssProviderDeleter::operator()(GtkCssProvider* provider) const { g_object_unref(provider); }

void MainLoopDeleter::operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }

std::unique_ptr<GtkBackend> GtkBackend::Create() {
  // The program's name names its windows' class for the desktop (WM_CLASS), which the
  // desktop file matches.
  if (g_get_prgname() == nullptr) g_set_prgname(program_invocation_short_name);
  // Everything is drawn with cairo's image surfaces. Without this, opening the display probes
  // GLX, which loads the system's GL driver; a software driver (llvmpipe) then stays mapped
  // with some 45 MB resident for the program's life. A user's own GDK_GL setting wins.
  g_setenv("GDK_GL", "disable", FALSE);
  // Unlike gtk_init, this returns when no display can be opened, and the caller gets null instead
  // of the program ending. GDK_GL has to be set before it, since the display is opened here.
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::unique_ptr<GtkBackend>(new GtkBackend());
}

GtkBackend::GtkBackend() : css_(gtk_css_provider_new()) {
  ApplyControlCss(css_.get());
  TakeThemeColors();
  animationHandler_ = FollowAnimationSetting();
}

// The settings object and the GLib sources outlive this backend, so the handler, the timers and
// the posted source are removed by hand before the members go.
GtkBackend::~GtkBackend() {
  g_signal_handler_disconnect(gtk_settings_get_default(), animationHandler_);
  for (const auto& [key, source] : timers_) g_source_remove(source);
  if (postedSource_ != 0) g_source_remove(postedSource_);
  shownMenu_.menu.reset();
  windows_.clear();
}

// Null for a handle that is not presented; callers rely on this, for instance with the null owner
// of a main window.
GtkBackend::Presented* GtkBackend::Find(HWND window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

GtkWidget* GtkBackend::Widget(HWND window) {
  Presented* presented = Find(window);
  return presented != nullptr ? presented->widget.get() : nullptr;
}

// The GtkFixed a child lies in: its top-level window's, at the offset of the child's parent.
GtkWidget* GtkBackend::ContainerFor(HWND child, POINT* offset) {
  HWND parent = GetParent(child);
  *offset = {0, 0};
  // Climbs through the parents that are themselves children, adding up their positions, as the
  // GtkFixed knows nothing of the nesting. For a control in a page at 10,20 of a panel at 5,30,
  // the offset is 15,50. The control's own position is not included; Place adds it.
  while (parent != nullptr && (Style(parent) & WS_CHILD) != 0) {
    RECT rect{};
    GetWindowRect(parent, &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(GetParent(parent), &origin);
    offset->x += origin.x;
    offset->y += origin.y;
    parent = GetParent(parent);
  }
  Presented* top = Find(parent);
  return top != nullptr ? top->fixed : nullptr;
}

void GtkBackend::WindowCreated(HWND window) {
  const DWORD style = Style(window);
  if ((style & WS_CHILD) == 0) {
    GtkWidget* gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GTK holds its own reference to a top-level window until it is destroyed; this one is ours,
    // for WidgetDeleter to release.
    g_object_ref_sink(gtkWindow);
    Presented presented{Kind::TopLevel, WidgetPtr(gtkWindow)};
    presented.fixed = NewDialogContent();
    gtk_container_add(GTK_CONTAINER(gtkWindow), presented.fixed);
    gtk_widget_show(presented.fixed);
    // A window that cannot be resized takes the size its content requests, so the size request
    // Place puts on the GtkFixed sets the client area.
    gtk_window_set_resizable(GTK_WINDOW(gtkWindow), FALSE);
    gtk_window_set_title(GTK_WINDOW(gtkWindow), Text(window).c_str());
    gtk_widget_add_events(gtkWindow, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    const HWND owner = GetParent(window);
    // The main window is an ordinary top-level window; an owned one (a dialog box) stays with
    // its owner, over it and centred on it.
    if (Presented* ownerPresented = Find(owner)) {
      gtk_window_set_transient_for(GTK_WINDOW(gtkWindow), GTK_WINDOW(ownerPresented->widget.get()));
      gtk_window_set_position(GTK_WINDOW(gtkWindow), GTK_WIN_POS_CENTER_ON_PARENT);
      // The position GTK works out is the client area's, centred on the owner's client area; by
      // default a window manager would put its frame there, and the box would sit a title bar low.
      gtk_window_set_gravity(GTK_WINDOW(gtkWindow), GDK_GRAVITY_STATIC);
      gtk_window_set_type_hint(GTK_WINDOW(gtkWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
      atk_object_set_role(gtk_widget_get_accessible(gtkWindow), ATK_ROLE_DIALOG);
    } else {
      gtk_window_set_position(GTK_WINDOW(gtkWindow), GTK_WIN_POS_CENTER);
    }
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(window, GWL_EXSTYLE));
    // An owned window is left out of the taskbar unless it has WS_EX_APPWINDOW; one without an
    // owner is always listed.
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(gtkWindow),
                                     owner != nullptr && (exStyle & WS_EX_APPWINDOW) == 0);
    g_signal_connect(gtkWindow, "delete-event", G_CALLBACK(OnDelete), AsData(window));
    g_signal_connect(gtkWindow, "window-state-event", G_CALLBACK(OnWindowState), AsData(window));
    g_signal_connect(gtkWindow, "key-press-event", G_CALLBACK(OnKeyPress), AsData(window));
    g_signal_connect(gtkWindow, "button-press-event", G_CALLBACK(OnTopLevelButtonPress),
                     AsData(window));
    g_signal_connect(presented.fixed, "draw", G_CALLBACK(OnDraw), AsData(window));
    g_signal_connect_after(gtkWindow, "realize", G_CALLBACK(OnTopLevelRealize), AsData(window));
    g_signal_connect(gtkWindow, "notify::scale-factor", G_CALLBACK(&GtkBackend::OnScaleFactor),
                     this);
    // Before it is shown, a window reports the scale of the monitor it will most likely be on.
    events::DesktopScaleChanged(gtk_widget_get_scale_factor(gtkWindow));
    // The local entry has been moved from after this, so Place gets the stored one.
    auto [it, inserted] = windows_.emplace(window, std::move(presented));
    Place(window, it->second);
    return;
  }

  const std::string className = ClassName(window);
  Presented presented{Kind::Custom, nullptr};
  GtkWidget* widget = nullptr;
  // Class names are compared without regard to case, by ASCII rules whatever the locale. A class
  // that matches none of the branches stays Kind::Custom.
  if (g_ascii_strcasecmp(className.c_str(), WC_BUTTON) == 0) {
    presented.kind = Kind::Button;
    widget = gtk_button_new_with_mnemonic(Mnemonic(Text(window)).c_str());
    g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), AsData(window));
  } else if (g_ascii_strcasecmp(className.c_str(), WC_STATIC) == 0 && (style & 0x1F) == SS_ICON) {
    // The low five bits of a static's style are one number for its type, not separate flags, so
    // they are masked and compared whole. This branch must precede the general static one, which
    // would take icons too.
    presented.kind = Kind::Icon;
    widget = gtk_image_new();
  } else if (g_ascii_strcasecmp(className.c_str(), WC_STATIC) == 0) {
    presented.kind = Kind::Label;
    widget = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(widget), 0.0F);
    gtk_label_set_yalign(GTK_LABEL(widget), 0.0F);
    gtk_label_set_line_wrap(GTK_LABEL(widget), FALSE);
  } else if (g_ascii_strcasecmp(className.c_str(), TRACKBAR_CLASS) == 0) {
    presented.kind = Kind::Trackbar;
    widget = NewTrackbarScale();
    gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
    // Trackbar positions are integers, so the scale rounds to no decimals.
    gtk_scale_set_digits(GTK_SCALE(widget), 0);
    gtk_range_set_round_digits(GTK_RANGE(widget), 0);
    g_signal_connect(widget, "change-value", G_CALLBACK(OnChangeValue), AsData(window));
  } else {
    widget = NewCustomArea();
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(widget, "draw", G_CALLBACK(OnCustomDraw), AsData(window));
    // Connected to run after OnCustomDraw, so that what it draws lies over the window's own
    // drawing.
    g_signal_connect_after(widget, "draw", G_CALLBACK(OnDrawFocus), nullptr);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "tgc-custom");
    g_signal_connect(widget, "button-press-event", G_CALLBACK(OnCustomButtonPress), AsData(window));
  }
  // A new widget's reference is floating, and the container would claim it. Sinking it first makes
  // it ours, the one WidgetDeleter releases.
  g_object_ref_sink(widget);
  presented.widget.reset(widget);
  // Must come before UpdateAccessible below, whose accessibles find the core window through this
  // handle.
  SetWindowOf(widget, window);
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), "tgc-control");
  // Labels and icons never take the focus, and a custom window does only with WS_TABSTOP.
  gtk_widget_set_can_focus(widget, presented.kind == Kind::Button ||
                                       presented.kind == Kind::Trackbar ||
                                       (presented.kind == Kind::Custom && (style & WS_TABSTOP)));
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocusIn), AsData(window));
  ApplyDialogFont(window, widget);
  POINT offset{};
  // Put at 0,0 for now, as Place moves it below. Without a container the widget is still recorded,
  // but lies nowhere.
  if (GtkWidget* container = ContainerFor(window, &offset)) {
    gtk_fixed_put(GTK_FIXED(container), widget, 0, 0);
  }
  auto [it, inserted] = windows_.emplace(window, std::move(presented));
  Place(window, it->second);
  // Comes after the widget is in its container, because a default button can only be made the
  // default inside a window.
  UpdateControl(window, it->second);
  UpdateAccessible(widget, Widget(GetAccessibleLabel(window)));
}

void GtkBackend::WindowDestroyed(HWND window) {
  std::erase_if(timers_, [window](const auto& timer) {
    if (timer.first.first != window) return false;
    // The source goes before its entry, which holds the only id used here to remove it.
    g_source_remove(timer.second);
    return true;
  });
  if (shownMenu_.window == window) shownMenu_ = {};
  Presented* presented = Find(window);
  // Gone for assistive technologies before GTK removes it from its container.
  if (presented != nullptr && presented->kind != Kind::TopLevel) {
    // ShowChild needs the child still in its container, to find the index it reports as removed.
    ShowChild(presented->widget.get(), false);
  }
  windows_.erase(window);
}

void GtkBackend::WindowChanged(HWND window, WindowChange change) {
  Presented* presented = Find(window);
  if (presented == nullptr) return;
  GtkWidget* widget = presented->widget.get();
  switch (change) {
    case WindowChange::Rect:
      Place(window, *presented);
      break;
    case WindowChange::Visibility:
      // Presenting also raises the window. Hiding one goes through ShowChild, which finds no
      // dialog content as its parent and so just changes the visibility.
      if (presented->kind == Kind::TopLevel && (Style(window) & WS_VISIBLE) != 0) {
        gtk_window_present(GTK_WINDOW(widget));
      } else {
        ShowChild(widget, (Style(window) & WS_VISIBLE) != 0);
      }
      break;
    case WindowChange::Enabled:
      // A disabled top-level window is one that a modal dialog owns; GTK's modality already
      // keeps input from it, and its controls should not look disabled.
      if (presented->kind != Kind::TopLevel) {
        gtk_widget_set_sensitive(widget, (Style(window) & WS_DISABLED) == 0);
      }
      break;
    case WindowChange::Focus:
      // A widget that already has the focus is left alone, so a focus change that began in GTK
      // causes no second grab.
      if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
      break;
    case WindowChange::Iconic:
      if (presented->kind != Kind::TopLevel) break;
      if (IsIconic(window)) {
        gtk_window_iconify(GTK_WINDOW(widget));
      } else {
        gtk_window_deiconify(GTK_WINDOW(widget));
      }
      break;
    case WindowChange::Text:
    case WindowChange::ControlState:
    case WindowChange::Icon:
      UpdateControl(window, *presented);
      break;
    case WindowChange::Accessible:
      // A window without a label gives a null widget here, which drops the relation to an earlier
      // label.
      UpdateAccessible(widget, Widget(GetAccessibleLabel(window)));
      break;
  }
}

void GtkBackend::Place(HWND window, Presented& presented) {
  const RECT client = ClientRect(window);
  if (presented.kind == Kind::TopLevel) {
    // Only the size is applied; the position of a top-level window is left to GTK and the window
    // manager.
    gtk_widget_set_size_request(presented.fixed, client.right, client.bottom);
    return;
  }
  POINT offset{};
  GtkWidget* container = ContainerFor(window, &offset);
  if (container == nullptr) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT origin{rect.left, rect.top};
  ScreenToClient(GetParent(window), &origin);
  // The position in the parent's client area plus the parent's offset in the GtkFixed: a control
  // at 8,6 in a panel at 5,30 goes to 13,36.
  gtk_fixed_move(GTK_FIXED(container), presented.widget.get(), origin.x + offset.x,
                 origin.y + offset.y);
  if (presented.kind == Kind::Icon) return;  // an icon control takes its icon's size
  gtk_widget_set_size_request(presented.widget.get(), client.right, client.bottom);
}

void GtkBackend::UpdateControl(HWND window, Presented& presented) {
  GtkWidget* widget = presented.widget.get();
  const std::string text = Text(window);
  switch (presented.kind) {
    case Kind::TopLevel:
      gtk_window_set_title(GTK_WINDOW(widget), text.c_str());
      UpdateIcons(window, presented);
      break;
    case Kind::Button:
      gtk_button_set_label(GTK_BUTTON(widget), Mnemonic(text).c_str());
      // Without this GTK would show the underscores Mnemonic puts in.
      gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
      if ((Style(window) & 0xF) == BS_DEFPUSHBUTTON) {
        // GTK makes a widget the default only if it can be one, so this precedes the grab.
        gtk_widget_set_can_default(widget, TRUE);
        gtk_widget_grab_default(widget);
      }
      break;
    case Kind::Label:
      // With SS_NOPREFIX the text is shown as it stands: "R&D" keeps its "&", which would
      // otherwise underline the D.
      if ((Style(window) & SS_NOPREFIX) != 0) {
        gtk_label_set_text(GTK_LABEL(widget), text.c_str());
      } else {
        gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), Mnemonic(text).c_str());
      }
      break;
    case Kind::Icon:
      UpdateIcons(window, presented);
      break;
    case Kind::Trackbar:
      SyncTrackbar(window, widget);
      SetAccessibleName(widget, text);
      break;
    case Kind::Custom:
      SetAccessibleName(widget, text);
      break;
  }
}

void GtkBackend::RunModalLoop(HWND dialog) {
  Presented* presented = Find(dialog);
  if (presented == nullptr || presented->kind != Kind::TopLevel) return;
  // Modal to its owner; a dialog that owns nothing is the program's main window, which the
  // window manager treats as any other.
  if (GetParent(dialog) != nullptr) {
    GtkWidget* window = presented->widget.get();
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    // GTK tells assistive technologies of no change of modality by itself.
    atk_object_notify_state_change(gtk_widget_get_accessible(window), ATK_STATE_MODAL, TRUE);
  }
  const std::unique_ptr<GMainLoop, MainLoopDeleter> loop(g_main_loop_new(nullptr, FALSE));
  // The map holds a second reference, through which EndModalLoop reaches the loop; the local one
  // keeps the loop alive until g_main_loop_run has returned.
  modalLoops_[dialog].reset(g_main_loop_ref(loop.get()));
  // Blocks here while still dispatching events, so the dialog may be destroyed meanwhile; nothing
  // after this uses its entry in windows_.
  g_main_loop_run(loop.get());
  modalLoops_.erase(dialog);
}

// Does nothing for a dialog with no running loop. Quitting only marks the loop: RunModalLoop
// returns after the current dispatch, and after any loop nested inside it has ended.
void GtkBackend::EndModalLoop(HWND dialog) {
  auto found = modalLoops_.find(dialog);
  if (found != modalLoops_.end()) g_main_loop_quit(found->second.get());
}

void GtkBackend::Announce(HWND window, const std::string& text) {
  // The qualifier is needed because this method's name hides the free function. An announcement
  // for a window without a widget is dropped.
  if (GtkWidget* widget = Widget(window)) gtk::Announce(widget, text);
}

}  // namespace win::gtk
