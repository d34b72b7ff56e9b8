/*
 * Folds free-form language codes into four fixed ones, so other code can compare them exactly.
 */
#include "shell/texts/language_codes.h"

namespace orv {

QString normalize_language(const QString& code)
{
    // Trimming and upper-casing come first because the comparisons below are exact: " ko " becomes
    // "KO" and then "KR".
    const QString upper = code.trimmed().toUpper();
    if (upper == QLatin1String("KO")) {
        return QString::fromLatin1(LANGUAGE_KR);
    }
    if (upper == QLatin1String("ZH")) {
        return QString::fromLatin1(LANGUAGE_CN);
    }
    if (upper == QLatin1String("ESP")) {
        return QString::fromLatin1(LANGUAGE_ES);
    }
    if (upper == QLatin1String(LANGUAGE_KR) || upper == QLatin1String(LANGUAGE_CN) ||
        upper == QLatin1String(LANGUAGE_ES)) {
        return upper;
    }
    return QString::fromLatin1(LANGUAGE_EN);
}

}  // namespace orv
