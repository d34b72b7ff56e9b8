/*
 * Builds the status strip once and then keeps it current through a set of raw widget pointers.
 * build_status_strip creates the widgets, lays them out and calls apply_status_strip_state for the
 * first fill; later refreshes call that function alone with the returned refs. The style and
 * pixmap helpers skip unchanged values, which keeps frequent refreshes cheap. Tooltips and the UDP
 * label are set only while building, so a language change reaches them only through a new strip.
 * The refs are valid only as long as the strip lives.
 */
#include "shell/status_strip.h"

#include "common/qt_text.h"
#include "shell/icon_cache.h"
#include "shell/interface_languages.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orv {
namespace {

constexpr int STRIP_HEIGHT = 30;
constexpr int PORT_BUTTON_WIDTH = 66;
constexpr int LED_SIZE = 8;
constexpr int SOUND_ICON_BOX = 16;
// One pixel smaller on each side than SOUND_ICON_BOX; the icon label centres its pixmap in that
// box.
constexpr int SOUND_ICON_SIZE = 14;
constexpr const char* SOUND_ICON_FILE = "icon_sound2haptic.svg";

// The strip is refreshed many times a second while packets stream; setting an
// unchanged style sheet would re-polish the widget every time.
void set_style_sheet(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet) {
        widget->setStyleSheet(sheet);
    }
}

// Labels whose colour follows the state carry it in their own style sheet,
// which wins over the application's rules.
void set_text_style(QLabel* label, const QString& role, int weight)
{
    set_style_sheet(label, QStringLiteral("color: %1; font-weight: %2;").arg(palette_hex(role)).arg(weight));
}

// The 4px radius is half of LED_SIZE, which makes the square label look round; change the two
// together.
void set_led_fill(QLabel* led, const QString& role)
{
    set_style_sheet(led, QStringLiteral("background: %1; border-radius: 4px;").arg(palette_hex(role)));
}

// Copies of one pixmap share a cache key, so an icon served again from a cache is not set twice. A
// newly rendered pixmap has a new key and is set even if it looks the same.
void set_pixmap(QLabel* label, const QPixmap& pixmap)
{
    if (label->pixmap().cacheKey() != pixmap.cacheKey()) {
        label->setPixmap(pixmap);
    }
}

QLabel* new_label(const QString& text, const QString& tooltip, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setToolTip(tooltip);
    return label;
}

QFrame* new_separator(QWidget* parent)
{
    auto* separator = new QFrame(parent);
    separator->setObjectName(QStringLiteral("StatusSeparator"));
    separator->setFixedSize(1, 18);
    return separator;
}

}  // namespace

