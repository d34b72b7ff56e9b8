#pragma once

#include <QString>

namespace orv {

// Tooltip and description texts in the tooltip language ("EN", "KR", "CN" or
// "ES"; codes are normalised, so "ko" reads as "KR"). A missing translation
// falls back to the English text, or for detail keys to the generic text of
// that language. An empty result means the control has no tooltip.
QString nav_tooltip(const QString& page_id, const QString& language = QStringLiteral("EN"));
QString action_tooltip(const QString& key, const QString& language = QStringLiteral("EN"));
QString hud_tooltip(const QString& hud_name, const QString& language = QStringLiteral("EN"));
QString option_tooltip(const QString& card_title, const QString& language = QStringLiteral("EN"));

// The haptic or trigger effect's description; an unknown name gets the name
// and a generic sentence. The effect pages show its first non-blank line as
// the row summary.
QString effect_tooltip(const QString& effect_name, const QString& language);

// The item name and a hint on choosing the graph's field. Only the exact codes
// "KR", "CN" and "ES" get a translated hint.
QString telemetry_tooltip(const QString& item_name, const QString& language);

// The description of a detail slider, switch or choice. Keys without a text
// of their own get the generic text chosen from the key's name.
QString detail_tooltip(const QString& detail_key, const QString& language);

}  // namespace orv
