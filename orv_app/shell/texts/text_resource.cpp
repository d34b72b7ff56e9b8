/*
 * Reads a JSON table from Qt's resource system and reports failure as an empty optional.
 */
#include "shell/texts/text_resource.h"

#include <QFile>

namespace orv {

std::optional<nlohmann::json> load_text_resource(const QString& file_name)
{
    QFile file(QStringLiteral(":/texts/") + file_name);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The final false turns off parse exceptions, so invalid JSON gives a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace orv
