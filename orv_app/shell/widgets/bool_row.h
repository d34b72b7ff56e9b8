#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace orv {

class ToggleButton;

// A row with one flag: the name, an optional inline description and an
// ON/OFF toggle 42 wide.
// Callback (may be empty): on_value_changed(flag) with the toggle's new state.
class BoolRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int TOGGLE_WIDTH = 42;

    BoolRow(const QString& name, bool value, std::function<void(bool)> on_value_changed = {},
            const QString& tooltip_text = {}, const QString& description_text = {}, QWidget* parent = nullptr);

    ToggleButton* toggle = nullptr;
};

}  // namespace orv
