#include "platform/win/gtk/gtk_accessibles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/win/accessibility.h"
#include "platform/win/backend.h"
#include "platform/win/common_controls.h"
#include "platform/win/window.h"

// After every window-system header (see gtk_backend.cpp).
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

using namespace win;

namespace win::gtk {
namespace {

constexpr const char* kWindowKey = "tgc-window";

HWND WindowOf(GtkWidget* widget) {
  return widget != nullptr ? static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kWindowKey))
                           : nullptr;
}

HWND WindowOfAccessible(gpointer accessible) {
  return WindowOf(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
}

std::optional<AccessibleValue> ValueOf(gpointer accessible) {
  const HWND window = WindowOfAccessible(accessible);
  return window != nullptr ? GetAccessibleValue(window) : std::nullopt;
}

std::string TextOf(gpointer accessible) {
  const std::optional<AccessibleValue> value = ValueOf(accessible);
  return value ? value->text : std::string();
}

// --- a dialog's content: a GtkFixed whose accessible lists what a user can perceive ---

struct TgcContent {
  GtkFixed parent;
};
struct TgcContentClass {
  GtkFixedClass parent;
};
struct TgcContentAccessible {
  GtkContainerAccessible parent;
};
struct TgcContentAccessibleClass {
  GtkContainerAccessibleClass parent;
};

G_DEFINE_TYPE(TgcContentAccessible, tgc_content_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)
G_DEFINE_TYPE(TgcContent, tgc_content, GTK_TYPE_FIXED)

bool Perceivable(GtkWidget* child) {
  if (!gtk_widget_get_visible(child)) return false;
  if (!GTK_IS_IMAGE(child)) return true;
  const char* name = atk_object_get_name(gtk_widget_get_accessible(child));
  return name != nullptr && name[0] != '\0';
}

std::vector<GtkWidget*> PerceivableChildren(GtkWidget* content) {
  std::vector<GtkWidget*> perceivable;
  GList* children = gtk_container_get_children(GTK_CONTAINER(content));
  for (GList* link = children; link != nullptr; link = link->next) {
    if (Perceivable(GTK_WIDGET(link->data))) perceivable.push_back(GTK_WIDGET(link->data));
  }
  g_list_free(children);
  return perceivable;
}

int IndexOf(const std::vector<GtkWidget*>& children, GtkWidget* child) {
  const auto found = std::find(children.begin(), children.end(), child);
  return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

// A child's own accessible finds its index among its parent's accessible children, not among
// all the widgets of the container, once it knows its parent.
void Adopt(AtkObject* content, AtkObject* child) {
  if (child->accessible_parent != content) atk_object_set_parent(child, content);
}

gint ContentChildCount(AtkObject* accessible) {
  GtkWidget* content = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  return content != nullptr ? static_cast<gint>(PerceivableChildren(content).size()) : 0;
}

AtkObject* ContentChild(AtkObject* accessible, gint index) {
  GtkWidget* content = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  if (content == nullptr || index < 0) return nullptr;
  const std::vector<GtkWidget*> children = PerceivableChildren(content);
  if (static_cast<std::size_t>(index) >= children.size()) return nullptr;
  AtkObject* child = gtk_widget_get_accessible(children[static_cast<std::size_t>(index)]);
  Adopt(accessible, child);
  return ATK_OBJECT(g_object_ref(child));
}

// Children come and go for assistive technologies as they are shown and hidden (ShowChild),
// not as GTK adds and removes them.
gint IgnoreContainerChange(GtkContainer*, GtkWidget*, gpointer) { return 1; }

void tgc_content_accessible_class_init(TgcContentAccessibleClass* klass) {
  AtkObjectClass* atkClass = ATK_OBJECT_CLASS(klass);
  atkClass->get_n_children = ContentChildCount;
  atkClass->ref_child = ContentChild;
  GtkContainerAccessibleClass* containerClass = GTK_CONTAINER_ACCESSIBLE_CLASS(klass);
  containerClass->add_gtk = IgnoreContainerChange;
  containerClass->remove_gtk = IgnoreContainerChange;
}
void tgc_content_accessible_init(TgcContentAccessible*) {}

void tgc_content_class_init(TgcContentClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tgc_content_accessible_get_type());
}
void tgc_content_init(TgcContent*) {}

// --- a custom window: a drawing area whose accessible shows its owner's value ---

struct TgcArea {
  GtkDrawingArea parent;
};
struct TgcAreaClass {
  GtkDrawingAreaClass parent;
};
struct TgcAreaAccessible {
  GtkWidgetAccessible parent;
  gchar* told;  // the value text assistive technologies were last told of
};
struct TgcAreaAccessibleClass {
  GtkWidgetAccessibleClass parent;
};

void AreaTextInit(AtkTextIface* iface);
void AreaValueInit(AtkValueIface* iface);

G_DEFINE_TYPE_WITH_CODE(TgcAreaAccessible, tgc_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, AreaTextInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, AreaValueInit))
G_DEFINE_TYPE(TgcArea, tgc_area, GTK_TYPE_DRAWING_AREA)

