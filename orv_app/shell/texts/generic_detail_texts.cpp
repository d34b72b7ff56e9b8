/*
 * Chooses a general hint for a setting from the words in its key. generic_detail_rule sorts the
 * key into a rule, and text_for picks that rule's sentence from the table of the language. Korean,
 * Chinese and Spanish go this way in generic_detail_text, while every other language code first
 * looks for an exact entry in the English tooltip table. english_generic_detail_text applies the
 * rules to the English sentences directly.
 */
#include "shell/texts/generic_detail_texts.h"

#include "shell/texts/language_codes.h"
#include "shell/texts/tooltip_tables.h"

#include <initializer_list>

namespace orv {
namespace {

// The tables below fill these members by position, and all have the same type, so a sentence in
// the wrong place compiles and shows up under the wrong rule. A new member needs an entry at the
// same position in all four tables.
struct GenericTexts {
    const char* balance;
    const char* frequency;
    const char* timing;
    const char* position;
    const char* strength;
    const char* threshold;
    const char* other;
};

// The balance entry is not reached in this table: the only rule lookup for it passes `translated`
// as false, and that never yields balance.
constexpr GenericTexts ENGLISH_TEXTS{
    "",
    "Lower values feel slower/deeper. Higher values feel faster/sharper.",
    "Lower values shorten the timing. Higher values make it last longer.",
    "Lower values trigger earlier. Higher values trigger later or deeper in the range.",
    "Lower values reduce the effect. Higher values make the output stronger.",
    "Lower values react sooner. Higher values require a stronger telemetry signal.",
    "Adjust this setting to tune the selected effect.",
};

constexpr GenericTexts KOREAN_TEXTS{
    "좌우 출력 배치입니다. 5:5는 중앙, 낮은 값은 왼쪽, 높은 값은 오른쪽에 더 가깝게 배치합니다.",
    "값을 낮추면 더 느리고 깊게 느껴집니다. 값을 높이면 더 빠르고 날카롭게 느껴집니다.",
    "값을 낮추면 시간이 짧아집니다. 값을 높이면 더 오래 지속됩니다.",
    "값을 낮추면 더 이른 위치에서 반응합니다. 값을 높이면 더 깊은 위치나 뒤쪽 구간에서 반응합니다.",
    "값을 낮추면 출력이 약해집니다. 값을 높이면 더 강하게 느껴집니다.",
    "값을 낮추면 더 빨리 반응합니다. 값을 높이면 더 강한 텔레메트리 신호가 필요합니다.",
    "선택한 이펙트의 감각, 타이밍, 출력 조건을 조정합니다.",
};

constexpr GenericTexts CHINESE_TEXTS{
    "左右输出位置。5:5 为居中，较低值偏左，较高值偏右。",
    "较低值感觉更慢、更深；较高值感觉更快、更锐利。",
    "较低值缩短时间；较高值让效果持续更久。",
    "较低值更早触发；较高值在更深或更靠后的区间触发。",
    "较低值减弱输出；较高值让反馈更强。",
    "较低值更早响应；较高值需要更强的遥测信号。",
    "调整所选效果的感觉、时机和输出条件。",
};

// The first two literals have no comma between them and form one sentence; a comma there would
// make eight initializers for seven members.
constexpr GenericTexts SPANISH_TEXTS{
    "Distribucion izquierda/derecha de la salida. 5:5 queda centrado; valores bajos favorecen la izquierda y "
    "valores altos la derecha.",
    "Valores bajos se sienten mas lentos y profundos. Valores altos se sienten mas rapidos y afilados.",
    "Valores bajos acortan el tiempo. Valores altos hacen que dure mas.",
    "Valores bajos reaccionan antes. Valores altos reaccionan mas tarde o mas profundo en el recorrido.",
    "Valores bajos reducen la salida. Valores altos hacen que el efecto sea mas fuerte.",
    "Valores bajos reaccionan antes. Valores altos requieren una señal de telemetria mas fuerte.",
    "Ajusta la sensacion, el tiempo y la condicion de salida del efecto seleccionado.",
};

// Plain case-sensitive substring search, so the key must already be in lower case and the parts
// have to be written that way.
bool contains_any(const QString& key, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (key.contains(QLatin1String(part))) {
            return true;
        }
    }
    return false;
}

const char* text_for(const GenericTexts& texts, GenericDetailRule rule)
{
    switch (rule) {
    case GenericDetailRule::balance: return texts.balance;
    case GenericDetailRule::frequency: return texts.frequency;
    case GenericDetailRule::timing: return texts.timing;
    case GenericDetailRule::position: return texts.position;
    case GenericDetailRule::strength: return texts.strength;
    case GenericDetailRule::threshold: return texts.threshold;
    case GenericDetailRule::other: return texts.other;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new rule is not handled.
    return texts.other;
}

const GenericTexts* translated_texts(const QString& language)
{
    if (language == QLatin1String(LANGUAGE_KR)) {
        return &KOREAN_TEXTS;
    }
    if (language == QLatin1String(LANGUAGE_CN)) {
        return &CHINESE_TEXTS;
    }
    if (language == QLatin1String(LANGUAGE_ES)) {
        return &SPANISH_TEXTS;
    }
    // Null stands for English and for unknown codes alike, and sends generic_detail_text to its
    // English lookup.
    return nullptr;
}

}  // namespace

// The first matching group wins, so the order of the tests is part of the result: "brake_start_ms"
// contains both "ms" and "start" and is timing, and "strength_threshold" is strength. Parts match
// inside longer words as well, so a new key or part should be checked against all the earlier
// groups.
GenericDetailRule generic_detail_rule(const QString& key, bool translated)
{
    const QString lower = key.toLower();
    // These two must equal the whole key, because as a substring "pan" would also match a word
    // like "expand".
    if (translated && (lower == QLatin1String("balance") || lower == QLatin1String("pan"))) {
        return GenericDetailRule::balance;
    }
    if (contains_any(lower, {"hz", "frequency", "rate"})) {
        return GenericDetailRule::frequency;
    }
    if (contains_any(lower, {"ms", "duration", "delay", "cooldown"})) {
        return GenericDetailRule::timing;
    }
    if (contains_any(lower, {"start", "end", "position", "zone"})) {
        return GenericDetailRule::position;
    }
    if (contains_any(lower, {"strength", "force", "amp", "amplitude", "percent"})) {
        return GenericDetailRule::strength;
    }
    // With `translated` set, "wheel_slip" is a threshold; without it the same key falls through to
    // other.
    if (lower.contains(QLatin1String("threshold")) || (translated && lower.contains(QLatin1String("slip")))) {
        return GenericDetailRule::threshold;
    }
    return GenericDetailRule::other;
}

QString english_generic_detail_text(const QString& key)
{
    return QString::fromUtf8(text_for(ENGLISH_TEXTS, generic_detail_rule(key, false)));
}

QString generic_detail_text(const QString& key, const QString& language)
{
    if (const GenericTexts* texts = translated_texts(language)) {
        return QString::fromUtf8(text_for(*texts, generic_detail_rule(key, true)));
    }
    // The key is looked up exactly as given, without lowering its case. A missing section or key
    // yields an empty text, and then the general sentence is used rather than one chosen by rule,
    // so an unlisted "start_ms" gets no timing hint here although english_generic_detail_text
    // would give one.
    const QString english =
        tooltip_tables().english.value(QString::fromLatin1(TOOLTIP_DETAIL)).value(key);
    return english.isEmpty() ? QString::fromUtf8(ENGLISH_TEXTS.other) : english;
}

}  // namespace orv
