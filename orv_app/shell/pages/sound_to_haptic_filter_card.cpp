/*
 * Builds the filter card from a small table: each row names its label, range, start position,
 * callback key and value text, and one loop turns the rows into sliders. Values come from the
 * sound-to-haptic state at build time, and slider moves leave through the callbacks without being
 * written to the state here. High Cut is the odd one out, stored in Hz but moved in whole kHz, so
 * it is converted on the way in.
 */
#include "shell/pages/sound_to_haptic_filter_card.h"

#include "common/numeric.h"
#include "shell/pages/panel_frame.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/option_card.h"
#include "state/app_state.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>

namespace orv {

namespace {

constexpr int FILTER_CARD_SPACING = 7;
constexpr int FILTER_APPLY_WIDTH = 112;
constexpr int HZ_PER_KHZ = 1000;
// Counted in characters: "300%" has 4 and fits the usual badge, "24000 Hz" has 8 and needs the
// wide one.
constexpr qsizetype SHORT_BADGE_TEXT = 5;
constexpr int WIDE_BADGE_WIDTH = 46;

// The text pointers refer to string literals, which live as long as the program, so rows can be
// copied and returned freely.
struct FilterRow {
    const char* label;
    int maximum;
    int position;
    const char* callback_key;
    const char* tooltip_key;
    std::function<QString(int)> shown_as;
};

QString filter_percent_text(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

QString high_cut_text(int khz)
{
    // Position 0 means no cut. Any other position is turned back into Hz for display, so 12 reads
    // "12000 Hz".
    return khz == 0 ? QStringLiteral("Off") : QString::number(khz * HZ_PER_KHZ) + QStringLiteral(" Hz");
}

// The order here is the order on the card. For a stored cut of 18000 Hz the slider sits at 18 and
// its badge reads "18000 Hz".
std::array<FilterRow, 4> filter_rows(const SoundToHapticState& sound)
{
    return {{
        {"Master Gain", 100, static_cast<int>(sound.master_gain), "master_gain", "sound_haptic_master_gain",
         filter_percent_text},
        {"Low Volume Cut", 50, static_cast<int>(sound.low_volume_cut), "low_volume_cut",
         "sound_haptic_low_volume_cut", filter_percent_text},
        {"High Cut Hz", 24, high_cut_slider_position(sound.high_cut_hz), "high_cut_hz_step",
         "sound_haptic_high_cut_hz", high_cut_text},
        {"Dynamic Boost", 300, static_cast<int>(sound.dynamic_boost), "dynamic_boost", "sound_haptic_dynamic_boost",
         filter_percent_text},
    }};
}

QPushButton* apply_button(const PageCallbacks& callbacks, bool settings_dirty, const InterfaceLanguages& languages)
{
    auto* button = new QPushButton(ui_text(QStringLiteral("Apply Settings"), languages.main));
    button->setObjectName(QStringLiteral("SecondaryButton"));
    button->setFixedWidth(FILTER_APPLY_WIDTH);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(action_tooltip(QStringLiteral("sound_haptic_apply"), languages.tooltip));
    // Marks values the bridge has not taken yet; it follows the sliders only
    // on the next build, since moving a slider does not rebuild the page.
    button->setProperty("unsaved", settings_dirty ? QStringLiteral("true") : QStringLiteral("false"));
    if (const std::function<void()> apply = page_action(callbacks, QStringLiteral("apply"))) {
        QObject::connect(button, &QPushButton::clicked, button, apply);
    }
    return button;
}

// The badge is as wide as the row's longest value ("24000 Hz" is wider than
// the usual badge), so no value is clipped at any scale. The style sheet's
// badge width is overridden on this badge alone.
void fit_badge_to_widest_value(AdvancedRow& line, const FilterRow& row)
{
    QLabel* badge = line.value_badge;
    // Measures the text of the maximum only. That is enough while no smaller value of a row has a
    // longer text, which holds for the percent rows and for High Cut, where "Off" is shorter than
    // "24000 Hz".
    const QString widest = row.shown_as ? row.shown_as(row.maximum) : QString::number(row.maximum);
    if (widest.size() <= SHORT_BADGE_TEXT) {
        return;
    }
    // arg() fills both %1 markers with the same number, which pins the badge to exactly 46 pixels.
    badge->setStyleSheet(QStringLiteral("QLabel { min-width: %1px; max-width: %1px; }").arg(WIDE_BADGE_WIDTH));
}

}  // namespace

int high_cut_slider_position(std::int64_t high_cut_hz)
{
    // Divides as double so that the fraction survives until the rounding. Integer division would
    // turn 13500 Hz into 13 instead of 14. A small cut such as 400 Hz gives 0.4 and sits at 0, the
    // "Off" position.
    return static_cast<int>(round_half_even_to_int(static_cast<double>(high_cut_hz) / HZ_PER_KHZ));
}

QWidget* build_sound_to_haptic_filter_card(const PageCallbacks& callbacks, const AppState& state,
                                           const InterfaceLanguages& languages)
{
    auto* card = new OptionCard(ui_text(QStringLiteral("Sound haptic settings"), languages.main), {},
                                option_tooltip(QStringLiteral("Sound To Haptic"), languages.tooltip));
    card->layout()->setSpacing(FILTER_CARD_SPACING);
    for (const FilterRow& row : filter_rows(state.sound_to_haptic)) {
        auto* line = new AdvancedRow(
            ui_text(QString::fromLatin1(row.label), languages.main), row.position, {},
            page_value_action(callbacks, QString::fromLatin1(row.callback_key)), 0, row.maximum, row.shown_as,
            action_tooltip(QString::fromLatin1(row.tooltip_key), languages.tooltip));
        // Needs the finished row, because the badge it widens is created by the row itself.
        fit_badge_to_widest_value(*line, row);
        card->layout()->addWidget(line);
    }
    card->layout()->addWidget(apply_button(callbacks, state.sound_to_haptic.settings_dirty, languages), 0,
                              Qt::AlignLeft);
    return card;
}

}  // namespace orv
