/*
 * Builds the fixed-width sidebar, with the page buttons on top and a framed block of game, save
 * and preset actions at the bottom. build_sidebar() creates the widgets, connects the callbacks,
 * lays everything out once to measure and shorten labels, and then calls apply_sidebar_state() for
 * the texts that follow the app state. Later state changes need only that second call with the
 * returned refs, which are plain pointers and valid only while the sidebar exists. The other
 * labels keep the language they were built with.
 */
#include "shell/sidebar.h"

#include "shell/interface_languages.h"
#include "shell/nav_button.h"
#include "shell/page_ids.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "shell/widgets/elided_button_text.h"
#include "state/app_state.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {
namespace {

// Of these 138 pixels the side margins of 10 leave 118 for a page button, and the action block's
// margins of 6 leave 106 for an action button, before any borders from the style sheet.
constexpr int SIDEBAR_WIDTH = 138;
constexpr int SPACE_BEFORE_SOUND_TO_HAPTIC = 18;
constexpr int SPACE_BELOW_ACTIONS = 24;
constexpr int SIDEBAR_MARGIN = 10;
constexpr int ACTIONS_MARGIN = 6;

// The sidebar's width is fixed: labels too wide for it are elided
// (elide_button_text) rather than cut.

QPushButton* new_action_button(const char* english, const char* tooltip_key, const InterfaceLanguages& languages,
                               QWidget* parent)
{
    auto* button = new QPushButton(ui_text(QString::fromUtf8(english), languages.main), parent);
    button->setToolTip(action_tooltip(QString::fromUtf8(tooltip_key), languages.tooltip));
    return button;
}

QLabel* new_value_box(const char* object_name, const QString& tooltip, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(object_name));
    label->setToolTip(tooltip);
    return label;
}

void connect_button(QPushButton* button, ButtonCallback callback)
{
    // An empty callback is not connected, because calling it on a click would throw
    // std::bad_function_call. The button is also the connection's context, so the connection ends
    // with it.
    if (callback) {
        QObject::connect(button, &QPushButton::clicked, button,
                         [button, callback = std::move(callback)] { callback(button); });
    }
}

void connect_button(QPushButton* button, std::function<void()> callback)
{
    if (callback) {
        QObject::connect(button, &QPushButton::clicked, button, [callback = std::move(callback)] { callback(); });
    }
}

std::map<QString, NavButton*> add_nav_buttons(QVBoxLayout* layout, const QString& current_page,
                                              const std::function<void(const QString&)>& on_page_selected,
                                              const InterfaceLanguages& languages, QWidget* parent)
{
    std::map<QString, NavButton*> buttons;
    for (const PageEntry& page : PAGES) {
        const QString page_id = QString::fromUtf8(page.id);
        auto* button =
            new NavButton(page_id, ui_text(QString::fromUtf8(page.label), languages.main), nav_icon_file(page_id), parent);
        button->setToolTip(nav_tooltip(page_id, languages.tooltip));
        button->set_active(page_id == current_page);
        if (on_page_selected) {
            // Both captures are copies: the loop's page id and the function passed by reference
            // are gone by the time anyone clicks.
            QObject::connect(button, &QPushButton::clicked, button,
                             [page_id, on_page_selected] { on_page_selected(page_id); });
        }
        // The sound-to-haptic page stands apart from the telemetry pages.
        if (page_id == QLatin1String(PAGE_SOUND_TO_HAPTIC)) {
            layout->addSpacing(SPACE_BEFORE_SOUND_TO_HAPTIC);
        }
        layout->addWidget(button);
        // The map is sorted by page id, so walking it does not follow the order on screen.
        buttons.emplace(page_id, button);
    }
    return buttons;
}

}  // namespace

