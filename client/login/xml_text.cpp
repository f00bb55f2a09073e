#include "client/login/xml_text.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with one '?' for each input character the target cannot take: a UTF-8 sequence is
// skipped whole, a GBK lead byte with its trail byte.
std::string Convert(std::string_view in, const char* to, const char* from, bool fromUtf8) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    out.reserve(in.size() * 3 / 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char chunk[1024];
    while (srcLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, static_cast<size_t>(dst - chunk));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or a cut sequence at the end (EINVAL): one '?' and step over the character.
        out.push_back('?');
        size_t skip = 1;
        unsigned char c = static_cast<unsigned char>(*src);
        if (fromUtf8) {
            if (c >= 0xF0) skip = 4;
            else if (c >= 0xE0) skip = 3;
            else if (c >= 0xC0) skip = 2;
        } else if (c >= 0x81 && c <= 0xFE && srcLeft > 1) {
            unsigned char trail = static_cast<unsigned char>(src[1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) skip = 2;
        }
        if (skip > srcLeft) skip = srcLeft;
        src += skip;
        srcLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToClientText(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8", true); }

std::string ClientTextToUtf8(std::string_view text) { return Convert(text, "UTF-8", "GBK", false); }
