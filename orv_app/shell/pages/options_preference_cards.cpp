/*
 * Builds the preference cards as plain views of the state: a card reads its current values while
 * being built and never writes them back. A click travels through the page callback registered
 * under the control's key, and the new value appears once the card is built again. Texts follow
 * two separate languages, the main one for labels and buttons and the tooltip one for hover texts,
 * both taken from the state at the start of a build. The shortcut rows share one builder that
 * derives their callback keys from a name prefix.
 */
#include "shell/pages/options_preference_cards.h"

#include "common/app_version.h"
#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/options_card_parts.h"
#include "shell/startup_scale.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/elided_button_text.h"
#include "shell/widgets/option_card.h"
#include "state/app_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace orv {

namespace {

constexpr int SCALE_BUTTON_WIDTH = 54;
constexpr int SCALE_CARD_MAX_HEIGHT = 116;
constexpr int LANGUAGE_BUTTON_WIDTH = 48;
constexpr int LANGUAGE_GAP = 16;
constexpr int LANGUAGE_CARD_MAX_HEIGHT = 104;
constexpr int SHORTCUT_ROW_SPACING = 6;
constexpr int SHORTCUT_LABEL_WIDTH = 118;
constexpr int SHORTCUT_FIELD_WIDTH = 100;
constexpr int SHORTCUT_APPLY_WIDTH = 52;
constexpr int SHORTCUT_DELETE_WIDTH = 54;
constexpr int VERSION_FIELD_WIDTH = 72;
constexpr int UPDATE_BUTTON_WIDTH = 128;
constexpr int VERSION_CARD_MAX_HEIGHT = 112;
constexpr int PREFERENCE_CARD_ROW_SPACING = 6;

// One shortcut's texts as the card shows them.
struct ShortcutView {
    // Changing the prefix changes both the callbacks and the tooltips that the row looks up.
    QString name;   // "preset" or "hud", the prefix of its keys
    // Serves as the lookup text for ui_text, so it stays in English here and is translated when
    // the row is built.
    QString label;  // the row's English label
    // Both combinations are references into the state's options, not copies. A view may therefore
    // be used only while that state is alive; here it exists just for the call that builds the
    // row.
    const std::string& pending;
    const std::string& stored;
    // True while a new combination is being recorded; the field is then marked active.
    bool capturing;
};

// Picks the text by priority: a pending combination, then the stored one, then the translated
// "None". Trimming serves only the blank test, and the text itself is returned untrimmed. With
// pending "  " and stored "L1+R1" the field shows "L1+R1"; with pending "L2" it shows "L2",
// although "L1+R1" is still the stored one.
QString shortcut_field_text(const ShortcutView& shortcut, const QString& language)
{
    if (!qt_text(shortcut.pending).trimmed().isEmpty()) {
        return qt_text(shortcut.pending);
    }
    if (!qt_text(shortcut.stored).trimmed().isEmpty()) {
        return qt_text(shortcut.stored);
    }
    return ui_text(QStringLiteral("None"), language);
}

// Lays out label, combination field, Apply and Delete. The field is itself a button, and pressing
// it calls the capture key. For the name "hud" the keys become `hud_shortcut_capture`,
// `hud_shortcut_apply` and `hud_shortcut_delete`, and the same strings select the tooltips, so
// callback and tooltip tables must agree on them.
QHBoxLayout* shortcut_row(const PageCallbacks& callbacks, const ShortcutView& shortcut,
                          const InterfaceLanguages& languages)
{
    const QString capture_key = shortcut.name + QStringLiteral("_shortcut_capture");
    const QString apply_key = shortcut.name + QStringLiteral("_shortcut_apply");
    const QString delete_key = shortcut.name + QStringLiteral("_shortcut_delete");

    QHBoxLayout* row = card_row(SHORTCUT_ROW_SPACING);
    row->addWidget(card_label(ui_text(shortcut.label, languages.main), SHORTCUT_LABEL_WIDTH));
    QPushButton* field = card_button(shortcut_field_text(shortcut, languages.main),
                                     {SHORTCUT_FIELD_WIDTH, QStringLiteral("OptionField")},
                                     action_tooltip(capture_key, languages.tooltip), callbacks, capture_key);
    mark_active(field, shortcut.capturing);
    // A long hand-written combination would otherwise be cut mid-letter.
    elide_button_text(field, SHORTCUT_FIELD_WIDTH);
    row->addWidget(field);
    row->addWidget(card_button(ui_text(QStringLiteral("Apply"), languages.main), {SHORTCUT_APPLY_WIDTH, {}},
                               action_tooltip(apply_key, languages.tooltip), callbacks, apply_key));
    row->addWidget(card_button(ui_text(QStringLiteral("Delete"), languages.main), {SHORTCUT_DELETE_WIDTH, {}},
                               action_tooltip(delete_key, languages.tooltip), callbacks, delete_key));
    row->addStretch(1);
    return row;
}

// Shows the language code as stored, in brackets and untranslated: "en" becomes "[en]". The text
// is elided to the button's fixed width, since the code comes from the state and may be longer
// than expected.
QPushButton* language_button(const PageCallbacks& callbacks, const std::string& code, const QString& key,
                             const QString& tooltip)
{
    QPushButton* button = card_menu_button(QStringLiteral("[%1]").arg(qt_text(code)),
                                           {LANGUAGE_BUTTON_WIDTH, QStringLiteral("OptionField")}, tooltip,
                                           callbacks, key);
    elide_button_text(button, LANGUAGE_BUTTON_WIDTH);
    return button;
}

}  // namespace