SidebarBuild build_sidebar(const QString& current_page, std::function<void(const QString&)> on_page_selected,
                           const AppState& state, ButtonCallback on_select_game, ButtonCallback on_select_preset,
                           ButtonCallback on_load_preset, std::function<void()> on_save,
                           std::function<void()> on_load_backup)
{
    const InterfaceLanguages languages = interface_languages(state);

    // Created without a parent, so the caller has to place it in a window or delete it. The
    // widgets below hang off this frame and go with it.
    auto* sidebar = new QFrame;
    sidebar->setObjectName(QStringLiteral("SideBar"));
    sidebar->setFixedWidth(SIDEBAR_WIDTH);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(SIDEBAR_MARGIN, SIDEBAR_MARGIN, SIDEBAR_MARGIN, SIDEBAR_MARGIN);
    layout->setSpacing(6);

    std::map<QString, NavButton*> nav_buttons =
        add_nav_buttons(layout, current_page, on_page_selected, languages, sidebar);
    // The stretch takes up the free height and so pushes the action block to the bottom.
    layout->addStretch(1);

    auto* actions = new QFrame(sidebar);
    actions->setObjectName(QStringLiteral("SubPanel"));
    auto* actions_layout = new QVBoxLayout(actions);
    actions_layout->setContentsMargins(ACTIONS_MARGIN, ACTIONS_MARGIN, ACTIONS_MARGIN, ACTIONS_MARGIN);
    actions_layout->setSpacing(5);

    QPushButton* select_game = new_action_button("SELECT GAME", "select_game", languages, actions);
    select_game->setObjectName(QStringLiteral("PrimaryButton"));
    QLabel* game = new_value_box("GameBox", select_game->toolTip(), actions);
    QPushButton* save = new_action_button("SAVE", "save", languages, actions);
    QPushButton* load_backup = new_action_button("LOAD BACKUP", "load_backup", languages, actions);
    QPushButton* select_preset = new_action_button("SELECT PRESET", "select_preset", languages, actions);
    QLabel* preset = new_value_box("PresetBox", select_preset->toolTip(), actions);
    QPushButton* copy_preset = new_action_button("COPY PRESET", "copy_preset", languages, actions);

    connect_button(select_game, std::move(on_select_game));
    connect_button(save, std::move(on_save));
    connect_button(load_backup, std::move(on_load_backup));
    connect_button(select_preset, std::move(on_select_preset));
    // The callback named on_load_preset belongs to the COPY PRESET button.
    connect_button(copy_preset, std::move(on_load_preset));

    // The order of this list is the order on screen, with each value box right under its select
    // button. The casts give the list a single element type.
    for (QWidget* widget : {static_cast<QWidget*>(select_game), static_cast<QWidget*>(game),
                            static_cast<QWidget*>(save), static_cast<QWidget*>(load_backup),
                            static_cast<QWidget*>(select_preset), static_cast<QWidget*>(preset),
                            static_cast<QWidget*>(copy_preset)}) {
        actions_layout->addWidget(widget);
    }

    layout->addWidget(actions);
    layout->addSpacing(SPACE_BELOW_ACTIONS);

    // The widths come from laying the sidebar out once, so that the style
    // sheet's borders and paddings count as they will on screen.
    sidebar->ensurePolished();
    // The outer layout goes first, because it sets the width of the action block that the inner
    // layout then divides. Without this pass, width() would return the size of widgets that have
    // not been laid out yet, and the labels would be shortened to a wrong width.
    layout->activate();
    actions_layout->activate();
    for (auto& [page_id, button] : nav_buttons) {
        elide_button_text(button, button->width());
    }
    // SAVE is not in this list: apply_sidebar_state() sets its text anew on each call, which would
    // undo any shortening.
    for (QPushButton* button : {select_game, load_backup, select_preset, copy_preset}) {
        elide_button_text(button, button->width());
    }

    const SidebarRefs refs{game, preset, save};
    apply_sidebar_state(refs, state);
    return {sidebar, std::move(nav_buttons), refs};
}

void apply_sidebar_state(const SidebarRefs& refs, const AppState& state)
{
    const QString language = interface_languages(state).main;
    // The length is passed along, so the label's text need not end in a null character.
    refs.selected_game->setText(ui_text(QString::fromUtf8(state.selected_game_label().data(),
                                                          static_cast<qsizetype>(state.selected_game_label().size())),
                                        language));
    refs.selected_preset->setText(ui_text(QString::fromStdString(state.selected_preset), language));

    const bool unsaved = state.unsaved_changes;
    refs.save_button->setText(ui_text(unsaved ? QStringLiteral("SAVE *") : QStringLiteral("SAVE"), language));
    const QString unsaved_value = unsaved ? QStringLiteral("true") : QStringLiteral("false");
    // The restyling is skipped when the value stays the same. On the first call the property is
    // unset and reads as an empty string, which differs from both "true" and "false", so the
    // button gets its style in either case.
    if (refs.save_button->property("unsaved").toString() != unsaved_value) {
        refs.save_button->setProperty("unsaved", unsaved_value);
        // Property selectors are only re-evaluated on a new polish.
        refs.save_button->style()->unpolish(refs.save_button);
        refs.save_button->style()->polish(refs.save_button);
        refs.save_button->update();
    }
}

}  // namespace orv
