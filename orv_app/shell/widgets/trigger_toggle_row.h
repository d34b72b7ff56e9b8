#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace orv {

class ToggleButton;

// A trigger effect row: the name with its ON/OFF toggle beside it and the
// effect's summary (`TriggerDescription`) below. The name and summary are
// transparent for the mouse.
// Callbacks (each may be empty):
//   on_toggle()  the toggle was clicked;
//   on_select()  a left press anywhere on the row (pointing-hand cursor); a
//                row without it is not clickable.
class TriggerToggleRow : public QWidget {
    Q_OBJECT

public:
    TriggerToggleRow(const QString& name, bool enabled, std::function<void()> on_toggle = {},
                     const QString& description = {}, std::function<void()> select_callback = {},
                     QWidget* parent = nullptr);

    QString effect_name;
    std::function<void()> on_select;
    ToggleButton* toggle = nullptr;
    QLabel* summary = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace orv
