/*
 * Supplies the building blocks of the effect panels. A caller makes a frame first, then adds lines
 * to its header and rows to its canvas; the returned pointers refer to objects that belong to the
 * panel, so they are valid only as long as it lives. Page callbacks are looked up once, while the
 * rows are built, and copied into small functions that the widgets keep. A key without a usable
 * callback gives an empty function instead of an error.
 */
#include "shell/pages/panel_frame.h"

#include "common/qt_text.h"
#include "settings_model/detail_format.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/compact_scroll_area.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantList>

#include <utility>

namespace orv {

namespace {

constexpr int FRAME_PANEL_SPACING = 6;
constexpr int ADVANCED_ROW_SPACING = 3;

}  // namespace

// Nests three layouts: the panel's own holds the header and the scroll area, and the canvas layout
// sits on the widget inside that area. Header lines therefore stay in place while rows scroll.
PanelFrame make_panel_frame(const QString& title, const QString& scroll_key)
{
    PanelFrame frame;
    frame.panel = new QFrame();
    frame.panel->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(frame.panel);
    layout->setContentsMargins(9, 8, 9, 8);
    layout->setSpacing(FRAME_PANEL_SPACING);

    auto* title_label = new QLabel(title);
    title_label->setObjectName(QStringLiteral("PanelTitle"));
    frame.header = new QVBoxLayout();
    frame.header->setContentsMargins(0, 0, 0, 0);
    frame.header->setSpacing(FRAME_PANEL_SPACING);
    frame.header->addWidget(title_label);
    layout->addLayout(frame.header);

    auto* scroll = new CompactScrollArea();
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setProperty("scroll_key", scroll_key);
    scroll->viewport()->setObjectName(QStringLiteral("PanelViewport"));
    auto* canvas = new QWidget();
    canvas->setObjectName(QStringLiteral("PanelCanvas"));
    frame.canvas = new QVBoxLayout(canvas);
    frame.canvas->setContentsMargins(0, 0, 5, 0);
    scroll->setWidget(canvas);
    // The stretch gives the scroll area all height the header does not need.
    layout->addWidget(scroll, 1);
    return frame;
}

// Mixes two languages on purpose of the settings: the title uses the main language and the
// description the tooltip one, while the effect's name is shown untranslated.
PanelFrame make_advanced_panel_frame(const InterfaceLanguages& languages, const QString& scroll_key,
                                     const std::string& effect_name, const char* description_object_name)
{
    PanelFrame frame = make_panel_frame(ui_text(QStringLiteral("Advanced Settings"), languages.main), scroll_key);
    frame.header->addWidget(strong_line(qt_text(effect_name)));
    frame.header->addWidget(
        effect_description(effect_tooltip(qt_text(effect_name), languages.tooltip), description_object_name));
    frame.canvas->setSpacing(ADVANCED_ROW_SPACING);
    return frame;
}

RowFrame::RowFrame(bool active, std::function<void()> on_press) : on_press_(std::move(on_press))
{
    setObjectName(QStringLiteral("SubPanel"));
    if (active) {
        // Set as the string "true", and only for an active frame; an inactive one lacks the
        // property altogether, so a style rule can match on its value.
        setProperty("active", QStringLiteral("true"));
    }
    // Tests the member, not the parameter, which has been moved from by now.
    if (on_press_) {
        setCursor(Qt::PointingHandCursor);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
}

// A handled left press stops here. Other buttons, and presses on a frame without an action, go on
// to QFrame's default handling.
void RowFrame::mousePressEvent(QMouseEvent* event)
{
    if (on_press_ && event->button() == Qt::LeftButton) {
        // The page may be rebuilt by the call; nothing of this frame is
        // touched afterwards.
        on_press_();
        return;
    }
    QFrame::mousePressEvent(event);
}

// Adapts a callback that takes a QVariant to an action without arguments by passing an invalid
// variant. A missing key and a key with an empty function are treated alike; RowFrame given the
// empty result stays unclickable.
std::function<void()> page_action(const PageCallbacks& callbacks, const QString& key)
{
    const auto found = callbacks.find(key);
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    // Captures a copy, so the action does not depend on the callback map staying alive.
    return [callback = found->second] { callback(QVariant()); };
}

std::function<void(int)> page_value_action(const PageCallbacks& callbacks, const QString& key)
{
    const auto found = callbacks.find(key);
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    return [callback = found->second](int value) { callback(value); };
}

// The list's order is part of the contract with the receiver: effect name, detail key, value. The
// names are captured as copies when the row is built; moving a detail "speed" of effect "Rain" to
// 4 sends {"Rain", "speed", 4}.
std::function<void(const QVariant&)> detail_value_sender(const PageCallbacks& callbacks, const QString& callback_key,
                                                         const std::string& effect_name,
                                                         const std::string& detail_key)
{
    const auto found = callbacks.find(callback_key);
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    return [callback = found->second, effect = qt_text(effect_name), key = qt_text(detail_key)](
               const QVariant& value) { callback(QVariantList{effect, key, value}); };
}

QWidget* boxed_row(QWidget* row)
{
    auto* box = new RowFrame(false, {});
    box->layout()->addWidget(row);
    return box;
}

QLabel* detail_group_title(const std::string& title)
{
    auto* label = new QLabel(qt_text(title));
    label->setObjectName(QStringLiteral("DetailGroup"));
    return label;
}

QWidget* detail_slider_row(const DetailRowSpec& row, std::function<void(int)> on_value,
                           const QString& tooltip_language)
{
    // Stays empty when the detail has no display style, leaving the value's presentation to
    // AdvancedRow.
    std::function<QString(int)> formatter;
    if (!row.display_style.empty()) {
        // Style and range are captured by value, because the formatter is kept by the row widget
        // and may run after `row` is gone.
        formatter = [style = row.display_style, minimum = row.minimum, maximum = row.maximum](int value) {
            return qt_text(format_detail_value(style, value, minimum, maximum));
        };
    }
    const QString description = detail_tooltip(qt_text(row.key), tooltip_language);
    return new AdvancedRow(qt_text(row.label), static_cast<double>(row.value), {}, std::move(on_value),
                           static_cast<int>(row.minimum), static_cast<int>(row.maximum), formatter, description,
                           description);
}

// Adds rows in the map's own order. The setting's name is the visible label, row_key turns it into
// the tooltip key, and advanced_value_key gives the callback key, so renaming a setting affects
// all three.
void add_shared_setting_rows(QVBoxLayout* canvas, const PageCallbacks& callbacks, const NumericSettingsMap& settings,
                             const QString& tooltip_language)
{
    for (const auto& [name, setting] : settings) {
        const QString description = detail_tooltip(row_key(name), tooltip_language);
        canvas->addWidget(boxed_row(new AdvancedRow(qt_text(name), static_cast<double>(setting.value), {},
                                                    page_value_action(callbacks, advanced_value_key(name)), 0, 10,
                                                    {}, description, description)));
    }
}

QLabel* strong_line(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("PanelHeading"));
    label->setWordWrap(true);
    return label;
}

QLabel* effect_description(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(true);
    return label;
}

// Blank leading lines are skipped and the result is trimmed: "\n  Soft pulse \nMore" gives "Soft
// pulse". An empty or entirely blank description gives an empty string.
QString summary_of(const QString& description)
{
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) {
            return line.trimmed();
        }
    }
    return {};
}

}  // namespace orv
