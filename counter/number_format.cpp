/*
 * Writes out a counter's number as text and decides which sign and which blank wheels go with it.
 * FormattedText takes the wheels' digits from ComputeTargets and puts sign, prefix, marks and
 * suffix round them; SpokenText swaps the marks in a copy of the state's format and hands that on.
 * ShownSign and FormattedText settle the sign through one helper, so both follow the same rule.
 * Nothing is kept between calls.
 */
#include "counter/number_format.h"

#include <langinfo.h>

#include <algorithm>
#include <vector>

#include "counter/counter_state.h"
#include "counter/wheel_animation.h"

namespace {

// A minus needs a digit other than 0 among the targets: -1000 on three integer wheels is cropped
// to 000, so it gets no minus, and under kAlways it gets a plus.
SignShown SignFor(SignMode mode, double value, const std::vector<std::int32_t>& targets) {
  if (mode == SignMode::kHidden) return SignShown::kNone;
  bool showsDigit = false;
  for (std::int32_t digit : targets) showsDigit = showsDigit || digit != 0;
  if (value < 0.0 && showsDigit) return SignShown::kMinus;
  return mode == SignMode::kAlways ? SignShown::kPlus : SignShown::kNone;
}

// Decodes one code point from `text` at `at`, moving `at` past it; U+FFFD for a malformed byte,
// which it skips alone.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    length = 1;
    point = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
  }
  // The length is still 0 for a stray continuation byte or a lead of 0xF8 and above. The second
  // test keeps a sequence cut off by the end of the text from being read past it.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return U'\uFFFD';
  }
  for (int i = 1; i < length; ++i) {
    // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives U+FFFD
    // and then "A".
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return U'\uFFFD';
    }
    // Each continuation byte adds six bits: E2 88 92 goes from 0x2 to 0x88 to 0x2212.
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  at += length;
  return point;
}

}  // namespace

// The marks are copied into strings at once, since a later nl_langinfo or setlocale call may
// overwrite the storage returned.
LocaleMarks CurrentLocaleMarks() { return {nl_langinfo(RADIXCHAR), nl_langinfo(THOUSEP)}; }

NumberFormat ResolveFormat(const FormatRequest& request, const LocaleMarks& locale) {
  NumberFormat format;
  format.sign = request.sign;
  if (request.decimalMark != nullptr) {
    format.decimalMark = *request.decimalMark == '\0' ? locale.decimalMark : request.decimalMark;
  }
  switch (request.grouping) {
    case Grouping::kNone:
      break;
    case Grouping::kLocale:
      format.groupSeparator = locale.groupSeparator.empty() ? kThinGap : locale.groupSeparator;
      break;
    case Grouping::kGap:
      format.groupSeparator = kThinGap;
      break;
  }
  format.prefix = request.prefix;
  format.suffix = request.suffix;
  format.blankLeadingZeros = request.blankLeadingZeros;
  return format;
}

std::size_t LeadingBlankWheels(const CounterState& state) {
  if (!state.format.blankLeadingZeros) return 0;
  const std::size_t integerCount =
      std::min(state.wheels.size(),
               static_cast<std::size_t>(std::max(state.digitCount - state.decimalCount, 0)));
  // Positions are tested, not targets, so a wheel stops counting as blank as soon as it leaves 0.
  // With four integer wheels the count ends at 3 at most, which spares the units wheel.
  std::size_t count = 0;
  while (count + 1 < integerCount && state.wheels[count]->position == 0.0) ++count;
  return count;
}

SignShown ShownSign(const CounterState& state) {
  if (state.format.sign == SignMode::kHidden) return SignShown::kNone;
  return SignFor(state.format.sign, state.value, ComputeTargets(state));
}

std::string FormattedText(const CounterState& state, const NumberFormat& format) {
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  const std::size_t integerCount = targets.size() - static_cast<std::size_t>(state.decimalCount);

  std::string text;
  switch (SignFor(format.sign, state.value, targets)) {
    case SignShown::kMinus:
      text += kMinusSign;
      break;
    case SignShown::kPlus:
      text += kPlusSign;
      break;
    case SignShown::kNone:
      break;
  }
  text += format.prefix;
  // Leading zeros go, but the units digit stays: "00000.0" reads "0.0".
  std::size_t first = 0;
  while (first + 1 < integerCount && targets[first] == 0) ++first;
  // Two wheels that are both decimal still read "0.25", not ".25".
  if (integerCount == 0) text += '0';
  for (std::size_t i = first; i < integerCount; ++i) {
    // The digits still to come decide the place, so groups line up from the units. On 000123 the
    // first digit written also has three to come, and the test against `first` keeps a separator
    // from leading the number.
    if (i != first && (integerCount - i) % 3 == 0) text += format.groupSeparator;
    text += static_cast<char>('0' + targets[i]);
  }
  if (integerCount < targets.size()) {
    text += format.decimalMark.empty() ? "." : format.decimalMark;
    for (std::size_t i = integerCount; i < targets.size(); ++i) {
      text += static_cast<char>('0' + targets[i]);
    }
  }
  return text + format.suffix;
}

std::string SpokenText(const CounterState& state, const LocaleMarks& locale) {
  NumberFormat spoken = state.format;
  if (spoken.decimalMark.empty()) spoken.decimalMark = locale.decimalMark;
  // Where the locale has no separator this empties it, so a face grouped by thin gaps is read as
  // one run of digits.
  if (!spoken.groupSeparator.empty()) spoken.groupSeparator = locale.groupSeparator;
  return FormattedText(state, spoken);
}

std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) NextCodePoint(utf8, at);
  return count;
}

std::wstring WideText(const std::string& utf8) {
  std::wstring wide;
  for (std::size_t at = 0; at < utf8.size();) {
    // With the 32-bit wchar_t of Linux each code point takes one element, so the length agrees
    // with CharacterCount.
    wide += static_cast<wchar_t>(NextCodePoint(utf8, at));
  }
  return wide;
}
