/*
 * Looks up the dialog's texts by key and language and builds its status lines from them.
 * table_language decides which column of LOW_BOOST_TEXTS is read, or whether the two short English
 * substitutes apply, and low_boost_text then finds the row. The status and preview functions
 * choose a key, fetch its template through low_boost_text and insert the gain with with_value.
 * Nothing here is changed at run time, so the functions can be called in any order.
 */
#include "shell/texts/low_boost_texts.h"

#include "shell/texts/language_codes.h"

#include <array>

namespace orv {

namespace {

struct LowBoostTextRow {
    std::string_view key;
    const char* en;
    const char* kr;
    const char* cn;
    const char* es;
};

// The size must match the number of rows: a spare element would have an empty key and null texts,
// which an empty key would then find. A translation of "ready", "live" or "saved" has to keep the
// literal {value}, or the gain disappears from that language's line.
constexpr std::array<LowBoostTextRow, 12> LOW_BOOST_TEXTS = {{
    {"title", "Haptic Low Boost Gain", "햅틱 로우 부스트 게인", "触觉低电平增强增益", "Ganancia Low Boost háptica"},
    {"description",
     "Boosts quieter final haptic waveforms before they are sent to the DualSense audio channels. It works after the "
     "haptic mix and applies live while the output server is running.",
     "DualSense 오디오 채널로 보내기 전, 최종 햅틱 파형 중 작은 신호를 증폭합니다. 햅틱 믹스가 끝난 뒤 적용되며 출력 서버 "
     "실행 중에도 즉시 반영됩니다.",
     "在最终触觉波形发送到 DualSense 音频通道前放大较弱的信号。它在触觉混合完成后生效，并可在输出服务器运行时实时应用。",
     "Amplifica las señales más débiles de la mezcla háptica final antes de enviarlas a los canales de audio del "
     "DualSense. Se aplica en vivo mientras el servidor está activo."},
    {"gain", "Gain", "게인", "增益", "Ganancia"},
    {"caution", "CAUTION: This is a final-output enhancer, not an effect volume control. Start with low values.",
     "주의: 최종 출력 보정이며 개별 이펙트의 볼륨 조절이 아닙니다. 낮은 값부터 사용하세요.",
     "注意：这是最终输出增强，不是单个效果的音量控制。请从低值开始。",
     "ATENCIÓN: es un realce de salida final, no un volumen de efecto. Empieza con valores bajos."},
    {"apply", "Apply", "적용", "应用", "Aplicar"},
    {"close", "Close", "닫기", "关闭", "Cerrar"},
    {"off", "OFF", "OFF", "OFF", "OFF"},
    {"ready", "Current selection: {value} / not applied", "현재 선택: {value} / 적용 전", "当前选择：{value} / 尚未应用",
     "Selección actual: {value} / sin aplicar"},
    {"live", "Live applied: {value}/10", "실시간 적용됨: {value}/10", "已实时应用：{value}/10",
     "Aplicado en vivo: {value}/10"},
    {"saved", "Saved: {value}/10 / applies automatically when the server starts",
     "저장됨: {value}/10 / 출력 서버 시작 시 자동 적용", "已保存：{value}/10 / 输出服务器启动时自动应用",
     "Guardado: {value}/10 / se aplicará al iniciar el servidor"},
    {"save_failed", "Applied for this session, but the setting could not be saved.",
     "현재 세션에 적용했지만 설정 저장에 실패했습니다.", "已应用到当前会话，但设置保存失败。",
     "Aplicado en esta sesión, pero no se pudo guardar."},
    {"apply_failed", "Saved, but it could not be sent to the running output server.",
     "설정은 저장됐지만 실행 중인 출력 서버로 전송하지 못했습니다.", "设置已保存，但无法发送到正在运行的输出服务器。",
     "Guardado, pero no se pudo enviar al servidor activo."},
}};

// The short English texts for a language outside the table; every other key
// reads as in English.
constexpr std::string_view FALLBACK_DESCRIPTION = "Boosts quieter final haptic waveforms after the haptic mix.";
constexpr std::string_view FALLBACK_CAUTION = "CAUTION: This is a final-output enhancer. Start with low values.";

enum class TableLanguage { EN, KR, CN, ES, FALLBACK };

// Tells real English apart from codes that merely normalise to it. "ko" gives KR and " en " gives
// EN, but "fr" and an empty code normalise to "EN" without being "EN" themselves, so they give
// FALLBACK.
TableLanguage table_language(const QString& code)
{
    const QString trimmed = code.trimmed().toUpper();
    const QString normalized = normalize_language(trimmed);
    // The normalisation reads anything unknown as English; only a real
    // English code gets the full English texts.
    if (normalized == QLatin1String(LANGUAGE_EN) && trimmed != QLatin1String(LANGUAGE_EN)) {
        return TableLanguage::FALLBACK;
    }
    if (normalized == QLatin1String(LANGUAGE_KR)) {
        return TableLanguage::KR;
    }
    if (normalized == QLatin1String(LANGUAGE_CN)) {
        return TableLanguage::CN;
    }
    if (normalized == QLatin1String(LANGUAGE_ES)) {
        return TableLanguage::ES;
    }
    return TableLanguage::EN;
}

// The default branch serves both EN and FALLBACK, which is why a language outside the table still
// gets English for keys without a short substitute.
const char* text_in(const LowBoostTextRow& row, TableLanguage language)
{
    switch (language) {
    case TableLanguage::KR:
        return row.kr;
    case TableLanguage::CN:
        return row.cn;
    case TableLanguage::ES:
        return row.es;
    default:
        return row.en;
    }
}

// Works on a copy because QString::replace edits in place. A text without the placeholder,
// including an empty one, comes back unchanged.
QString with_value(const QString& text, const QString& value)
{
    QString filled = text;
    return filled.replace(QStringLiteral("{value}"), value);
}

}  // namespace

QString low_boost_text(const QString& tooltip_language, std::string_view key)
{
    const TableLanguage language = table_language(tooltip_language);
    // The two substitutes have to be tested before the table scan, since the scan would find the
    // full English row for the same key.
    if (language == TableLanguage::FALLBACK && key == "description") {
        return QString::fromUtf8(FALLBACK_DESCRIPTION.data(), static_cast<qsizetype>(FALLBACK_DESCRIPTION.size()));
    }
    if (language == TableLanguage::FALLBACK && key == "caution") {
        return QString::fromUtf8(FALLBACK_CAUTION.data(), static_cast<qsizetype>(FALLBACK_CAUTION.size()));
    }
    for (const LowBoostTextRow& row : LOW_BOOST_TEXTS) {
        if (row.key == key) {
            return QString::fromUtf8(text_in(row, language));
        }
    }
    return {};
}

QString low_boost_displayed_value(std::int64_t gain, const QString& tooltip_language)
{
    // There is no upper limit here: 3 gives "3/10" and 12 would give "12/10".
    if (gain <= 0) {
        return low_boost_text(tooltip_language, "off");
    }
    return QString::number(gain) + QStringLiteral("/10");
}

QString low_boost_status_text(const LowBoostApplyOutcome& outcome, std::int64_t gain,
                              const QString& tooltip_language)
{
    // A failed save outranks the other two flags, so its message appears whether or not the server
    // runs. After that, applied_live counts only while the server is running.
    if (!outcome.saved) {
        return low_boost_text(tooltip_language, "save_failed");
    }
    if (outcome.server_running) {
        // The "live" and "saved" templates already contain "/10", so they take the bare number:
        // gain 4 gives "Live applied: 4/10".
        return outcome.applied_live ? with_value(low_boost_text(tooltip_language, "live"), QString::number(gain))
                                    : low_boost_text(tooltip_language, "apply_failed");
    }
    return with_value(low_boost_text(tooltip_language, "saved"), QString::number(gain));
}

QString low_boost_preview_text(std::int64_t gain, const QString& tooltip_language)
{
    // The "ready" template has no "/10" of its own, so it takes the displayed value: 4 gives
    // "4/10" and 0 gives the "off" text.
    return with_value(low_boost_text(tooltip_language, "ready"), low_boost_displayed_value(gain, tooltip_language));
}

}  // namespace orv
