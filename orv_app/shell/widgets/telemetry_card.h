#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv {

class TelemetryGraphPreview;
class TelemetryItemPicker;

// A card of the telemetry page (`TelemetryCard`): a header with the item's
// name as a button in the card colour, a hint, and the current value; below
// it the live graph. Clicking the name opens the item picker under it.
// Callback (may be empty): on_selected(item) with the item chosen in the
// picker. update_live_data refreshes the value and the graph in place.
class TelemetryCard : public QFrame {
    Q_OBJECT

public:
    static constexpr int MIN_HEIGHT = 104;
    static constexpr int NAME_WIDTH = 142;
    static constexpr int VALUE_MIN_WIDTH = 118;
    static constexpr int PICKER_GAP = 3;
    static const QStringList DEFAULT_TELEMETRY_ITEMS;

    TelemetryCard(const QString& name, int pattern, const QColor& color,
                  std::function<void(const QString&)> selected_callback = {}, const QStringList& items = {},
                  const QString& value_text = {}, const std::vector<double>& samples = {},
                  const QString& tooltip_text = {}, const QString& hint_text = {},
                  const QString& value_tooltip = {}, QWidget* parent = nullptr);
    ~TelemetryCard() override;

    TelemetryCard(const TelemetryCard&) = delete;
    TelemetryCard& operator=(const TelemetryCard&) = delete;

    // Sets the value text when it changed and hands the samples to the graph.
    void update_live_data(const QString& value_text, const std::vector<double>& samples);

    // Opens the item picker under the name button; returns it.
    TelemetryItemPicker* open_item_picker();

    QString telemetry_name;
    QStringList telemetry_items;
    std::function<void(const QString&)> on_selected;
    QPushButton* name_button = nullptr;
    QLabel* hint_label = nullptr;
    QLabel* value_label = nullptr;
    TelemetryGraphPreview* graph_preview = nullptr;

private:
    void build_header(const QColor& color, const QString& value_text, const QString& tooltip_text,
                      const QString& hint_text, const QString& value_tooltip);

    QPointer<TelemetryItemPicker> picker_;
};

}  // namespace orv
