/*
 * Lists playback devices by running a system command and reading the lines it prints: a PowerShell
 * script on Windows, pactl elsewhere. The command is built, run with a time limit, and its outcome
 * becomes either a failed listing with a reason or a list of names passed through
 * dedupe_candidates. Choosing the program, parsing and judging a run take their input as
 * arguments, so each can be used without starting a process.
 */
#include "output/system_audio_listing.h"

#include "output/device_scan_names.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace orv {

namespace {

constexpr const char* DEFAULT_SYSTEM_ROOT = "C:\\WINDOWS";
constexpr const char* POWERSHELL_RELATIVE_PATH = "System32\\WindowsPowerShell\\v1.0\\powershell.exe";

// Render endpoints in state 1 (active) first, as "{endpoint} ({device})" when
// both names are set, then every sound device whose status is OK. Output is
// switched to UTF-8 so that names in any script come through.
constexpr std::string_view WINDOWS_AUDIO_LISTING_SCRIPT = R"PS(
$ErrorActionPreference = 'Stop'
[Console]::OutputEncoding = [System.Text.Encoding]::UTF8
$renderRoot = 'HKLM:\SOFTWARE\Microsoft\Windows\CurrentVersion\MMDevices\Audio\Render'
$endpointNameKey = '{a45c254e-df1c-4efd-8020-67d146a850e0},2'
$deviceNameKey = '{b3f8fa53-0004-438e-9003-51a46e139bfc},6'
foreach ($endpoint in Get-ChildItem -Path $renderRoot) {
  $state = (Get-ItemProperty -Path $endpoint.PSPath -Name DeviceState -ErrorAction SilentlyContinue).DeviceState
  if ($state -ne 1) { continue }
  $properties = Get-ItemProperty -Path (Join-Path $endpoint.PSPath 'Properties') -ErrorAction SilentlyContinue
  if ($null -eq $properties) { continue }
  $endpointName = $properties.$endpointNameKey
  $deviceName = $properties.$deviceNameKey
  if ($endpointName -and $deviceName) { "$endpointName ($deviceName)" }
  elseif ($endpointName) { "$endpointName" }
  elseif ($deviceName) { "$deviceName" }
}
Get-CimInstance -ClassName Win32_SoundDevice | Where-Object { $_.Status -eq 'OK' } | ForEach-Object { $_.Name }
)PS";

constexpr const char* WINDOWS_LISTING_FAILED = "Windows audio-device fallback failed: ";

#ifdef Q_OS_WIN
bool file_exists_on_disk(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).isFile();
}

// An unset variable gives no value and a set but empty one gives an empty string.
// windows_powershell_program treats both alike and uses its default root.
std::optional<std::string> environment_system_root()
{
    if (!qEnvironmentVariableIsSet("SystemRoot")) {
        return std::nullopt;
    }
    return qEnvironmentVariable("SystemRoot").toStdString();
}
#else

// Columns are separated by tabs and the name is the second, so "0\tsink_a\tdriver" gives "sink_a".
// A line without a tab gives an empty string, as there is no second column to read.
std::string pactl_sink_name(const QString& line)
{
    const QStringList columns = line.split(QLatin1Char('\t'));
    return columns.size() >= 2 ? columns[1].trimmed().toStdString() : std::string();
}
#endif

SystemAudioListing listing_failed(const std::string& error)
{
    return {false, {}, WINDOWS_LISTING_FAILED + error};
}

}  // namespace

// The file check is passed in, so the choice can be made without touching the disk. When the full
// path is not a file, the bare name "powershell" leaves finding the program to the system's
// search.
std::string windows_powershell_program(const std::optional<std::string>& system_root,
                                       bool (*file_exists)(const std::string& path))
{
    const std::string root = system_root && !system_root->empty() ? *system_root : DEFAULT_SYSTEM_ROOT;
    std::string path = root;
    // back() needs a non-empty string, which the fallback root guarantees. Both "D:\Win" and
    // "D:\Win\" lead to "D:\Win\System32\..." with a single separator.
    if (path.back() != '\\' && path.back() != '/') {
        path += '\\';
    }
    path += POWERSHELL_RELATIVE_PATH;
    return file_exists(path) ? path : "powershell";
}

std::string_view windows_audio_listing_script()
{
    return WINDOWS_AUDIO_LISTING_SCRIPT;
}

ChildProcessLaunch system_audio_listing_command()
{
    ChildProcessLaunch launch;
#ifdef Q_OS_WIN
    launch.program = windows_powershell_program(environment_system_root(), file_exists_on_disk);
    // "-NoProfile" keeps the user's profile script from running, since anything it printed would
    // be read as device names. The whole script travels as one argument after "-Command".
    launch.arguments = {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command",
                        std::string(windows_audio_listing_script())};
#else
    // The short form prints one sink per line, which the line-by-line parsing relies on.
    launch.program = "pactl";
    launch.arguments = {"list", "short", "sinks"};
#endif
    return launch;
}

// The Windows script already prints one bare name per line, so its lines are used as they are.
// Elsewhere the name must be cut out of each line's columns.
std::vector<std::string> parse_system_audio_listing(std::string_view output)
{
#ifdef Q_OS_WIN
    return trimmed_non_empty_lines(output);
#else
    std::vector<std::string> names;
    for (const std::string& line : trimmed_non_empty_lines(output)) {
        names.push_back(pactl_sink_name(QString::fromStdString(line)));
    }
    return names;
#endif
}

SystemAudioListing system_audio_listing_from_run(const DeviceListingRun& run)
{
    // Every outcome but COMPLETED returns from the switch, so output from a failed or timed-out
    // run is never parsed.
    switch (run.outcome) {
    case DeviceListingOutcome::LAUNCH_FAILED:
    case DeviceListingOutcome::EXIT_FAILED:
        return listing_failed(run.failure_text);
    case DeviceListingOutcome::TIMED_OUT:
        return listing_failed("timed out after 6.0 s");
    case DeviceListingOutcome::COMPLETED:
        break;
    }
    // The script can print one device both as an endpoint and as a sound device, so the names are
    // deduplicated before they are counted. The count goes into the text before the list is moved
    // into the result.
    std::vector<std::string> names = dedupe_candidates(parse_system_audio_listing(run.output));
    std::string details =
        "Windows fallback listed " + std::to_string(names.size()) + " active playback device(s).";
    return {true, std::move(names), std::move(details)};
}

SystemAudioListing list_system_audio_devices()
{
    return list_system_audio_devices(system_audio_listing_command());
}

// Accepts any command whose output has the platform's expected line format; the overload above
// supplies the standard one.
SystemAudioListing list_system_audio_devices(const ChildProcessLaunch& command)
{
    return system_audio_listing_from_run(run_device_listing(command, SYSTEM_AUDIO_LISTING_TIMEOUT_SECONDS));
}

}  // namespace orv
