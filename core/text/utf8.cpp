#include "text/utf8.hpp"

#include <cstdint>

namespace talmo {

// A wide character holds a whole code point here; where it holds half of one
// (UTF-16), both directions would have to pair surrogates.
static_assert(sizeof(wchar_t) == 4, "wide strings of 32-bit code points");

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string EncodeUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t w : text) {
        uint32_t c = static_cast<uint32_t>(w);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const uint8_t lead = static_cast<uint8_t>(bytes[i++]);
        if (lead < 0x80) {
            out += wchar_t(lead);
            continue;
        }
        // The sequence's length and the range of its second byte, which is
        // what rules out overlong forms, surrogates and values past U+10FFFF.
        int length = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead == 0xE0) length = 3, lo = 0xA0;
        else if (lead == 0xED) length = 3, hi = 0x9F;
        else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
        else if (lead == 0xF0) length = 4, lo = 0x90;
        else if (lead == 0xF4) length = 4, hi = 0x8F;
        else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
        if (length == 0) {
            out += wchar_t(kReplacement);
            continue;
        }
        uint32_t c = lead & (0x7F >> length);
        int k = 1;
        for (; k < length && i < n; ++k, ++i) {
            const uint8_t b = static_cast<uint8_t>(bytes[i]);
            if (b < lo || b > hi) break;
            c = (c << 6) | (b & 0x3F);
            lo = 0x80, hi = 0xBF;
        }
        out += wchar_t(k == length ? c : kReplacement);
    }
    return out;
}

}  // namespace talmo
