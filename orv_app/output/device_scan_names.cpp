/*
 * Holds the text rules that make device names from different sources comparable. Trimming and case
 * changes are done on QString, so they follow Unicode rather than ASCII, and the results go back
 * to UTF-8.
 */
#include "output/device_scan_names.h"

#include "common/qt_text.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace orv {

namespace {

constexpr std::size_t PREVIEW_NAME_COUNT = 4;

}  // namespace

bool is_dualsense_candidate(std::string_view name)
{
    // The keywords are lower-case themselves, so lowering the name is enough to ignore case: "
    // DualSense Speaker" becomes "dualsense speaker" and matches "dualsense". A new keyword must
    // be lower-case too, or it could not match.
    const QString lowered = qt_text(name).trimmed().toLower();
    for (const std::string_view keyword : DUALSENSE_AUDIO_KEYWORDS) {
        if (lowered.contains(qt_text(keyword))) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> dedupe_candidates(const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    QSet<QString> seen;
    for (const std::string& name : names) {
        const QString trimmed = qt_text(name).trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        // Case folding compares letters of every script, not only ASCII.
        const QString key = trimmed.toCaseFolded();
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        // The folded key only decides equality; the trimmed spelling is what is kept, so "
        // Speakers" followed by "SPEAKERS" gives just "Speakers".
        kept.push_back(trimmed.toStdString());
    }
    return kept;
}

std::vector<std::string> trimmed_non_empty_lines(std::string_view text)
{
    std::vector<std::string> lines;
    // Splitting at line feeds and trimming also removes the carriage returns
    // of Windows line ends.
    for (const QString& line : qt_text(text).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.push_back(trimmed.toStdString());
        }
    }
    return lines;
}

std::string preview_device_names(const std::vector<std::string>& names)
{
    if (names.empty()) {
        return "none";
    }
    std::string preview;
    for (std::size_t index = 0; index < names.size() && index < PREVIEW_NAME_COUNT; ++index) {
        if (index > 0) {
            preview += ", ";
        }
        preview += names[index];
    }
    // Five names give "A, B, C, D, ...", while exactly four end without the dots.
    if (names.size() > PREVIEW_NAME_COUNT) {
        preview += ", ...";
    }
    return preview;
}

}  // namespace orv
