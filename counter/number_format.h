// How a counter writes its number beyond the digits on its wheels: a sign, a decimal mark, group
// separators, a prefix and a suffix in cells of their own, and leading zeros left blank. Every
// option is off in a new NumberFormat, and a counter with such a format shows its wheels alone,
// exactly as before the options existed (the counter window never sets them).
//
// The texts are the ones drawn, already chosen: a host that follows a locale reads its marks with
// CurrentLocaleMarks and writes them in. Pure: no drawing and no windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

class CounterState;

enum class SignMode : std::int32_t {
  kHidden,    // no sign cell; a negative value's wheels show the digits of the value as printed
  kNegative,  // a sign cell, with a minus for a negative value and blank otherwise
  kAlways,    // a sign cell, with a minus for a negative value and a plus otherwise
};

// The sign the sign cell shows. It follows the value at once, while the wheels roll to it.
enum class SignShown : std::int32_t { kNone, kMinus, kPlus };

inline constexpr const char* kMinusSign = "\u2212";
inline constexpr const char* kPlusSign = "+";
// The separator that is a thin gap between groups: a narrow cell with nothing in it.
inline constexpr const char* kThinGap = "\u2009";

struct NumberFormat {
  SignMode sign = SignMode::kHidden;
  std::string decimalMark;     // between the integer and the decimal wheels; empty for none
  std::string groupSeparator;  // between groups of three integer wheels; empty for none
  std::string prefix;          // before the wheels (after the sign)
  std::string suffix;          // after the wheels
  // The integer wheels left of the first significant one, but never the units wheel, show
  // blank where they would show 0.
  bool blankLeadingZeros = false;

  auto operator<=>(const NumberFormat&) const = default;
};

// The marks of the locale of the calling thread (LC_NUMERIC): its decimal mark, and its group
// separator, empty where the locale groups no digits (C and POSIX).
struct LocaleMarks {
  std::string decimalMark;
  std::string groupSeparator;
};
LocaleMarks CurrentLocaleMarks();

// What stands between groups of three integer wheels, as a host asks for it.
enum class Grouping : std::int32_t {
  kNone,
  kLocale,  // the locale's group separator, or a thin gap where the locale has none
  kGap,     // a thin gap
};

// The options as the widget, the one-call painter and render_face take them, the marks written
// out with the locale's: `decimalMark` null for none, empty for the locale's.
struct FormatRequest {
  SignMode sign = SignMode::kHidden;
  const char* decimalMark = nullptr;
  Grouping grouping = Grouping::kNone;
  std::string prefix;
  std::string suffix;
  bool blankLeadingZeros = false;
};
NumberFormat ResolveFormat(const FormatRequest& request, const LocaleMarks& locale);

// The leading integer wheels that stand on 0 and are not the units wheel, with blank leading
// zeros; 0 without. They show blank, and so does the 0 of the wheel right of them, which a digit
// leaves or comes to; the group separators right of them hide.
std::size_t LeadingBlankWheels(const CounterState& state);

// The sign that `state.format` has the sign cell show for `state.value`: a minus only where the
// wheels show a digit other than 0, so that -0.01 on one decimal wheel reads "0.0".
SignShown ShownSign(const CounterState& state);

// The number the wheels roll to, written with the cells of `format` in their order (sign, prefix,
// digits and marks, suffix) and without leading zeros but the units digit, as a person reads it
// out: "−1,234.50 km". The digits are those of the state's targets (TargetText is this text with
// a format whose options are all off); everything else comes from
// `format`, which need not be the state's own: a screen reader's text writes the locale's marks
// where the face shows a thin gap. Without a decimal mark, "." sets the decimal places apart.
std::string FormattedText(const CounterState& state, const NumberFormat& format);

// FormattedText as a screen reader is to read it: with the locale's marks where the face shows
// none (its decimal places still set apart) or groups its digits.
std::string SpokenText(const CounterState& state, const LocaleMarks& locale);

// The number of characters (Unicode code points) of a UTF-8 text.
std::size_t CharacterCount(const std::string& utf8);

// A UTF-8 text as the drawing library's wide characters; a malformed byte counts as U+FFFD.
std::wstring WideText(const std::string& utf8);

#pragma GCC visibility pop
