/*
 * Finds a game's preset folder and reads a preset file into a JSON object. Reading goes through
 * fixed stages: bytes, removal of a byte-order mark, UTF-8 check, then parsing with a depth limit.
 * A failure at any stage gives an empty result rather than an exception, so one bad file does not
 * stop the caller's loop.
 */
#include "persistence/preset_loader_files.h"

#include "common/platform_paths.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>

#include <algorithm>

namespace orv {

namespace {

std::optional<QByteArray> read_file_bytes(const std::string& path)
{
    const QString file_path = QString::fromStdString(path);
    if (!QFileInfo(file_path).isFile()) {
        return std::nullopt;
    }
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll cannot report a failure in its return value, so the file's error state is checked to
    // keep a partial read from passing as a whole file.
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

QByteArray without_byte_order_mark(const QByteArray& bytes)
{
    static const QByteArray utf8_bom("\xEF\xBB\xBF");
    return bytes.startsWith(utf8_bom) ? bytes.sliced(utf8_bom.size()) : bytes;
}

bool is_valid_utf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of holding it
    // back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is converted to a string, so this otherwise unread
    // variable is needed before hasError means anything.
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// A preset file is a few levels deep. Deeper nesting is refused so that the
// recursive copies of unknown payloads can never exhaust the stack.
constexpr int MAX_PRESET_FILE_DEPTH = 64;

std::optional<nlohmann::ordered_json> parse_object(const QByteArray& bytes)
{
    int deepest = 0;
    // Returning true keeps every parsed value; the callback only records the greatest depth, which
    // is judged once parsing has ended.
    const auto track_depth = [&deepest](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        deepest = std::max(deepest, depth);
        return true;
    };
    try {
        // The last argument turns parse exceptions off: a syntax error then yields a discarded
        // value, which is not an object and is refused below.
        auto document = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), track_depth, false);
        if (!document.is_object() || deepest > MAX_PRESET_FILE_DEPTH) {
            return std::nullopt;
        }
        return document;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string preset_folder_for_game(const std::string& root, GameMode game)
{
    const std::string game_folder = join_native_path(root, game_mode_value(game));
    return QFileInfo(QString::fromStdString(game_folder)).isDir() ? game_folder : root;
}

std::optional<nlohmann::ordered_json> read_preset_file(const std::string& path)
{
    const std::optional<QByteArray> bytes = read_file_bytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    const QByteArray text = without_byte_order_mark(*bytes);
    if (!is_valid_utf8(text)) {
        return std::nullopt;
    }
    return parse_object(text);
}

}  // namespace orv
