/*
 * Checks the lookups that turn a key and a language code into a tooltip, and the order in which
 * they fall back. A navigation or action key without a translation gets the English text, a detail
 * key gets a generic sentence in the requested language, picked by what the key contains, and an
 * unknown effect gets its name plus an English description. Expected English texts are mostly read
 * from the tooltip tables, so the tests state which entry is shown rather than repeat its wording.
 */
#include "shell/texts/tooltips.h"

#include "shell/texts/generic_detail_texts.h"
#include "shell/texts/tooltip_tables.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

// Expected generic sentences, compared character by character, so a change of wording in the
// generic detail texts has to be made here too. The Korean and Chinese ones must be read through
// fromUtf8.
const char* const KR_POSITION_RULE =
    "값을 낮추면 더 이른 위치에서 반응합니다. 값을 높이면 더 깊은 위치나 뒤쪽 구간에서 반응합니다.";
const char* const CN_POSITION_RULE = "较低值更早触发；较高值在更深或更靠后的区间触发。";
const char* const ES_CATCH_ALL_RULE = "Ajusta la sensacion, el tiempo y la condicion de salida del efecto seleccionado.";
const char* const EN_TIMING_RULE = "Lower values shorten the timing. Higher values make it last longer.";
const char* const EN_CATCH_ALL_RULE = "Adjust this setting to tune the selected effect.";

// Yields an empty string if the category or key is absent, which is why the fallback test also
// checks that its expected texts are not empty.
QString english_entry(const char* category, const char* key)
{
    return tooltip_tables().english.value(QString::fromLatin1(category)).value(QString::fromUtf8(key));
}

