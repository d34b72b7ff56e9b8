/*
 * Builds the card and keeps it current. The constructor installs the column layout first, because
 * build_header fetches that layout back to add the header row, and the graph then goes below it.
 * Live updates pass through update_live_data to the value label and the graph. A click on the name
 * opens a picker that holds its own copy of the callback. Choosing an item changes nothing in the
 * card itself: only on_selected learns of it.
 */
#include "shell/widgets/telemetry_card.h"

#include "shell/widgets/telemetry_graph_preview.h"
#include "shell/widgets/telemetry_item_picker.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace orv {
namespace {

// An empty first part is dropped so that the tooltip does not start with a blank line. The caller
// below always passes a non-empty second part.
QString joined_tooltip(const QString& first, const QString& second)
{
    if (first.isEmpty()) {
        return second;
    }
    return first + QStringLiteral("\n") + second;
}

}  // namespace

// Stands in when the constructor receives an empty item list, so the picker has entries to show.
const QStringList TelemetryCard::DEFAULT_TELEMETRY_ITEMS = {
    QStringLiteral("Speed"),          QStringLiteral("RPM"),        QStringLiteral("Boost"),
    QStringLiteral("Torque"),         QStringLiteral("Throttle"),   QStringLiteral("Brake"),
    QStringLiteral("Steer"),          QStringLiteral("Lateral G"),  QStringLiteral("Longitudinal G"),
    QStringLiteral("Wheel Slip"),     QStringLiteral("Drift"),      QStringLiteral("Gear"),
};

TelemetryCard::TelemetryCard(const QString& name, int pattern, const QColor& color,
                             std::function<void(const QString&)> selected_callback, const QStringList& items,
                             const QString& value_text, const std::vector<double>& samples,
                             const QString& tooltip_text, const QString& hint_text, const QString& value_tooltip,
                             QWidget* parent)
    : QFrame(parent),
      telemetry_name(name),
      telemetry_items(items.isEmpty() ? DEFAULT_TELEMETRY_ITEMS : items),
      on_selected(std::move(selected_callback))
{
    setObjectName(QStringLiteral("TelemetryCard"));
    setMinimumHeight(MIN_HEIGHT);
    setToolTip(tooltip_text);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 5);
    column->setSpacing(1);
    build_header(color, value_text, tooltip_text, hint_text, value_tooltip);
    graph_preview = new TelemetryGraphPreview(pattern, color, samples);
    // Stretch 1 gives the graph the spare height, while the header row, added with stretch 0,
    // keeps its own.
    column->addWidget(graph_preview, 1);
}

TelemetryCard::~TelemetryCard()
{
    // The picker has no parent; it must not outlive the card it belongs to.
    if (!picker_.isNull()) {
        // Closing also frees the picker, which sets WA_DeleteOnClose. If it was already closed and
        // deleted, the QPointer is null and this is skipped.
        picker_->close();
    }
}

void TelemetryCard::build_header(const QColor& color, const QString& value_text, const QString& tooltip_text,
                                 const QString& hint_text, const QString& value_tooltip)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    const QString colour_name = color.name();

    name_button = new QPushButton(telemetry_name);
    name_button->setObjectName(QStringLiteral("TelemetryName"));
    name_button->setFixedWidth(NAME_WIDTH);
    name_button->setCursor(Qt::PointingHandCursor);
    name_button->setToolTip(tooltip_text);
    // The hover rule repeats the colour so that a hover rule from an outer style sheet does not
    // replace it.
    name_button->setStyleSheet(QStringLiteral("QPushButton#TelemetryName { color: %1; }"
                                              "QPushButton#TelemetryName:hover { color: %1; }")
                                   .arg(colour_name));
    connect(name_button, &QPushButton::clicked, this, [this] { open_item_picker(); });

    hint_label = new QLabel(hint_text.isEmpty() ? QStringLiteral("click name to change telemetry") : hint_text);
    hint_label->setObjectName(QStringLiteral("TelemetryHint"));

    value_label = new QLabel(value_text);
    value_label->setObjectName(QStringLiteral("TelemetryValue"));
    value_label->setStyleSheet(QStringLiteral("color: %1;").arg(colour_name));
    value_label->setMinimumWidth(VALUE_MIN_WIDTH);
    value_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_label->setToolTip(joined_tooltip(
        tooltip_text, value_tooltip.isEmpty() ? QStringLiteral("Current graph value.") : value_tooltip));

    header->addWidget(name_button);
    header->addWidget(hint_label);
    header->addStretch(1);
    header->addWidget(value_label);
    // The cast relies on the constructor having installed a QVBoxLayout. Adding the header there
    // also makes the card the parent of the three widgets.
    static_cast<QVBoxLayout*>(QFrame::layout())->addLayout(header);
}

void TelemetryCard::update_live_data(const QString& value_text, const std::vector<double>& samples)
{
    if (value_label->text() != value_text) {
        value_label->setText(value_text);
    }
    graph_preview->set_live_samples(samples);
}

TelemetryItemPicker* TelemetryCard::open_item_picker()
{
    // At most one picker per card stays open, since the pointer is about to be overwritten.
    if (!picker_.isNull()) {
        picker_->close();
    }
    const std::function<void(const QString&)> callback = on_selected;
    picker_ = new TelemetryItemPicker(telemetry_items, telemetry_name, callback);
    // The anchor is the button's bottom-left corner plus the gap: for a button 24 high, local (0,
    // 27) turned into screen coordinates.
    const QPoint anchor = name_button->mapToGlobal(QPoint(0, name_button->height() + PICKER_GAP));
    QScreen* screen = name_button->screen() != nullptr ? name_button->screen() : QGuiApplication::primaryScreen();
    // With no screen known, a 4096-pixel square starting at the anchor is used, and the picker's
    // 8-pixel margin moves it slightly inwards.
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(anchor, QSize(4096, 4096));
    picker_->open_at(anchor, available);
    // Callers must not keep this pointer for long, because the picker deletes itself once closed.
    return picker_.data();
}

}  // namespace orv
