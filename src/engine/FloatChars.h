#pragma once
// Floats to and from text the way std::to_chars / std::from_chars do (shortest text that reads
// back to the same value; no locale, no leading spaces or '+'). Standard libraries without the
// floating-point overloads (the browser toolchain's) get a fallback with the same results.
#include <charconv>
#include <system_error>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The fallback itself, built everywhere so that it is tested against the standard library.
std::to_chars_result PortableFloatToChars(char* first, char* last, float value);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value);

}  // namespace engine
