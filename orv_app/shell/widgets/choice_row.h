#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace orv {

// A row that picks one of a few texts: the name, an optional inline
// description and one button per option (`ChoiceOn` for the current value,
// `ChoiceOff` for the others).
// Callback (may be empty): on_value_changed(option) with the clicked option's
// text; the page re-renders to show the new choice.
class ChoiceRow : public QWidget {
    Q_OBJECT

public:
    ChoiceRow(const QString& name, const QString& value, const QStringList& options,
              std::function<void(const QString&)> on_value_changed = {}, const QString& tooltip_text = {},
              const QString& description_text = {}, QWidget* parent = nullptr);

    std::vector<QPushButton*> option_buttons;
};

}  // namespace orv
