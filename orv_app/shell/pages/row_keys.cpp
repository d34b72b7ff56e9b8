/*
 * Turns display names into the keys callbacks are looked up by; both key builders go through
 * `row_key`, so the spelling rule has one home.
 */
#include "shell/pages/row_keys.h"

namespace orv {

QString row_key(std::string_view name)
{
    QString key;
    key.reserve(static_cast<qsizetype>(name.size()));
    for (const QChar character : QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower()) {
        // Nothing takes the place of a removed character, so "A-B" and "ab" share one key.
        if (character == QLatin1Char('-') || character == QLatin1Char('/')) {
            continue;
        }
        key.append(character == QLatin1Char(' ') ? QLatin1Char('_') : character);
    }
    return key;
}

QString row_callback_key(std::string_view name, const char* suffix)
{
    return row_key(name) + QLatin1Char('_') + QLatin1String(suffix);
}

QString advanced_value_key(std::string_view name)
{
    return QStringLiteral("advanced_") + row_key(name) + QStringLiteral("_value");
}

}  // namespace orv
