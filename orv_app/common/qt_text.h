#pragma once

#include <QString>

#include <string_view>

namespace orv {

// A UTF-8 text of the core (std::string or a literal's view) as a QString.
inline QString qt_text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orv
