// Text between the interpreter's wide strings (one code point per wchar_t)
// and the UTF-8 that file names, codecs and messages use.  Both directions
// stand a character that is not Unicode's (a surrogate, a value past
// U+10FFFF, a malformed or truncated byte sequence) with U+FFFD, so that a
// bad character costs that character only, never the rest of the string.
#ifndef TALMO_TEXT_UTF8_HPP
#define TALMO_TEXT_UTF8_HPP

#include <string>
#include <string_view>

namespace talmo {

std::string EncodeUtf8(std::wstring_view text);
// Each maximal ill-formed part of the bytes gives one U+FFFD.
std::wstring DecodeUtf8(std::string_view bytes);

}  // namespace talmo

#endif
