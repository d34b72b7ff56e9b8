/*
 * Starts a child process, waits for it and hands back its exit code and both outputs; the failed
 * expectations here do not stop the calling test.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace orv::test {

ProgramRun run_program_to_end(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace orv::test
