#pragma once
// The XML library speaks UTF-8; the client's texts are GBK bytes. These convert at that edge.
#include <string>
#include <string_view>

// UTF-8 to GBK; a character GBK lacks, or a broken sequence, becomes '?'.
std::string Utf8ToClientText(std::string_view utf8);
// GBK to UTF-8; a broken byte becomes '?'.
std::string ClientTextToUtf8(std::string_view text);