// Offers one button per entry of MAIN_UI_SCALE_VALUES, so a new scale needs only a new entry
// there, as long as the row still has room for it.
QWidget* window_scale_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    auto* card = new OptionCard(ui_text(QStringLiteral("Window Scale"), languages.main),
                                ui_text(QStringLiteral("Adjust the main interface scale."), languages.main),
                                ui_text(QStringLiteral("Changing the main UI scale requires an app restart."),
                                        languages.main));
    card->setMaximumHeight(SCALE_CARD_MAX_HEIGHT);
    QHBoxLayout* row = card_row(PREFERENCE_CARD_ROW_SPACING);
    for (const std::int64_t scale : MAIN_UI_SCALE_VALUES) {
        // All scale buttons share one callback key and differ only in the value they carry. Naming
        // qint64 pins the variant's type, because std::int64_t is a different integer type on some
        // platforms and QVariant tells them apart.
        QPushButton* button = card_value_button(
            QStringLiteral("%1%").arg(scale), {SCALE_BUTTON_WIDTH, QStringLiteral("OptionField")},
            action_tooltip(QStringLiteral("window_scale"), languages.tooltip), callbacks,
            QStringLiteral("main_ui_scale_value"), QVariant::fromValue<qint64>(scale));
        // An exact comparison: if the stored scale is not in the list, no button is marked.
        mark_active(button, scale == state.options.main_ui_scale);
        row->addWidget(button);
    }
    row->addStretch(1);
    card->layout()->addLayout(row);
    return card;
}

// The two buttons are independent: one shows the language of the labels, the other that of the
// hover texts. Even the tooltip on the main language button is therefore written in the tooltip
// language.
QWidget* language_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    OptionCard* card = titled_card(QStringLiteral("Language"), {}, languages);
    card->setMaximumHeight(LANGUAGE_CARD_MAX_HEIGHT);
    QHBoxLayout* row = card_row(PREFERENCE_CARD_ROW_SPACING);
    row->addWidget(card_label(ui_text(QStringLiteral("Main UI"), languages.main)));
    row->addWidget(language_button(callbacks, state.options.main_ui_language, QStringLiteral("language_main"),
                                   action_tooltip(QStringLiteral("main_ui_language"), languages.tooltip)));
    row->addSpacing(LANGUAGE_GAP);
    row->addWidget(card_label(ui_text(QStringLiteral("Tooltip"), languages.main)));
    row->addWidget(language_button(callbacks, state.options.tooltip_language, QStringLiteral("language_tooltip"),
                                   action_tooltip(QStringLiteral("tooltip_language"), languages.tooltip)));
    row->addStretch(1);
    card->layout()->addLayout(row);
    return card;
}

// Unlike its neighbours this card has no height limit, as it shares its grid row with the two
// stacked cards and may grow to match them.
QWidget* gamepad_shortcut_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    OptionCard* card = titled_card(QStringLiteral("Gamepad Shortcut"),
                                   QStringLiteral("Assign DualSense button combinations. None disables a shortcut."),
                                   languages);
    const OptionState& options = state.options;
    // The braces fill ShortcutView by position, and pending and stored have the same type.
    // Swapping them would still compile, but the field would then prefer the stored combination
    // over the one being edited.
    card->layout()->addLayout(shortcut_row(callbacks,
                                           {QStringLiteral("preset"), QStringLiteral("Preset Shortcut"),
                                            options.preset_shortcut_pending_combo, options.preset_shortcut_combo,
                                            options.preset_shortcut_capture_active},
                                           languages));
    card->layout()->addLayout(shortcut_row(callbacks,
                                           {QStringLiteral("hud"), QStringLiteral("HUD ON/OFF Shortcut"),
                                            options.hud_shortcut_pending_combo, options.hud_shortcut_combo,
                                            options.hud_shortcut_capture_active},
                                           languages));
    // Takes up the extra height, keeping both rows together at the top.
    card->layout()->addStretch(1);
    return card;
}

// The version comes from the APP_VERSION constant rather than from the state, which supplies only
// the languages here.
QWidget* app_version_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    OptionCard* card = titled_card(QStringLiteral("App Version"),
                                   QStringLiteral("Check GitHub releases for a newer public version."), languages);
    card->setMaximumHeight(VERSION_CARD_MAX_HEIGHT);
    QHBoxLayout* row = card_row(PREFERENCE_CARD_ROW_SPACING);
    row->addWidget(card_label(ui_text(QStringLiteral("Current"), languages.main)));
    row->addWidget(card_field(qt_text(APP_VERSION), VERSION_FIELD_WIDTH));
    // The stretch stands between the field and the button, pushing the update button to the right
    // edge.
    row->addStretch(1);
    row->addWidget(card_button(ui_text(QStringLiteral("Check for Updates"), languages.main),
                               {UPDATE_BUTTON_WIDTH, {}},
                               action_tooltip(QStringLiteral("update_check"), languages.tooltip), callbacks,
                               QStringLiteral("update_check")));
    card->layout()->addLayout(row);
    return card;
}

}  // namespace orv
