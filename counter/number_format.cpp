#include "counter/number_format.h"

#include <langinfo.h>

#include <vector>

#include "counter/counter_state.h"
#include "counter/wheel_animation.h"

namespace {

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
  if (length == 0 || at + length > text.size()) {
    ++at;
    return U'\uFFFD';
  }
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return U'\uFFFD';
    }
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  at += length;
  return point;
}

}  // namespace

LocaleMarks CurrentLocaleMarks() { return {nl_langinfo(RADIXCHAR), nl_langinfo(THOUSEP)}; }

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
  if (integerCount == 0) text += '0';
  for (std::size_t i = first; i < integerCount; ++i) {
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

std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) NextCodePoint(utf8, at);
  return count;
}

std::wstring WideText(const std::string& utf8) {
  std::wstring wide;
  for (std::size_t at = 0; at < utf8.size();) {
    wide += static_cast<wchar_t>(NextCodePoint(utf8, at));
  }
  return wide;
}
