#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orv::test {

// What a command-line tool did: its exit code and both of its outputs.
struct ProgramRun {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `arguments` to its end (30 s at most); a program that
// does not finish or does not exit normally fails the calling test.
ProgramRun run_program_to_end(const QString& program, const QStringList& arguments);

}  // namespace orv::test