// Offsets count characters; -1 as an end is the end of the text.
gchar* AreaText(AtkText* accessible, gint start, gint end) {
  const std::string text = TextOf(accessible);
  const glong length = g_utf8_strlen(text.c_str(), -1);
  const glong from = std::clamp<glong>(start, 0, length);
  const glong to = end < 0 ? length : std::clamp<glong>(end, from, length);
  return g_utf8_substring(text.c_str(), from, to);
}

gint AreaCharacterCount(AtkText* accessible) {
  return static_cast<gint>(g_utf8_strlen(TextOf(accessible).c_str(), -1));
}

gunichar AreaCharacter(AtkText* accessible, gint offset) {
  const std::string text = TextOf(accessible);
  if (offset < 0 || offset >= g_utf8_strlen(text.c_str(), -1)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(text.c_str(), offset));
}

gint NoCaret(AtkText*) { return -1; }

// A shown value is one word, one line and one sentence: any unit but a character is all of it.
gchar* AreaString(AtkText* accessible, gint offset, AtkTextGranularity granularity, gint* start,
                  gint* end) {
  const gint length = AreaCharacterCount(accessible);
  if (offset < 0 || offset >= length) {
    *start = *end = 0;
    return g_strdup("");
  }
  *start = granularity == ATK_TEXT_GRANULARITY_CHAR ? offset : 0;
  *end = granularity == ATK_TEXT_GRANULARITY_CHAR ? offset + 1 : length;
  return AreaText(accessible, *start, *end);
}

void AreaTextInit(AtkTextIface* iface) {
  iface->get_text = AreaText;
  iface->get_character_count = AreaCharacterCount;
  iface->get_character_at_offset = AreaCharacter;
  iface->get_caret_offset = NoCaret;
  iface->get_string_at_offset = AreaString;
}

void AreaValueAndText(AtkValue* accessible, gdouble* value, gchar** text) {
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  if (value != nullptr) *value = shown ? shown->current : 0.0;
  if (text != nullptr) *text = shown ? g_strdup(shown->text.c_str()) : nullptr;
}

AtkRange* AreaRange(AtkValue* accessible) {
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  return shown ? atk_range_new(shown->minimum, shown->maximum, nullptr) : nullptr;
}

// Read-only: a drawing shows its value; nothing but its owner changes it.
void AreaValueInit(AtkValueIface* iface) {
  iface->get_value_and_text = AreaValueAndText;
  iface->get_range = AreaRange;
}

// The value text is the description too: Orca 43 reads a status bar's name, role and
// description when it gets the focus and from where-am-I, but neither its text nor its value.
const gchar* AreaDescription(AtkObject* accessible) {
  const gchar* told = reinterpret_cast<TgcAreaAccessible*>(accessible)->told;
  return told[0] != '\0'
             ? told
             : ATK_OBJECT_CLASS(tgc_area_accessible_parent_class)->get_description(accessible);
}

void AreaAccessibleFinalize(GObject* object) {
  g_free(reinterpret_cast<TgcAreaAccessible*>(object)->told);
  G_OBJECT_CLASS(tgc_area_accessible_parent_class)->finalize(object);
}

void tgc_area_accessible_class_init(TgcAreaAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = AreaAccessibleFinalize;
  ATK_OBJECT_CLASS(klass)->get_description = AreaDescription;
}
void tgc_area_accessible_init(TgcAreaAccessible* accessible) { accessible->told = g_strdup(""); }

void tgc_area_class_init(TgcAreaClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tgc_area_accessible_get_type());
  gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_DRAWING_AREA);
}
void tgc_area_init(TgcArea*) {}

