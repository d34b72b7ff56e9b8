/*
 * Finds the saved main UI scale before the Qt application object exists and hands it to Qt through
 * the environment. startup_settings_path locates the settings file, read_startup_main_ui_scale
 * pulls one value out of it, and the normalize overloads reduce that value to an offered scale.
 * apply_startup_main_ui_scale then writes the factor text, which has to happen before the
 * application object is created. Problems with the file's content end in the default scale instead
 * of stopping the start.
 */
#include "shell/startup_scale.h"

#include "common/numeric.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store.h"
#include "persistence/settings_store_error.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cmath>
#include <cstdlib>
#include <limits>

namespace orv {

namespace {

constexpr std::int64_t DEFAULT_MAIN_UI_SCALE = 100;

// A whole decimal number with an optional sign, surrounding blanks allowed.
std::optional<std::int64_t> whole_number_from_text(const std::string& text)
{
    // Text such as " +110 " gives 110, while "1.5", an empty text or a number beyond 64 bits fails
    // the conversion and gives no value.
    const QString trimmed = QString::fromStdString(text).trimmed();
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> whole_number_from_json(const nlohmann::ordered_json& value)
{
    // The JSON library counts unsigned numbers as integers too, so the unsigned case is split off
    // first: a value above the signed maximum is capped, because a plain cast could turn it
    // negative.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto unsigned_value = value.get<std::uint64_t>();
            if (unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::numeric_limits<std::int64_t>::max();
            }
            return static_cast<std::int64_t>(unsigned_value);
        }
        return value.get<std::int64_t>();
    }
    // A fraction is cut before the nearest scale is sought: 95.9 becomes 95, which ties between 90
    // and 100 and so gives 90. Infinities and NaN have no whole part and give no value.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        return truncate_to_int(number);
    }
    if (value.is_string()) {
        return whole_number_from_text(value.get<std::string>());
    }
    return std::nullopt;
}

// The running executable's folder, asked of the system.
std::optional<QString> executable_directory()
{
#if defined(Q_OS_WIN)
    wchar_t path[32768];
    // The system returns the full buffer size when the path was cut off, so a length that reaches
    // the size is treated as a failure just like 0.
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    if (length == 0 || length >= std::size(path)) {
        return std::nullopt;
    }
    return QFileInfo(QString::fromWCharArray(path, static_cast<qsizetype>(length))).absolutePath();
#elif defined(Q_OS_LINUX)
    // The link in /proc names the running binary itself, independent of the working directory and
    // of how the program was called.
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (target.isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(target).absolutePath();
#else
    return std::nullopt;
#endif
}

}  // namespace

std::string startup_settings_path(const char* argv0)
{
    QString directory = executable_directory().value_or(QString());
    if (directory.isEmpty()) {
        // A relative argv0 is resolved against the current directory, so this must run before
        // anything changes that directory.
        directory = QFileInfo(QString::fromLocal8Bit(argv0 ? argv0 : "")).absolutePath();
    }
    return settings_file_path(settings_root_for(QDir::cleanPath(directory).toStdString()));
}

std::int64_t normalize_main_ui_scale(std::int64_t percent)
{
    // Starting with the first scale guarantees a result from the list. For 118 the distances are
    // 28, 18, 8 and 7, so 125 is chosen.
    std::int64_t nearest = MAIN_UI_SCALE_VALUES.front();
    // Distances as doubles: a saturated percent must not overflow.
    double nearest_distance = std::abs(static_cast<double>(percent) - static_cast<double>(nearest));
    for (const std::int64_t scale : MAIN_UI_SCALE_VALUES) {
        const double distance = std::abs(static_cast<double>(percent) - static_cast<double>(scale));
        if (distance < nearest_distance) {  // strict: a tie keeps the smaller scale
            nearest = scale;
            nearest_distance = distance;
        }
    }
    return nearest;
}

std::int64_t normalize_main_ui_scale(const nlohmann::ordered_json& value)
{
    return normalize_main_ui_scale(whole_number_from_json(value).value_or(DEFAULT_MAIN_UI_SCALE));
}

std::int64_t read_startup_main_ui_scale(const std::optional<std::string>& settings_path)
{
    std::optional<nlohmann::ordered_json> snapshot;
    try {
        // Only SettingsStoreError is turned into the default; any other exception type passes on
        // to the caller.
        snapshot = load_settings_snapshot(settings_path);
    } catch (const SettingsStoreError&) {
        return DEFAULT_MAIN_UI_SCALE;
    }
    if (!snapshot || !snapshot->is_object()) {
        return DEFAULT_MAIN_UI_SCALE;
    }
    // The iterators found here point into `snapshot`, which therefore has to stay alive until the
    // value is normalized.
    const auto options = snapshot->find("options");
    if (options == snapshot->end() || !options->is_object()) {
        return DEFAULT_MAIN_UI_SCALE;
    }
    const auto scale = options->find("main_ui_scale");
    if (scale == options->end()) {
        return DEFAULT_MAIN_UI_SCALE;
    }
    return normalize_main_ui_scale(*scale);
}

QString qt_scale_factor_text(std::int64_t percent)
{
    // QString::number ignores the user's locale, so the separator is a point even where a comma is
    // customary.
    return QString::number(static_cast<double>(percent) / 100.0, 'f', 2);
}

void apply_startup_main_ui_scale(std::int64_t percent)
{
    // The percent is written as given, without normalizing, so callers should pass an already
    // normalized scale.
    qputenv("QT_SCALE_FACTOR", qt_scale_factor_text(percent).toLatin1());
}

}  // namespace orv
