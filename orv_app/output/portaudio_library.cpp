#include "output/portaudio_library.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <utility>

namespace orv {

namespace {

// The parts of PortAudio's public API (portaudio.h, v19) used here.
using PaError = int;
using PaDeviceIndex = int;
using PaHostApiIndex = int;
using PaTime = double;
constexpr PaError PA_NO_ERROR = 0;

struct PaDeviceInfo {
    int structVersion;
    const char* name;
    PaHostApiIndex hostApi;
    int maxInputChannels;
    int maxOutputChannels;
    PaTime defaultLowInputLatency;
    PaTime defaultLowOutputLatency;
    PaTime defaultHighInputLatency;
    PaTime defaultHighOutputLatency;
    double defaultSampleRate;
};

using PaInitializeFunction = PaError (*)();
using PaTerminateFunction = PaError (*)();
using PaGetDeviceCountFunction = PaDeviceIndex (*)();
using PaGetDeviceInfoFunction = const PaDeviceInfo* (*)(PaDeviceIndex);
using PaGetErrorTextFunction = const char* (*)(PaError);

struct PortAudioFunctions {
    PaInitializeFunction initialize = nullptr;
    PaTerminateFunction terminate = nullptr;
    PaGetDeviceCountFunction get_device_count = nullptr;
    PaGetDeviceInfoFunction get_device_info = nullptr;
    PaGetErrorTextFunction get_error_text = nullptr;
};

struct LoadedPortAudio {
    std::optional<PortAudioFunctions> functions;
    std::string error;
};

// File names in the order tried, with the version suffix for Unix names.
std::vector<std::pair<QString, int>> library_candidates()
{
#if defined(Q_OS_WIN)
    return {{QStringLiteral("portaudio_x64"), -1}, {QStringLiteral("portaudio"), -1}};
#else
    // The unversioned name exists only with the development files installed.
    return {{QStringLiteral("portaudio"), -1}, {QStringLiteral("portaudio"), 2}};
#endif
}

template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

std::optional<PortAudioFunctions> resolve_functions(QLibrary& library)
{
    PortAudioFunctions functions;
    if (resolve(library, "Pa_Initialize", functions.initialize) &&
        resolve(library, "Pa_Terminate", functions.terminate) &&
        resolve(library, "Pa_GetDeviceCount", functions.get_device_count) &&
        resolve(library, "Pa_GetDeviceInfo", functions.get_device_info) &&
        resolve(library, "Pa_GetErrorText", functions.get_error_text)) {
        return functions;
    }
    return std::nullopt;
}

// The library stays loaded once found: unloading an audio library whose
// back-ends may have started threads is not safe, and a QLibrary that goes
// out of scope without unload() keeps it loaded.
LoadedPortAudio load_portaudio()
{
    std::string error = "PortAudio library not found.";
    for (const auto& [name, version] : library_candidates()) {
        QLibrary library = version < 0 ? QLibrary(name) : QLibrary(name, version);
        if (!library.load()) {
            error = library.errorString().toStdString();
            continue;
        }
        if (std::optional<PortAudioFunctions> functions = resolve_functions(library)) {
            return {functions, {}};
        }
        error = library.errorString().toStdString();
    }
    return {std::nullopt, error};
}

std::string error_text(const PortAudioFunctions& functions, PaError error)
{
    const char* text = functions.get_error_text(error);
    if (text == nullptr) {
        return "PortAudio error " + std::to_string(error);
    }
    return text;
}

AudioDeviceQuery query_failed(std::string error)
{
    return {AudioDeviceQueryStatus::QUERY_FAILED, {}, std::move(error)};
}

// Reads every device between a successful initialise and its terminate.
AudioDeviceQuery read_devices(const PortAudioFunctions& functions)
{
    const PaDeviceIndex count = functions.get_device_count();
    if (count < 0) {
        return query_failed(error_text(functions, count));
    }
    AudioDeviceQuery query;
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = functions.get_device_info(index);
        // A device without a record or a name cannot be offered.
        if (info == nullptr || info->name == nullptr) {
            continue;
        }
        query.devices.push_back({QString::fromUtf8(info->name).toStdString(), info->maxOutputChannels});
    }
    return query;
}

}  // namespace

AudioDeviceQuery PortAudioLibrary::query_devices()
{
    const LoadedPortAudio loaded = load_portaudio();
    if (!loaded.functions) {
        return {AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE, {}, loaded.error};
    }
    const PortAudioFunctions& functions = *loaded.functions;
    const PaError initialized = functions.initialize();
    if (initialized != PA_NO_ERROR) {
        return query_failed(error_text(functions, initialized));
    }
    AudioDeviceQuery query = read_devices(functions);
    functions.terminate();
    return query;
}

}  // namespace orv
