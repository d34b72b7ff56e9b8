#pragma once

#include "settings_model/detail_schema.h"
#include "settings_model/effect_setting.h"
#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QVBoxLayout;

namespace orv {

// The frame every effect page panel shares: a `Panel` with its title on top
// and a `CompactScrollArea` (`PanelScroll`) below, whose `scroll_key` lets
// the window keep its position across re-renders. Rows go into `canvas`;
// `header` takes lines between the title and the scroll area.
struct PanelFrame {
    QFrame* panel = nullptr;
    QVBoxLayout* header = nullptr;
    QVBoxLayout* canvas = nullptr;
};

PanelFrame make_panel_frame(const QString& title, const QString& scroll_key);

// An "Advanced Settings" panel: the frame, then the selected effect's name and
// its full effect tooltip (`description_object_name`) above the rows, which
// the canvas spaces by 3.
PanelFrame make_advanced_panel_frame(const InterfaceLanguages& languages, const QString& scroll_key,
                                     const std::string& effect_name, const char* description_object_name);

// A `SubPanel` frame around one row; `active` marks the selected effect. A
// left press on the frame itself (or on a part that lets the mouse through)
// runs `on_press`; without it the frame is not clickable.
class RowFrame : public QFrame {
public:
    RowFrame(bool active, std::function<void()> on_press);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> on_press_;
};

// The callback under `key` as a plain action, or as a slider's value
// receiver; empty when the page has none.
std::function<void()> page_action(const PageCallbacks& callbacks, const QString& key);
std::function<void(int)> page_value_action(const PageCallbacks& callbacks, const QString& key);

// A detail's new value for the callback under `callback_key`, which receives
// the effect's name, the detail key and the value as a list of three; empty
// when the page has none. The panel names the effect it shows, so its edits
// never land in another effect selected since it was built.
std::function<void(const QVariant&)> detail_value_sender(const PageCallbacks& callbacks, const QString& callback_key,
                                                         const std::string& effect_name,
                                                         const std::string& detail_key);

// A row of an advanced panel in its own `SubPanel` box (not clickable).
QWidget* boxed_row(QWidget* row);

// A detail group's `DetailGroup` title.
QLabel* detail_group_title(const std::string& title);

// The slider row of one detail: its label, range, display style and the key's
// detail tooltip as description; `on_value` gets the slider position.
QWidget* detail_slider_row(const DetailRowSpec& row, std::function<void(int)> on_value,
                           const QString& tooltip_language);

// One 0..10 row per shared advanced setting, calling `advanced_{row key}_value`,
// each described by the detail tooltip of its row key.
void add_shared_setting_rows(QVBoxLayout* canvas, const PageCallbacks& callbacks, const NumericSettingsMap& settings,
                             const QString& tooltip_language);

// A bold line in the text colour (11 px, weight 900): a section's or the
// selected effect's name.
QLabel* strong_line(const QString& text);

// The selected effect's full description under its name (muted, 8 px).
QLabel* effect_description(const QString& text, const char* object_name);

// The first line of an effect's description that is not blank.
QString summary_of(const QString& description);

}  // namespace orv
