/*
 * Turns floats into text and back, through the standard library where it has the floating-point
 * overloads and through snprintf, strtof and strtod otherwise. The preprocessor branch at the end
 * picks which set the public functions forward to, while the portable set is compiled either way.
 * The portable reader works on a copy of its input and maps the place where parsing stopped back
 * into the caller's range.
 */
#include "engine/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

std::to_chars_result PortableFloatToChars(char* first, char* last, float value) {
  char buf[32];
  int n = 0;
  // The fewest significant digits that read back as the same float (nine always do).
  for (int digits = 1; digits <= 9; ++digits) {
    // A value such as 0.5 stops at one digit with "0.5", while 16777216 needs eight, since one
    // digit gives "2e+07".
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  // The length leaves out the terminating zero, which is not copied either, so text that fills the
  // range exactly still fits.
  if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buf[i];
  return {first + n, std::errc()};
}

namespace {
float ReadNumber(const char* text, char** end, float) { return std::strtof(text, end); }
double ReadNumber(const char* text, char** end, double) { return std::strtod(text, end); }

template <typename T>
std::from_chars_result PortableFromChars(const char* first, const char* last, T& value) {
  // strtof also takes what from_chars refuses: leading spaces, '+', hexadecimal.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
      *first == '\f' || *first == '\v')
    return {first, std::errc::invalid_argument};
  // strtof needs a terminating zero, which the caller's range need not have.
  std::string text(first, last);
  const std::size_t digitsAt = text[0] == '-' ? 1 : 0;
  if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X'))
    text.resize(digitsAt + 1);  // from_chars reads "0x1" as 0 followed by "x1"
  char* end = nullptr;
  // strtof does not clear errno on success, so an older ERANGE would be taken for this call's.
  errno = 0;
  const T v = ReadNumber(text.c_str(), &end, T{});
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  // ERANGE can also come with a tiny but usable result, so only infinity and zero are refused, and
  // value is then left as it was.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}
}  // namespace

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value) {
  return PortableFromChars(first, last, value);
}
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value) {
  return PortableFromChars(first, last, value);
}

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return PortableFloatToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return PortableFloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return PortableFloatFromChars(first, last, value);
}
#endif

}  // namespace engine
