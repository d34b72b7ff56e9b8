#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace orv {

// Category names shared by the English table and the translations.
inline constexpr const char* TOOLTIP_NAV = "nav";
inline constexpr const char* TOOLTIP_ACTION = "action";
inline constexpr const char* TOOLTIP_HAPTIC = "haptic";
inline constexpr const char* TOOLTIP_TRIGGER = "trigger";
inline constexpr const char* TOOLTIP_HUD = "hud";
inline constexpr const char* TOOLTIP_OPTION = "option";
inline constexpr const char* TOOLTIP_DETAIL = "detail";

// key → text
using TooltipCategory = QHash<QString, QString>;
// category → key → text
using TooltipTable = QHash<QString, TooltipCategory>;

struct TooltipTables {
    TooltipTable english;
    // "KR", "CN", "ES" → the assembled translation; a language whose table is
    // not part of the build has no entry and falls back to English.
    QHash<QString, TooltipTable> translations;
};

// Loaded once from the compiled-in tables (tooltips_en.json and
// tooltips_<kr|cn|es>.json); safe to call from any thread.
const TooltipTables& tooltip_tables();

// The English table file: {category: {key: text}}.
TooltipTable english_tooltip_table(const nlohmann::json& document);

// A translation file holds three layers, applied in this order so that later
// entries replace earlier ones: "literal" {category: {key: text}}, then
// "detail_translations" {detail key: text} merged into the detail category,
// then "additions" {category: {key: text}}.
TooltipTable assemble_tooltip_translation(const nlohmann::json& document);

}  // namespace orv
