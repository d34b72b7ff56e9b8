/*
 * Writes every message through one function as a timestamp with milliseconds, a level prefix and
 * the text. Information has no prefix, and std::endl flushes each line as it ends.
 */
#include "ondrel/server_log.h"

#include <QDateTime>

namespace orv::ondrel {

void ServerLog::write(std::ostream& stream, std::string_view prefix, std::string_view text)
{
    const std::string stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    stream << stamp << ' ' << prefix << text << std::endl;
}

void ServerLog::info(std::string_view text)
{
    write(out_, "", text);
}

void ServerLog::warning(std::string_view text)
{
    write(out_, "warning: ", text);
}

void ServerLog::error(std::string_view text)
{
    write(err_, "error: ", text);
}

}  // namespace orv::ondrel
