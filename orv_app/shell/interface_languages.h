#pragma once

#include "state/app_state.h"

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The two language choices every widget builder reads: the main interface
// language for labels and the tooltip language for tooltips.
struct InterfaceLanguages {
    QString main;
    QString tooltip;
};

inline InterfaceLanguages interface_languages(const AppState& state)
{
    return {QString::fromStdString(state.options.main_ui_language),
            QString::fromStdString(state.options.tooltip_language)};
}

// The languages' names in their menus.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> LANGUAGE_MENU_LABELS = {{
    {"EN", "English"},
    {"ES", "Spanish"},
    {"KR", "Korean"},
    {"CN", "Chinese"},
}};

// A language menu's entry: "English [EN]", or the bare code when it has no name.
inline QString language_menu_entry(std::string_view code)
{
    const QString code_text = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    for (const auto& [known, name] : LANGUAGE_MENU_LABELS) {
        if (known == code) {
            return QStringLiteral("%1 [%2]").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                                 code_text);
        }
    }
    return code_text;
}

}  // namespace orv