// The strip is created without a parent, so the caller takes ownership, normally by placing it in
// a layout or under another widget. The inner widgets are its children and are deleted with it.
std::pair<QWidget*, StatusStripRefs> build_status_strip(const AppState& state,
                                                        std::function<void(QPushButton*)> on_udp_port_requested)
{
    // Visible texts and tooltips can be in different languages, so both are taken from the state
    // and must not be mixed up below.
    const InterfaceLanguages languages = interface_languages(state);
    const QString& language = languages.main;
    const QString& tips = languages.tooltip;

    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("StatusStrip"));
    strip->setFixedHeight(STRIP_HEIGHT);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(11, 0, 11, 0);
    layout->setSpacing(6);

    const QString port_tip = action_tooltip(QStringLiteral("udp_port"), tips);
    auto* udp_label = new_label(ui_text(QStringLiteral("UDP"), language), port_tip, strip);
    set_text_style(udp_label, QStringLiteral("muted"), 800);
    auto* port_button = new QPushButton(strip);
    port_button->setObjectName(QStringLiteral("StatusBox"));
    port_button->setFixedWidth(PORT_BUTTON_WIDTH);
    port_button->setCursor(Qt::PointingHandCursor);
    port_button->setToolTip(port_tip);
    // Calling an empty std::function would throw, so without a callback the click stays
    // unconnected. The button is also the connection's context, so the captured pointer cannot
    // outlive the connection. The callback is moved away here and must not be used afterwards.
    if (on_udp_port_requested) {
        QObject::connect(port_button, &QPushButton::clicked, port_button,
                         [port_button, callback = std::move(on_udp_port_requested)] { callback(port_button); });
    }

    const QString packet_tip = action_tooltip(QStringLiteral("packet_status"), tips);
    auto* led = new_label({}, packet_tip, strip);
    led->setObjectName(QStringLiteral("Led"));
    led->setFixedSize(LED_SIZE, LED_SIZE);
    auto* packet_status = new_label({}, packet_tip, strip);

    auto* dualsense_status = new_label({}, action_tooltip(QStringLiteral("dualsense_status"), tips), strip);
    // This colour and weight stay fixed; refreshes change only the text of this label.
    set_text_style(dualsense_status, QStringLiteral("accent_2"), 900);

    const QString sound_tip = nav_tooltip(QStringLiteral("sound_to_haptic"), tips);
    auto* sound_icon = new_label({}, sound_tip, strip);
    sound_icon->setFixedSize(SOUND_ICON_BOX, SOUND_ICON_BOX);
    sound_icon->setAlignment(Qt::AlignCenter);
    auto* sound_status = new_label({}, sound_tip, strip);

    layout->addWidget(udp_label);
    layout->addWidget(port_button);
    layout->addWidget(led);
    layout->addWidget(packet_status);
    layout->addSpacing(8);
    layout->addWidget(new_separator(strip));
    layout->addSpacing(8);
    layout->addWidget(dualsense_status);
    // The stretch takes up the free width, keeping the packet and DualSense parts on the left and
    // the sound indicator at the right edge.
    layout->addStretch(1);
    layout->addWidget(sound_icon);
    layout->addWidget(sound_status);

    // The values follow the member order of StatusStripRefs. Five of the six are QLabel pointers,
    // so two swapped labels would compile without complaint.
    const StatusStripRefs refs{port_button, led, packet_status, dualsense_status, sound_icon, sound_status};
    // Until this call the port button and the status labels have no text, so the strip must not be
    // returned before it.
    apply_status_strip_state(refs, state);
    return {strip, refs};
}

void apply_status_strip_state(const StatusStripRefs& refs, const AppState& state)
{
    const QString language = interface_languages(state).main;
    refs.udp_port->setText(QString::number(state.udp_port));

    refs.packet_status->setText(ui_text(qt_text(state.packet_status_label()), language));
    // RECEIVING is the only status that lights the LED and emphasizes the text; every other status
    // gets the same subdued look and differs only in its wording.
    const bool receiving = state.packet_status == PacketStatus::RECEIVING;
    set_led_fill(refs.led, receiving ? QStringLiteral("accent_2") : QStringLiteral("line"));
    set_text_style(refs.packet_status, receiving ? QStringLiteral("accent_2") : QStringLiteral("muted"),
                   receiving ? 900 : 800);

    refs.dualsense_status->setText(ui_text(qt_text(state.dualsense_status_label()), language));

    const bool sound_running = state.sound_to_haptic.running;
    // One role colours both the icon and the text below, so the two cannot disagree about whether
    // sound-to-haptic is running.
    const QString sound_role = sound_running ? QStringLiteral("accent") : QStringLiteral("muted");
    set_pixmap(refs.sound_haptic_icon,
               tinted_icon(QString::fromUtf8(SOUND_ICON_FILE), palette_color(sound_role), SOUND_ICON_SIZE));
    refs.sound_haptic_status->setText(
        ui_text(sound_running ? QStringLiteral("Sound To Haptic now ON") : QStringLiteral("Sound To Haptic off"),
                language));
    set_text_style(refs.sound_haptic_status, sound_role, sound_running ? 900 : 800);
}

}  // namespace orv
