/*
 * Finds tooltip texts in the loaded tables and picks a substitute when one is missing. Most public
 * functions name a category and leave the rest to localized_tooltip, which tries the translation
 * and then falls back. Effects first need their category worked out from the defaults tables, and
 * detail keys are checked against the English table before a generic text is chosen. Telemetry
 * hints are built here without the tables.
 */
#include "shell/texts/tooltips.h"

#include "common/qt_text.h"
#include "settings_model/effect_defaults.h"
#include "shell/texts/generic_detail_texts.h"
#include "shell/texts/language_codes.h"
#include "shell/texts/tooltip_tables.h"

namespace orv {
namespace {

constexpr const char* GENERIC_EFFECT_DESCRIPTION = "Adjust this effect's output strength and detailed behavior.";

QString english_tooltip(const char* category, const QString& key)
{
    // QHash::value returns an empty default for an absent category or key, so an unknown name ends
    // as an empty string.
    return tooltip_tables().english.value(QString::fromLatin1(category)).value(key);
}

// The English text is what an English user sees; other languages take their
// translation when there is one, and otherwise must never show a blank where
// English has text.
QString localized_tooltip(const char* category, const QString& key, const QString& language)
{
    const QString code = normalize_language(language);
    const QString english = english_tooltip(category, key);
    if (code == QLatin1String(LANGUAGE_EN)) {
        return english;
    }
    const auto& translations = tooltip_tables().translations;
    const QString translated =
        translations.value(code).value(QString::fromLatin1(category)).value(key);
    // An empty translation counts as missing, so a blank or non-string entry in a language file
    // cannot hide the fallback.
    if (!translated.isEmpty()) {
        return translated;
    }
    // The category is compared by content, since it arrives as a plain character pointer. The
    // normalised code is passed on, so "ko" reaches the generic texts as "KR".
    if (qstrcmp(category, TOOLTIP_DETAIL) == 0) {
        return generic_detail_text(key, code);
    }
    return english;
}

template <typename Rows>
bool names_effect(const Rows& rows, const QString& name)
{
    for (const auto& row : rows) {
        if (qt_text(row.name) == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString nav_tooltip(const QString& page_id, const QString& language)
{
    return localized_tooltip(TOOLTIP_NAV, page_id, language);
}

QString action_tooltip(const QString& key, const QString& language)
{
    return localized_tooltip(TOOLTIP_ACTION, key, language);
}

QString hud_tooltip(const QString& hud_name, const QString& language)
{
    return localized_tooltip(TOOLTIP_HUD, hud_name, language);
}

QString option_tooltip(const QString& card_title, const QString& language)
{
    return localized_tooltip(TOOLTIP_OPTION, card_title, language);
}

QString effect_tooltip(const QString& effect_name, const QString& language)
{
    // Haptic names are tested first, so a name found in both tables would take its haptic
    // description.
    if (names_effect(HAPTIC_EFFECT_DEFAULTS, effect_name)) {
        return localized_tooltip(TOOLTIP_HAPTIC, effect_name, language);
    }
    if (names_effect(TRIGGER_EFFECT_DEFAULTS, effect_name)) {
        return localized_tooltip(TOOLTIP_TRIGGER, effect_name, language);
    }
    // This sentence is English for every language, and the newline keeps the name on a line of its
    // own.
    return effect_name + QLatin1Char('\n') + QString::fromLatin1(GENERIC_EFFECT_DESCRIPTION);
}

QString telemetry_tooltip(const QString& item_name, const QString& language)
{
    QString hint = QStringLiteral("Click the title to choose a telemetry field for this graph card.");
    if (language == QLatin1String(LANGUAGE_KR)) {
        hint = QStringLiteral("제목을 클릭하면 이 그래프 카드에 표시할 텔레메트리 항목을 선택합니다.");
    } else if (language == QLatin1String(LANGUAGE_CN)) {
        hint = QStringLiteral("点击标题可选择此图表卡显示的遥测字段。");
    } else if (language == QLatin1String(LANGUAGE_ES)) {
        hint = QStringLiteral("Haz clic en el titulo para elegir el campo de telemetria de esta tarjeta.");
    }
    return item_name + QLatin1Char('\n') + hint;
}

// Keys outside the English table take the generic text for the code as given:
// an unnormalised code other than "EN" (say "fr") therefore reads the English
// catch-all rather than a rule chosen from the key's name.
QString detail_tooltip(const QString& detail_key, const QString& language)
{
    // value() returns a temporary, and binding it to a const reference keeps it alive until the
    // function ends.
    const auto& english_details = tooltip_tables().english.value(QString::fromLatin1(TOOLTIP_DETAIL));
    if (english_details.contains(detail_key)) {
        // Being listed in English is what counts here: a key that exists only in a translation
        // file goes on to the generic texts.
        return localized_tooltip(TOOLTIP_DETAIL, detail_key, language);
    }
    if (language != QLatin1String(LANGUAGE_EN)) {
        return generic_detail_text(detail_key, language);
    }
    return english_generic_detail_text(detail_key);
}

}  // namespace orv