// The value text changed: the text interface's events, then the value's and the description's.
void TellNewText(TgcAreaAccessible* accessible) {
  const std::string text = TextOf(accessible);
  if (text == accessible->told) return;
  const auto length = [](const char* s) { return static_cast<gint>(g_utf8_strlen(s, -1)); };
  if (accessible->told[0] != '\0') {
    g_signal_emit_by_name(accessible, "text-remove", 0, length(accessible->told), accessible->told);
  }
  g_free(accessible->told);
  accessible->told = g_strdup(text.c_str());
  if (!text.empty()) {
    g_signal_emit_by_name(accessible, "text-insert", 0, length(accessible->told), accessible->told);
  }
  g_object_notify(G_OBJECT(accessible), "accessible-value");
  g_object_notify(G_OBJECT(accessible), "accessible-description");
}

// --- a trackbar: a scale whose accessible value is in its owner's units ---

struct TgcScale {
  GtkScale parent;
};
struct TgcScaleClass {
  GtkScaleClass parent;
};
struct TgcScaleAccessible {
  GtkScaleAccessible parent;
};
struct TgcScaleAccessibleClass {
  GtkScaleAccessibleClass parent;
};

void ScaleValueInit(AtkValueIface* iface);

G_DEFINE_TYPE_WITH_CODE(TgcScaleAccessible, tgc_scale_accessible, GTK_TYPE_SCALE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, ScaleValueInit))
G_DEFINE_TYPE(TgcScale, tgc_scale, GTK_TYPE_SCALE)

// GTK's own value of a scale, in trackbar positions, for a trackbar whose owner gave none.
AtkValueIface* positionValue = nullptr;

LRESULT TrackbarQuery(HWND trackbar, UINT message) { return SendMessage(trackbar, message, 0, 0); }

// How many of the owner's units one trackbar position is; 0 when there is no owner's value or
// no range to map.
double UnitsPerPosition(HWND trackbar, const std::optional<AccessibleValue>& value) {
  const auto positions = static_cast<double>(TrackbarQuery(trackbar, TBM_GETRANGEMAX) -
                                             TrackbarQuery(trackbar, TBM_GETRANGEMIN));
  if (!value || positions <= 0.0) return 0.0;
  return (value->maximum - value->minimum) / positions;
}

void ScaleValueAndText(AtkValue* accessible, gdouble* value, gchar** text) {
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  if (!shown) {
    positionValue->get_value_and_text(accessible, value, text);
    return;
  }
  if (value != nullptr) *value = shown->current;
  if (text != nullptr) *text = g_strdup(shown->text.c_str());
}

AtkRange* ScaleRange(AtkValue* accessible) {
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  return shown ? atk_range_new(shown->minimum, shown->maximum, nullptr)
               : positionValue->get_range(accessible);
}

gdouble ScaleIncrement(AtkValue* accessible) {
  const HWND trackbar = WindowOfAccessible(accessible);
  const double units = UnitsPerPosition(trackbar, ValueOf(accessible));
  if (units <= 0.0) return positionValue->get_increment(accessible);
  return units * static_cast<double>(TrackbarQuery(trackbar, TBM_GETLINESIZE));
}

// A value set by assistive technology moves the trackbar as the user would, so its owner hears
// of it; a value that maps to no position is ignored.
void ScaleSetValue(AtkValue* accessible, gdouble value) {
  const HWND trackbar = WindowOfAccessible(accessible);
  if (trackbar == nullptr) return;
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  const double units = UnitsPerPosition(trackbar, shown);
  const double low = static_cast<double>(TrackbarQuery(trackbar, TBM_GETRANGEMIN));
  const double high = static_cast<double>(TrackbarQuery(trackbar, TBM_GETRANGEMAX));
  const double position = units > 0.0 ? low + (value - shown->minimum) / units : value;
  if (!std::isfinite(position)) return;
  events::TrackbarScrolled(trackbar, static_cast<int>(std::lround(std::clamp(position, low, high))),
                           TB_THUMBPOSITION);
}

void ScaleValueInit(AtkValueIface* iface) {
  positionValue = static_cast<AtkValueIface*>(g_type_interface_peek_parent(iface));
  iface->get_value_and_text = ScaleValueAndText;
  iface->get_range = ScaleRange;
  iface->get_increment = ScaleIncrement;
  iface->set_value = ScaleSetValue;
}

// Orca 43 speaks a slider's value from the "valuetext" attribute where there is one, and
// otherwise formats the number itself, to the increment's precision rather than as the owner
// shows it.
AtkAttributeSet* ScaleAttributes(AtkObject* accessible) {
  AtkAttributeSet* attributes =
      ATK_OBJECT_CLASS(tgc_scale_accessible_parent_class)->get_attributes(accessible);
  const std::optional<AccessibleValue> shown = ValueOf(accessible);
  if (!shown) return attributes;
  auto* valueText = g_new(AtkAttribute, 1);
  valueText->name = g_strdup("valuetext");
  valueText->value = g_strdup(shown->text.c_str());
  return g_slist_prepend(attributes, valueText);
}

