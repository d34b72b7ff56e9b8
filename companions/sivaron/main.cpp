// Sivaron: the sound-to-haptic bridge that Korvane starts beside itself.
#include "common/app_version.h"
#include "sivaron/sivaron_program.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Qt decodes the command line with the system's conventions, so device
    // names outside ASCII arrive intact.
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype index = 1; index < given.size(); ++index) {
        arguments.push_back(given[index].toStdString());
    }
    if (const std::optional<std::string> version = orv::version_reply("Sivaron", arguments)) {
        std::cout << *version;
        return 0;
    }
    return orv::sivaron::run_sivaron(arguments, std::cout, std::cerr);
}
