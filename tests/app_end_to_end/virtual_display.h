#pragma once

#include <QProcess>
#include <QString>

#include <chrono>

namespace orv::test {

// A private X server (Xvfb) for one test: it picks a free display number
// itself and reports it once it accepts clients; it is ended with the object.
class VirtualDisplay {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 800;

    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits (bounded) until it is ready. Empty on
    // success, else why it failed.
    QString start(std::chrono::milliseconds limit = std::chrono::seconds(15));

    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

}  // namespace orv::test
