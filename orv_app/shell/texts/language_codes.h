#pragma once

#include <QString>

namespace orv {

// The four tooltip languages and the two main interface languages.
inline constexpr const char* LANGUAGE_EN = "EN";
inline constexpr const char* LANGUAGE_KR = "KR";
inline constexpr const char* LANGUAGE_CN = "CN";
inline constexpr const char* LANGUAGE_ES = "ES";

// Upper-cased, with the usual aliases folded in ("KO" → "KR", "ZH" → "CN",
// "ESP" → "ES"); an empty or unknown code becomes "EN".
QString normalize_language(const QString& code);

}  // namespace orv