void tgc_scale_accessible_class_init(TgcScaleAccessibleClass* klass) {
  ATK_OBJECT_CLASS(klass)->get_attributes = ScaleAttributes;
}
void tgc_scale_accessible_init(TgcScaleAccessible*) {}

void tgc_scale_class_init(TgcScaleClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tgc_scale_accessible_get_type());
}
void tgc_scale_init(TgcScale*) {}

// Replaces the targets of the accessible's `relation` with `target` (or none), and keeps the
// targets' `reverse` relations in step.
void Relate(AtkObject* accessible, AtkRelationType relation, AtkRelationType reverse,
            AtkObject* target) {
  AtkRelationSet* set = atk_object_ref_relation_set(accessible);
  std::vector<AtkObject*> stale;
  if (AtkRelation* old = atk_relation_set_get_relation_by_type(set, relation)) {
    GPtrArray* targets = atk_relation_get_target(old);
    for (guint i = 0; i < targets->len; ++i) {
      auto* existing = static_cast<AtkObject*>(g_ptr_array_index(targets, i));
      if (existing != target) stale.push_back(existing);
    }
  }
  const bool present =
      target != nullptr && atk_relation_set_contains_target(set, relation, target) != FALSE;
  g_object_unref(set);
  for (AtkObject* existing : stale) {
    atk_object_remove_relationship(accessible, relation, existing);
    atk_object_remove_relationship(existing, reverse, accessible);
  }
  if (target != nullptr && !present) {
    atk_object_add_relationship(accessible, relation, target);
    atk_object_add_relationship(target, reverse, accessible);
  }
}

}  // namespace

GtkWidget* NewDialogContent() { return GTK_WIDGET(g_object_new(tgc_content_get_type(), nullptr)); }

GtkWidget* NewCustomArea() { return GTK_WIDGET(g_object_new(tgc_area_get_type(), nullptr)); }

GtkWidget* NewTrackbarScale() {
  return GTK_WIDGET(
      g_object_new(tgc_scale_get_type(), "orientation", GTK_ORIENTATION_HORIZONTAL, nullptr));
}

void SetWindowOf(GtkWidget* widget, HWND window) {
  g_object_set_data(G_OBJECT(widget), kWindowKey, window);
}

void ShowChild(GtkWidget* child, bool visible) {
  GtkWidget* content = gtk_widget_get_parent(child);
  const bool tracked =
      content != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(content, tgc_content_get_type());
  const int before = tracked ? IndexOf(PerceivableChildren(content), child) : -1;
  gtk_widget_set_visible(child, visible);
  if (!tracked) return;
  const int after = IndexOf(PerceivableChildren(content), child);
  if ((before < 0) == (after < 0)) return;
  AtkObject* contentAccessible = gtk_widget_get_accessible(content);
  AtkObject* childAccessible = gtk_widget_get_accessible(child);
  if (after >= 0) {
    Adopt(contentAccessible, childAccessible);
    g_signal_emit_by_name(contentAccessible, "children-changed::add", after, childAccessible);
  } else {
    g_signal_emit_by_name(contentAccessible, "children-changed::remove", before, childAccessible);
  }
}

void UpdateAccessible(GtkWidget* widget, GtkWidget* label) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const HWND window = WindowOf(widget);
  if (G_TYPE_CHECK_INSTANCE_TYPE(accessible, tgc_area_accessible_get_type())) {
    atk_object_set_role(accessible, GetAccessibleRole(window) == AccessibleRole::Status
                                        ? ATK_ROLE_STATUSBAR
                                        : ATK_ROLE_DRAWING_AREA);
    TellNewText(reinterpret_cast<TgcAreaAccessible*>(accessible));
  } else if (G_TYPE_CHECK_INSTANCE_TYPE(accessible, tgc_scale_accessible_get_type())) {
    g_object_notify(G_OBJECT(accessible), "accessible-value");
  }
  Relate(accessible, ATK_RELATION_LABELLED_BY, ATK_RELATION_LABEL_FOR,
         label != nullptr ? gtk_widget_get_accessible(label) : nullptr);
}

// ATK 2.46 (Debian 12) gives an announcement no politeness: the text goes alone, and the
// assistive technology chooses how to speak it.
void Announce(GtkWidget* widget, const std::string& text) {
  g_signal_emit_by_name(gtk_widget_get_accessible(widget), "announcement", text.c_str());
}

}  // namespace win::gtk
