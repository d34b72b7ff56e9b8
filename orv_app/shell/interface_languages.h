#pragma once

#include "state/app_state.h"

#include <QString>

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

}  // namespace orv
