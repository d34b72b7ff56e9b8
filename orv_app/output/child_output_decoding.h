#pragma once

#include <QByteArrayView>

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Names understood by decode_child_output besides the codec names Qt knows.
inline constexpr std::string_view UTF8_ENCODING = "UTF-8";
// The system's ANSI code page (the locale's encoding on Unix).
inline constexpr std::string_view SYSTEM_CODE_PAGE_ENCODING = "system code page";
// Korean Windows' code page; Qt knows it as "CP949" or, where the codec
// library lacks that name, as its subset "EUC-KR".
inline constexpr std::string_view KOREAN_CODE_PAGE_ENCODING = "CP949";

// Companion programs print in UTF-8 or, on older Windows setups, in the
// system's code page, which on Korean systems is 949.
std::vector<std::string> default_child_output_encodings();

// Decodes a child program's output to UTF-8 text: the first encoding that
// decodes without error and without a replacement character wins; otherwise
// the first that decoded without error; otherwise UTF-8 with replacement
// characters. Encodings this system cannot decode are skipped.
// Threading: safe on any thread.
std::string decode_child_output(QByteArrayView output);
std::string decode_child_output(QByteArrayView output, const std::vector<std::string>& encodings);

}  // namespace orv
