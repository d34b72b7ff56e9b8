// Sivaron: the sound-to-haptic bridge that Korvane starts beside itself.
#include "sivaron/sivaron_program.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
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
    return orv::sivaron::run_sivaron(arguments, std::cout, std::cerr);
}
