#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

inline constexpr int UDP_PORT_MIN = 1;
inline constexpr int UDP_PORT_MAX = 65535;

// The port the text names when it is a whole number from 1 to 65535 after
// trimming; nothing otherwise.
std::optional<int> parse_udp_port_text(const QString& text);

// Asks for the telemetry input port. Save (the button or Return) checks the
// text, shows the reason in the dialog when it is not a port, and otherwise
// hands the port to `on_port_saved` and closes.
class UdpPortDialog : public QDialog {
    Q_OBJECT

public:
    UdpPortDialog(std::int64_t current_port, const QString& language, std::function<void(int)> on_port_saved,
                  QWidget* parent = nullptr);

    // The Save action; true when a port was handed over and the dialog closed.
    bool save();

    QLineEdit* port_field() const { return port_field_; }
    QLabel* error_label() const { return error_label_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

private:
    QString language_;
    std::function<void(int)> on_port_saved_;
    QLineEdit* port_field_ = nullptr;
    QLabel* error_label_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
};

}  // namespace orv