// The translated cases use keys that the translations leave out, so they hold with or without
// those tables in the build. items_count shows two paths: with EN it reaches the timing sentence,
// but with fr, which the generic texts do not know, it ends at the catch-all. pan is in the
// English table, and that entry wins over a generic sentence.
TEST(TooltipFallbacks, MissingTranslationsFallBackToEnglishOrTheGenericText)
{
    const struct {
        const char* what;
        QString actual;
        QString expected;
    } cases[] = {
        {"nav sound_to_haptic KR", nav_tooltip(QStringLiteral("sound_to_haptic"), QStringLiteral("KR")),
         english_entry(TOOLTIP_NAV, "sound_to_haptic")},
        {"action inject_test_packet CN", action_tooltip(QStringLiteral("inject_test_packet"), QStringLiteral("CN")),
         english_entry(TOOLTIP_ACTION, "inject_test_packet")},
        {"action sound_haptic_start ES", action_tooltip(QStringLiteral("sound_haptic_start"), QStringLiteral("ES")),
         english_entry(TOOLTIP_ACTION, "sound_haptic_start")},
        {"detail kerb_r_start_percent CN", detail_tooltip(QStringLiteral("kerb_r_start_percent"), QStringLiteral("CN")),
         QString::fromUtf8(CN_POSITION_RULE)},
        {"detail kerb_r_start_percent ko", detail_tooltip(QStringLiteral("kerb_r_start_percent"), QStringLiteral("ko")),
         QString::fromUtf8(KR_POSITION_RULE)},
        {"detail pulse_timing_offset ES", detail_tooltip(QStringLiteral("pulse_timing_offset"), QStringLiteral("ES")),
         QString::fromUtf8(ES_CATCH_ALL_RULE)},
        {"detail items_count EN", detail_tooltip(QStringLiteral("items_count"), QStringLiteral("EN")),
         QString::fromUtf8(EN_TIMING_RULE)},
        {"detail unknown key, unnormalised code", detail_tooltip(QStringLiteral("items_count"), QStringLiteral("fr")),
         QString::fromUtf8(EN_CATCH_ALL_RULE)},
        {"detail pan EN", detail_tooltip(QStringLiteral("pan"), QStringLiteral("EN")), english_entry(TOOLTIP_DETAIL, "pan")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.expected.isEmpty()) << c.what;
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

// ko stands for KR and zh for CN, while an unknown code such as fr, or an empty one, means
// English. sound_to_haptic has no translation, so for it both sides are the English text.
TEST(TooltipLookups, NormaliseTheLanguageCode)
{
    for (const char* key : {"haptic", "options", "sound_to_haptic"}) {
        EXPECT_EQ(nav_tooltip(QString::fromLatin1(key), QStringLiteral("ko")),
                  nav_tooltip(QString::fromLatin1(key), QStringLiteral("KR")))
            << key;
        EXPECT_EQ(nav_tooltip(QString::fromLatin1(key), QStringLiteral("zh")),
                  nav_tooltip(QString::fromLatin1(key), QStringLiteral("CN")))
            << key;
        EXPECT_EQ(nav_tooltip(QString::fromLatin1(key), QStringLiteral("fr")), nav_tooltip(QString::fromLatin1(key)))
            << key;
    }
    EXPECT_EQ(action_tooltip(QStringLiteral("udp_port"), QString()), english_entry(TOOLTIP_ACTION, "udp_port"));
}

// Without a language argument the lookups use English. An unknown action key gives an empty
// string, unlike an unknown effect or detail key, which gets a generic text.
TEST(TooltipLookups, EnglishReadsTheEnglishTableAndUnknownKeysHaveNoTooltip)
{
    EXPECT_EQ(hud_tooltip(QStringLiteral("Drift")), english_entry(TOOLTIP_HUD, "Drift"));
    EXPECT_EQ(option_tooltip(QStringLiteral("HUD Units")), english_entry(TOOLTIP_OPTION, "HUD Units"));
    EXPECT_TRUE(action_tooltip(QStringLiteral("no_such_control")).isEmpty());
    EXPECT_TRUE(action_tooltip(QStringLiteral("no_such_control"), QStringLiteral("KR")).isEmpty());
    // Only the translations describe the preset shortcut toggle.
    EXPECT_TRUE(action_tooltip(QStringLiteral("preset_shortcut_toggle")).isEmpty());
}

TEST(TooltipLookups, SpanishUdpPortTooltip)
{
    // Without the Spanish table the lookup returns the English text, and the comparison below
    // would fail although the fallback works.
    if (!tooltip_tables().translations.contains(QStringLiteral("ES"))) {
        GTEST_SKIP() << "no Spanish tooltip table in this build";
    }
    EXPECT_EQ(action_tooltip(QStringLiteral("udp_port"), QStringLiteral("ES")),
              QStringLiteral("Puerto UDP donde la app escucha la telemetria Forza Data Out.\n"
                             "Haz clic en el numero para abrir el popup de configuracion del puerto."));
}

// Whatever the language, a control with an English tooltip never shows a blank.
TEST(TooltipLookups, EveryKnownKeyHasATextInEveryLanguage)
{
    // This array and categories are parallel: entry i looks up the keys of category i, so they
    // have to be reordered together. Haptic and trigger share effect_tooltip, which covers both
    // tables.
    const std::function<QString(const QString&, const QString&)> lookups[] = {
        [](const QString& k, const QString& l) { return nav_tooltip(k, l); },
        [](const QString& k, const QString& l) { return action_tooltip(k, l); },
        [](const QString& k, const QString& l) { return effect_tooltip(k, l); },
        [](const QString& k, const QString& l) { return effect_tooltip(k, l); },
        [](const QString& k, const QString& l) { return hud_tooltip(k, l); },
        [](const QString& k, const QString& l) { return option_tooltip(k, l); },
        [](const QString& k, const QString& l) { return detail_tooltip(k, l); },
    };
    const char* const categories[] = {TOOLTIP_NAV,  TOOLTIP_ACTION, TOOLTIP_HAPTIC, TOOLTIP_TRIGGER,
                                      TOOLTIP_HUD, TOOLTIP_OPTION, TOOLTIP_DETAIL};
    for (std::size_t i = 0; i < std::size(categories); ++i) {
        const auto keys = tooltip_tables().english.value(QString::fromLatin1(categories[i])).keys();
        // An empty key list would let the loops below pass without a single check.
        ASSERT_FALSE(keys.isEmpty()) << categories[i];
        for (const char* language : {"EN", "KR", "CN", "ES"}) {
            for (const QString& key : keys) {
                EXPECT_FALSE(lookups[i](key, QString::fromLatin1(language)).trimmed().isEmpty())
                    << categories[i] << "/" << key.toStdString() << " " << language;
            }
        }
    }
}

// Rumble Kerbs is found among the haptic effects and Kerb Wave among the trigger ones, by name
// alone. A name in neither becomes the first line of a generic text, which stays English for KR,
// CN and ES too.
TEST(EffectTooltip, UsesTheEffectTablesThenAGenericDescription)
{
    EXPECT_EQ(effect_tooltip(QStringLiteral("Rumble Kerbs"), QStringLiteral("EN")),
              english_entry(TOOLTIP_HAPTIC, "Rumble Kerbs"));
    EXPECT_EQ(effect_tooltip(QStringLiteral("Kerb Wave"), QStringLiteral("EN")), english_entry(TOOLTIP_TRIGGER, "Kerb Wave"));
    const QString generic = QStringLiteral("Warp Drive\nAdjust this effect's output strength and detailed behavior.");
    for (const char* language : {"EN", "KR", "CN", "ES"}) {
        EXPECT_EQ(effect_tooltip(QStringLiteral("Warp Drive"), QString::fromLatin1(language)), generic) << language;
    }
    // Names are exact: a lower-case effect name is not the effect.
    EXPECT_EQ(effect_tooltip(QStringLiteral("rumble kerbs"), QStringLiteral("EN")),
              QStringLiteral("rumble kerbs\nAdjust this effect's output strength and detailed behavior."));
}

// The field name is the first line and the hint the second. The code is taken as it stands here:
// kr gets the English hint, not the Korean one, and so does an empty code.
TEST(TelemetryTooltip, AddsTheHintForTheExactLanguageCode)
{
    const struct {
        const char* language;
        const char* hint;
    } cases[] = {
        {"EN", "Click the title to choose a telemetry field for this graph card."},
        {"KR", "제목을 클릭하면 이 그래프 카드에 표시할 텔레메트리 항목을 선택합니다."},
        {"CN", "点击标题可选择此图表卡显示的遥测字段。"},
        {"ES", "Haz clic en el titulo para elegir el campo de telemetria de esta tarjeta."},
        {"kr", "Click the title to choose a telemetry field for this graph card."},
        {"", "Click the title to choose a telemetry field for this graph card."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(telemetry_tooltip(QStringLiteral("CurrentEngineRpm"), QString::fromLatin1(c.language)),
                  QStringLiteral("CurrentEngineRpm\n") + QString::fromUtf8(c.hint))
            << c.language;
    }
}

// The flag selects the rule set: false for English, true for the translations. Matching ignores
// case and does not need whole words: items_count has ms inside items, and legend_size has end
// inside legend. Order matters too: slip_pulse_rate is frequency in both sets, although slip makes
// slip_influence a threshold key in the translated one. pan_amp is strength, so pan inside a
// longer key does not make it a balance key.
TEST(GenericDetailRule, FirstMatchingSubstringWins)
{
    using Rule = GenericDetailRule;
    const struct {
        const char* key;
        Rule english;
        Rule translated;
    } cases[] = {
        {"pan", Rule::other, Rule::balance},
        {"BALANCE", Rule::other, Rule::balance},
        {"pan_amp", Rule::strength, Rule::strength},
        {"buzz_hz", Rule::frequency, Rule::frequency},
        {"kick_strong_pulse_duration_ms", Rule::timing, Rule::timing},
        {"slip_pulse_rate", Rule::frequency, Rule::frequency},
        {"items_count", Rule::timing, Rule::timing},
        {"kerb_r_start_percent", Rule::position, Rule::position},
        {"legend_size", Rule::position, Rule::position},
        {"force_level", Rule::strength, Rule::strength},
        {"speed_drop_threshold", Rule::threshold, Rule::threshold},
        {"slip_influence", Rule::other, Rule::threshold},
        {"pulse_timing_offset", Rule::other, Rule::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generic_detail_rule(QString::fromLatin1(c.key), false), c.english) << c.key;
        EXPECT_EQ(generic_detail_rule(QString::fromLatin1(c.key), true), c.translated) << c.key;
    }
}

// The wobble_ keys are in no table, so detail_tooltip goes on to the generic rules. wobble_slip
// shows the two rule sets: slip selects the threshold sentence in Korean and Spanish, but matches
// nothing in English and gives the catch-all.
TEST(GenericDetailText, UsesTheLanguagesOwnRulesForKeysOutsideTheTable)
{
    const struct {
        const char* key;
        const char* language;
        const char* expected;
    } cases[] = {
        {"wobble_hz", "EN", "Lower values feel slower/deeper. Higher values feel faster/sharper."},
        {"wobble_hz", "CN", "较低值感觉更慢、更深；较高值感觉更快、更锐利。"},
        {"wobble_slip", "EN", "Adjust this setting to tune the selected effect."},
        {"wobble_slip", "KR", "값을 낮추면 더 빨리 반응합니다. 값을 높이면 더 강한 텔레메트리 신호가 필요합니다."},
        {"wobble_slip", "ES", "Valores bajos reaccionan antes. Valores altos requieren una señal de telemetria mas fuerte."},
        {"wobble_amp", "ES", "Valores bajos reducen la salida. Valores altos hacen que el efecto sea mas fuerte."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail_tooltip(QString::fromLatin1(c.key), QString::fromLatin1(c.language)), QString::fromUtf8(c.expected))
            << c.key << " " << c.language;
    }
    // Balance texts exist only in the translations.
    EXPECT_EQ(generic_detail_text(QStringLiteral("pan"), QStringLiteral("CN")),
              QStringLiteral("左右输出位置。5:5 为居中，较低值偏左，较高值偏右。"));
    // An unknown code gets the English table text, else the catch-all.
    EXPECT_EQ(generic_detail_text(QStringLiteral("tone"), QStringLiteral("fr")), english_entry(TOOLTIP_DETAIL, "tone"));
}

}  // namespace
}  // namespace orv
