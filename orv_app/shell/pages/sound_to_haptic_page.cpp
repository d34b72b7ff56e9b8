/*
 * Puts the page together: the capture card on the left, the filter card and the start/stop card in
 * a column on the right, all inside one scroll area. Each call builds a new widget tree from the
 * state and hands it to the caller, and nothing here refreshes an existing page. The interface
 * languages are worked out once and passed down, so all cards agree on them. Clicks go back
 * through the page callbacks.
 */
#include "shell/pages/sound_to_haptic_page.h"

#include "shell/interface_languages.h"
#include "shell/pages/panel_frame.h"
#include "shell/pages/sound_to_haptic_capture_card.h"
#include "shell/pages/sound_to_haptic_filter_card.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "shell/widgets/compact_scroll_area.h"
#include "state/app_state.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace orv {

namespace {

constexpr int CARD_GAP = 10;
// The capture card and the right column share the width 7 to 3, the same ratio the capture card
// uses for its own two lists.
constexpr int CAPTURE_STRETCH = 7;
constexpr int COLUMN_STRETCH = 3;
constexpr int POWER_MARGIN = 10;
constexpr int POWER_SPACING = 6;
constexpr int POWER_BUTTON_MINIMUM_HEIGHT = 54;

// The page, the scrolled container and the right column use the same object name, so one style
// rule covers all three backgrounds.
QWidget* canvas_widget()
{
    auto* widget = new QWidget();
    widget->setObjectName(QStringLiteral("PanelCanvas"));
    return widget;
}

QPushButton* power_button(const PageCallbacks& callbacks, bool running, const InterfaceLanguages& languages)
{
    // Text, object name, tooltip and callback all hang on the same `running` flag and must change
    // together: a running bridge gives "Stop Sound Haptic" with the `stop` callback, a stopped one
    // "Start Sound Haptic" with `start`. A click does not switch the button itself; it changes
    // when the page is next built from the new state.
    const QString text = running ? QStringLiteral("Stop Sound Haptic") : QStringLiteral("Start Sound Haptic");
    auto* button = new QPushButton(ui_text(text, languages.main));
    button->setObjectName(running ? QStringLiteral("SoundHapticPowerOn") : QStringLiteral("SoundHapticPowerOff"));
    button->setMinimumHeight(POWER_BUTTON_MINIMUM_HEIGHT);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(action_tooltip(running ? QStringLiteral("sound_haptic_stop") : QStringLiteral("sound_haptic_start"),
                                      languages.tooltip));
    if (const std::function<void()> action =
            page_action(callbacks, running ? QStringLiteral("stop") : QStringLiteral("start"))) {
        QObject::connect(button, &QPushButton::clicked, button, action);
    }
    return button;
}

QWidget* power_card(const PageCallbacks& callbacks, bool running, const InterfaceLanguages& languages)
{
    auto* card = new QFrame();
    card->setObjectName(QStringLiteral("Panel"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(POWER_MARGIN, POWER_MARGIN, POWER_MARGIN, POWER_MARGIN);
    layout->setSpacing(POWER_SPACING);
    auto* hint = new QLabel(ui_text(QStringLiteral("Optional sound-driven haptics can add audio texture on top of "
                                                   "telemetry, or run as a standalone sound-to-haptic mode."),
                                    languages.main));
    hint->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(palette_hex(QStringLiteral("muted"))));
    // The hint is far longer than the narrow column is wide; without wrapping it would force the
    // column to the width of the whole sentence.
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(power_button(callbacks, running, languages));
    return card;
}

QWidget* right_column(const PageCallbacks& callbacks, const AppState& state, const InterfaceLanguages& languages)
{
    QWidget* column = canvas_widget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(CARD_GAP);
    // The filter card and the empty space at the bottom have equal stretch and take up the extra
    // height, while the power card between them keeps its own height.
    layout->addWidget(build_sound_to_haptic_filter_card(callbacks, state, languages), 1);
    layout->addWidget(power_card(callbacks, state.sound_to_haptic.running, languages));
    layout->addStretch(1);
    return column;
}

}  // namespace

QWidget* build_sound_to_haptic_page(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    QWidget* container = canvas_widget();
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(CARD_GAP);
    row->addWidget(build_sound_to_haptic_capture_card(callbacks, state, languages), CAPTURE_STRETCH);
    row->addWidget(right_column(callbacks, state, languages), COLUMN_STRETCH);

    auto* scroll = new CompactScrollArea();
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    // The key must stay the same from one build to the next, since the scroll area itself is new
    // each time and only the key links it to the position of the old one.
    scroll->setProperty("scroll_key", QStringLiteral("sound_to_haptic_page"));
    scroll->viewport()->setObjectName(QStringLiteral("PanelViewport"));
    scroll->setWidget(container);

    // The scroll area sits in an outer widget without margins, so it fills the page to the edges
    // and the caller receives a plain QWidget.
    QWidget* page = canvas_widget();
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    page_layout->addWidget(scroll);
    return page;
}

}  // namespace orv
