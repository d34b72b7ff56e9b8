#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

namespace orv {

// A host or port field of the options page. It reports its text only when
// editing finishes (Return, or the field loses focus), never per keystroke,
// and only when the text differs from what it showed or last reported: tabbing
// through a field must not write a footer or mark the settings unsaved.
// A port field (`port_range` true) accepts only whole numbers 1 to 65535;
// anything else is never reported.
class OptionLineEdit : public QLineEdit {
    Q_OBJECT

public:
    OptionLineEdit(const QString& text, bool port_range, std::function<void(const QString&)> on_finished,
                   QWidget* parent = nullptr);

private:
    void report_if_changed();

    QString reported_;
    std::function<void(const QString&)> on_finished_;
};

}  // namespace orv
