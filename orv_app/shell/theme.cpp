/*
 * Builds the Qt style sheet text from a template and the current palette, and works out the paths
 * and names of resource files. COLORS is the shared, mutable state: apply_game_accent() overwrites
 * two of its entries, and palette_color(), palette_hex() and stylesheet() read it at the moment of
 * the call. A finished sheet is plain text with the colours already written in, so a game change
 * needs apply_game_accent() first and then a fresh stylesheet() call. No lock guards the palette
 * here, so these calls belong on one thread. The resource and icon lookups do not depend on the
 * palette.
 */
#include "shell/theme.h"

#include "common/platform_paths.h"
#include "common/qt_text.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace orv {
namespace {

// Lets UTF-8 bytes be compared with the string views of the tables without another copy. The view
// does not own the bytes: the QByteArray must stay alive and unmodified for as long as the view is
// used. A temporary is fine only within the full expression that creates it.
std::string_view to_view(const QByteArray& bytes)
{
    // The length is passed explicitly, so the view covers the whole array and does not stop at an
    // embedded zero byte. The cast is needed because QByteArray counts with a signed type.
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Searches COLORS from the front for an exact, case-sensitive role name and gives null when there
// is none. The pointer leads into COLORS itself and not to a copy, which is what lets
// apply_game_accent() change a colour through it so that later lookups see the new value.
PaletteEntry* find_entry(std::string_view role)
{
    const auto found = std::find_if(COLORS.begin(), COLORS.end(),
                                    [role](const PaletteEntry& entry) { return entry.role == role; });
    // The end test has to come before the dereference; `&*` then turns the iterator into a plain
    // pointer.
    return found == COLORS.end() ? nullptr : &*found;
}

// Picks a game's colour by exact comparison, so the caller must already have folded the case. The
// table length is a template parameter, which lets the accent and outline tables differ in size.
template <std::size_t N>
QRgb accent_for(const std::array<GameAccent, N>& table, std::string_view game)
{
    for (const GameAccent& accent : table) {
        if (accent.game == game) {
            return accent.rgb;
        }
    }
    // The order of the table matters: its first row doubles as the default for an empty or unknown
    // game, so a new game must not be put in front of it. The table also needs at least one row,
    // because front() of an empty array is undefined.
    return table.front().rgb;  // horizon
}

// The sheet names palette roles as @role; stylesheet() fills in the current
// colours, so one text serves every game accent.
// Where "Segoe UI", "Consolas" or "Malgun Gothic" are missing (Linux), the
// named fallbacks are of like width: Liberation Sans and Liberation Mono keep
// the labels inside the fixed sizes that wider default fonts overflow, and
// WenQuanYi Micro Hei draws the Korean and Chinese tooltips.
constexpr const char* STYLE_SHEET_TEMPLATE = R"QSS(
QWidget {
    color: @text;
    font-family: "Segoe UI", "Liberation Sans", "Malgun Gothic", "WenQuanYi Micro Hei", sans-serif;
    font-size: 9px;
}
QLabel { background: transparent; }
QMainWindow { background: @bg; }

QFrame#WindowShell { background: @bg; border: 1px solid @line; border-radius: 6px; }
QFrame#TitleBar {
    background: @surface; border: none; border-bottom: 1px solid @line;
    border-top-left-radius: 6px; border-top-right-radius: 6px;
}
QFrame#SideBar { background: @surface; border: none; border-right: 1px solid @line; }
QFrame#TopBar { background: @surface; border: none; border-bottom: 1px solid @line; }
QFrame#StatusStrip { background: @bg; border: none; border-bottom: 1px solid @line; }
QFrame#FooterBar { background: @bg; border: none; border-top: 1px solid @line; }

QLabel#StatusBox, QPushButton#StatusBox {
    background: @surface_2; border: 1px solid @line; border-radius: 3px; color: @accent_2;
    font-family: "Consolas", "Liberation Mono", monospace; font-weight: 900; padding: 3px 6px;
    selection-background-color: @accent; selection-color: white;
}
QPushButton#StatusBox:hover { background: #213041; border: 1px solid #3b4d61; }
QLabel#GameBox, QLabel#PresetBox {
    background: transparent; border: none; color: @accent_2; font-weight: 900; padding: 1px 4px 3px 4px;
}
QLabel#GameBox { font-size: 9px; }
QLabel#PresetBox { font-size: 10px; }
QLabel#FooterPrimary { color: @accent_2; font-family: "Consolas", "Liberation Mono", monospace; font-size: 9px; font-weight: 800; }
QLabel#FooterLine { color: #b9d8f2; font-family: "Consolas", "Liberation Mono", monospace; font-size: 9px; }
QLabel#Led {
    background: @accent_2; border-radius: 4px;
    min-width: 8px; max-width: 8px; min-height: 8px; max-height: 8px;
}
QFrame#StatusSeparator { background: @line; }
QLabel#TitleLogo {
    background: @surface_3; border: 1px solid @line; border-radius: 6px; color: @accent;
    font-size: 14px; font-weight: 900;
}
QLabel#TitleStatus {
    background: @surface_2; border: 1px solid @line; border-radius: 5px; color: @accent_2;
    font-weight: 800; padding: 4px 10px;
}
QPushButton#LogButton {
    background: @surface_3; border: 1px solid @line; border-radius: 3px; color: @muted;
    font-size: 8px; font-weight: 800; padding: 5px 8px;
}
QPushButton#LogButton:hover { background: #223040; color: @text; }

QFrame#Panel { background: @surface; border: 1px solid @line; border-radius: 6px; }
QFrame#SubPanel { background: @surface_2; border: 1px solid @line; border-radius: 5px; }
QFrame#SubPanel[active="true"] { background: #1c2936; border: 1px solid @accent; }
QFrame#TelemetryCard, QFrame#OptionCard { background: @surface_2; border: 1px solid @line; border-radius: 6px; }
QScrollArea#OptionsScroll, QScrollArea#PanelScroll,
QWidget#OptionsViewport, QWidget#OptionsCanvas, QWidget#PanelViewport, QWidget#PanelCanvas {
    background: @surface; border: none;
}
QDialog#UdpPortDialog, QDialog#HapticEqDialog, QDialog#SettingsRecoveryDialog { background: @surface; }
/* Message boxes take the window's dark surface, so their light text reads. */
QMessageBox { background: @surface; }
QMessageBox QLabel { color: @text; }
#RecoveryList {
    background: #0a1118; border: 1px solid @line; border-radius: 4px; color: @accent_2;
    font-family: "Consolas", "Liberation Mono", monospace; font-size: 9px; font-weight: 800; padding: 8px;
    selection-background-color: @accent; selection-color: white;
}

QLabel#TelemetryHint { color: @muted; font-size: 8px; font-weight: 800; }
QLabel#TelemetryValue {
    background: #080e13; border: 1px solid @line; border-radius: 3px;
    font-size: 10px; font-weight: 900; padding: 3px 7px;
}
QLabel#OptionTitle { color: @text; font-size: 12px; font-weight: 900; }
QLabel#OptionText { color: #b9d8f2; font-size: 8px; font-weight: 500; }
QLabel#OptionLabel { color: #b9d8f2; font-size: 8px; font-weight: 900; }
QLabel#OptionField, QPushButton#OptionField, QLineEdit#OptionField {
    background: #0a1118; border: 1px solid @line; border-radius: 3px; color: @accent_2;
    font-family: "Consolas", "Liberation Mono", monospace; font-size: 10px; font-weight: 900; padding: 5px 8px;
}
QPushButton#OptionField { text-align: left; }
QPushButton#OptionField:hover { border: 1px solid @accent_2; }
QLineEdit#OptionField { selection-background-color: @accent; selection-color: white; }
QLabel#OptionField[active="true"], QPushButton#OptionField[active="true"] {
    background: @accent; border: 1px solid @accent_outline; color: white;
}
QLabel#OptionStatus { color: @muted; font-family: "Consolas", "Liberation Mono", monospace; font-size: 10px; font-weight: 900; }

QFrame#DeviceList { background: @surface_2; border: 1px solid @line; border-radius: 4px; }
QScrollArea#DeviceListScroll, QWidget#DeviceListViewport, QWidget#DeviceListCanvas { background: transparent; border: none; }
QPushButton#DeviceCandidate, QPushButton#DeviceCandidateRegistered, QPushButton#DeviceCandidateSelected {
    border-radius: 0px; border: 1px solid @line;
    font-family: "Consolas", "Liberation Mono", "Malgun Gothic", "WenQuanYi Micro Hei", monospace; font-size: 9px; font-weight: 800;
    padding: 3px 5px; text-align: left;
}
QPushButton#DeviceCandidate { background: #0a1118; border: 1px solid @line; color: @text; }
QPushButton#DeviceCandidate:hover { background: @surface_3; }
QPushButton#DeviceCandidateRegistered { background: #101820; color: @muted; }
QPushButton#DeviceCandidateRegistered:hover { background: @surface_3; color: @text; }
QPushButton#DeviceCandidateSelected { background: @accent_2; border: 1px solid @accent_2; color: #071018; }
QLabel#DeviceNotice { font-size: 8px; color: @accent_2; font-weight: 900; }
QLabel#DeviceSectionLabel { font-size: 8px; color: @muted; font-weight: 900; padding: 5px 6px 3px 6px; }
QLabel#DeviceEmpty { font-size: 8px; color: @faint; font-weight: 800; padding: 7px 6px; }
QLabel#DeviceSavedBox {
    background: #0a1118; border: 1px solid @line; border-radius: 3px; color: @accent_2;
    font-family: "Consolas", "Liberation Mono", "Malgun Gothic", "WenQuanYi Micro Hei", monospace; font-size: 9px; font-weight: 900; padding: 6px;
}
QLabel#DeveloperNotice { color: @accent_2; font-size: 8px; font-weight: 900; padding-top: 2px; }
QLabel#TriggerGroup { color: @muted; font-size: 9px; font-weight: 900; padding-top: 4px; }
QLabel#DetailGroup {
    color: @muted; background: transparent; border: none; border-top: 1px solid @line;
    font-size: 9px; font-weight: 900; padding: 6px 0px 2px 2px;
}
QLabel#AppName { font-size: 11px; font-weight: 700; color: @text; }
QLabel#SectionTitle { font-size: 15px; font-weight: 800; color: @accent; }
QLabel#PanelTitle { font-size: 12px; font-weight: 800; color: @accent; }
QLabel#PanelHeading { color: @text; font-size: 11px; font-weight: 900; }
QLabel#HapticDescription { color: @muted; font-size: 8px; }
QLabel#TriggerDescription, QLabel#InlineDescription { color: #8f9ba7; font-size: 8px; }
QLabel#RowName { color: @text; font-size: 8px; font-weight: 800; }
QLabel#TriggerRowName { color: @text; font-size: 9px; font-weight: 800; }
QLabel#SmallTitle { font-size: 9px; font-weight: 800; color: @muted; }
QLabel#ValueBadge, QLabel#DetailValueBadge {
    background: @surface_3; border: 1px solid @line; border-radius: 3px; color: @text;
    font-size: 8px; font-weight: 800; padding: 1px 3px;
}
QLabel#ValueBadge { min-width: 18px; max-width: 20px; }
QLabel#DetailValueBadge { min-width: 30px; max-width: 44px; }
QLabel#StatusGood { color: @accent_2; font-weight: 800; }

QPushButton {
    background: @surface_3; border: 1px solid @line; border-radius: 4px; color: @text;
    font-weight: 800; padding: 4px 6px;
}
QPushButton:hover { background: #213041; border: 1px solid #3b4d61; }
QPushButton#NavButton {
    text-align: left; background: transparent; border: 1px solid transparent; border-radius: 5px;
    color: @muted; padding: 6px 4px; font-size: 9px;
    font-family: "Segoe UI", "Liberation Sans Narrow", "Liberation Sans", "Malgun Gothic", "WenQuanYi Micro Hei", sans-serif;
}
QPushButton#NavButton:hover { background: @surface_2; color: @text; }
QPushButton#NavButton[active="true"] { background: @surface_3; color: @text; }
QPushButton#PrimaryButton { background: @accent; border: 1px solid @accent_outline; color: white; }
QPushButton#SecondaryButton { background: @surface_3; border: 1px solid @line; color: @text; }
QPushButton#DangerButton { background: #5a2c19; border: 1px solid @accent_2; color: @accent_2; }
QPushButton#DangerButton:hover { background: #6c351f; border: 1px solid #ffe36a; }
QPushButton[unsaved="true"], QPushButton#SecondaryButton[unsaved="true"] {
    background: @accent_2; border: 1px solid #ffe36a; color: #071018;
}
QPushButton#SoundHapticPowerOff, QPushButton#SoundHapticPowerOn {
    border-radius: 6px; font-size: 13px; font-weight: 900; padding: 10px 14px;
}
QPushButton#SoundHapticPowerOff { background: @surface_3; border: 1px solid @line; color: @text; }
QPushButton#SoundHapticPowerOff:hover { background: #213040; border: 1px solid @accent_outline; }
QPushButton#SoundHapticPowerOn { background: @accent; border: 1px solid @accent_outline; color: white; }
QPushButton#SoundHapticPowerOn:hover { background: @accent_outline; border: 1px solid @accent_2; }
QPushButton#WindowButton, QPushButton#WindowButtonClose {
    background: transparent; border: none; border-radius: 3px; color: @muted;
    font-size: 14px; font-weight: 400; padding: 3px 8px; min-width: 28px;
}
QPushButton#WindowButton:hover { background: @surface_3; color: @text; }
QPushButton#WindowButtonClose:hover { background: #b32645; color: white; }
QPushButton#ToggleOn, QPushButton#ToggleOff { font-size: 8px; min-width: 24px; padding: 2px 3px; }
QPushButton#ToggleOn { background: @accent; border: 1px solid @accent_outline; color: white; }
QPushButton#ToggleOff { background: #1b2631; color: @muted; }
QPushButton#ChoiceOn, QPushButton#ChoiceOff { font-size: 8px; padding: 2px 6px; }
QPushButton#ChoiceOn { background: @accent; border: 1px solid @accent_outline; color: white; }
QPushButton#ChoiceOff { background: #1b2631; border: 1px solid @line; color: @muted; }
QPushButton#HudStepButton {
    background: @surface_3; border: 1px solid @line; border-radius: 3px; color: @text;
    font-size: 10px; font-weight: 900; padding: 1px 5px;
}
QPushButton#TelemetryName {
    background: #080e13; border: 1px solid transparent; border-radius: 3px; color: @accent;
    font-size: 10px; font-weight: 900; padding: 3px 7px; text-align: left;
}
QPushButton#TelemetryName:hover { background: @surface_3; border: 1px solid @line; }

QMenu { background: @surface_2; border: 1px solid @line; color: @accent_2; font-size: 9px; padding: 4px; }
QMenu::item { color: @accent_2; padding: 5px 22px 5px 8px; border-radius: 3px; }
QMenu::item:selected { background: @surface_3; }
QMenu::item:disabled { background: transparent; color: @muted; }
QDialog#TelemetryMenu { background: @surface_2; border: 1px solid @line; border-radius: 5px; }
QPushButton#TelemetryMenuItem {
    background: transparent; border: 1px solid transparent; border-radius: 3px; color: @accent_2;
    font-size: 9px; font-weight: 800; padding: 4px 8px; text-align: left;
}
QPushButton#TelemetryMenuItem:hover { background: @surface_3; border: 1px solid @line; }
QPushButton#TelemetryMenuItem[active="true"] { background: @surface_3; border: 1px solid @accent_2; }
QToolTip {
    background: #101820; color: @text; border: 1px solid @line; border-radius: 5px;
    padding: 7px 9px; font-size: 9px;
}

QSlider::groove:horizontal { background: #2b3642; height: 3px; border-radius: 2px; }
QSlider::sub-page:horizontal { background: @accent_2; border-radius: 2px; }
QSlider::handle:horizontal {
    background: @accent_2; border: 1px solid #ffe56a; width: 10px; height: 10px;
    margin: -4px 0px; border-radius: 5px;
}
QScrollArea { border: none; background: transparent; }
QScrollBar:vertical { background: transparent; width: 5px; margin: 0px; }
QScrollBar::handle:vertical { background: @accent; border-radius: 2px; min-height: 8px; }
QScrollBar::handle:vertical:hover { background: #f04a96; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)QSS";

}  // namespace

// The current colour of a role, or an invalid QColor when the palette has no such role; callers
// can tell the two apart with isValid(). The temporary UTF-8 bytes live until the end of the
// lookup expression, and the pointer that comes back refers to COLORS and not to them.
QColor palette_color(const QString& role)
{
    const PaletteEntry* entry = find_entry(to_view(role.toUtf8()));
    // fromRgb() ignores the alpha bits of the stored value, so a palette colour is always opaque.
    return entry == nullptr ? QColor() : QColor::fromRgb(entry->rgb);
}

// The colour as "#rrggbb", the form the style sheet needs. An unknown role is not reported: the
// name of an invalid QColor is "#000000", so a misspelt role shows up as black.
QString palette_hex(const QString& role)
{
    return palette_color(role).name();
}

// Switches the palette to a game's accent pair and returns the new accent. Only COLORS changes;
// style sheet text and QColor values handed out earlier keep the old colours.
QColor apply_game_accent(const QString& game)
{
    // Lower-casing makes the lookup indifferent to the caller's spelling, provided the tables hold
    // lower-case names. The bytes are kept in a named variable because both lookups below take a
    // view of them.
    const QByteArray game_value = game.toLower().toUtf8();
    // Both roles must stay in COLORS under exactly these names, since the results are dereferenced
    // directly. The two tables are searched independently: a game listed in just one of them would
    // get its own colour there and the first row's colour from the other, so rows should be added
    // in pairs.
    find_entry("accent")->rgb = accent_for(GAME_ACCENTS, to_view(game_value));
    find_entry("accent_outline")->rgb = accent_for(GAME_ACCENT_OUTLINES, to_view(game_value));
    return palette_color(QStringLiteral("accent"));
}

// Replaces the role references in a single pass from left to right. Inserted colours are not
// scanned again, and the text between references is copied unchanged.
QString stylesheet()
{
    // The match is greedy, so "@accent_2" is read as the role accent_2 and not as accent followed
    // by "_2". Role names are limited to lower-case letters, digits and underscores; "@accent-2"
    // would look up accent and leave "-2" behind. The expression is static so that it is built
    // once and not on each call.
    static const QRegularExpression role_reference(QStringLiteral("@([a-z_0-9]+)"));
    const QString sheet_template = QString::fromUtf8(STYLE_SHEET_TEMPLATE);
    QString sheet;
    // Only a size hint: a colour takes 7 characters where "@bg" takes 3 and "@accent_outline"
    // takes 15, so the result may be longer or shorter than the template.
    sheet.reserve(sheet_template.size());
    // The template position up to which text has already been handled. For a template of just
    // "color: @text;" the match spans 7 to 12: the first 7 characters are copied, the colour is
    // added, this becomes 12, and the final ";" is copied after the loop.
    qsizetype copied_up_to = 0;
    QRegularExpressionMatchIterator matches = role_reference.globalMatch(sheet_template);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        sheet += QStringView(sheet_template).mid(copied_up_to, match.capturedStart() - copied_up_to);
        // Capture 1 is the role without its "@", as palette_hex() expects it.
        sheet += palette_hex(match.captured(1));
        copied_up_to = match.capturedEnd();
    }
    // Copies what follows the last reference; without this the sheet would lose its closing rules.
    // With no reference at all, it copies the whole template.
    sheet += QStringView(sheet_template).mid(copied_up_to);
    return sheet;
}

// The resource folder, resolved against the package directory and not the working directory, so
// the result does not depend on where the program was started. The path is only put together;
// nothing checks that the folder exists.
QString resource_dir()
{
    return QDir(QString::fromStdString(package_directory())).filePath(QString::fromUtf8(RESOURCE_DIR));
}

// Joins a file name to the resource folder without checking that the file exists. QDir::filePath()
// returns an absolute `file_name` unchanged, so such a path bypasses the folder.
QString resource_path(const QString& file_name)
{
    return QDir(resource_dir()).filePath(file_name);
}

// Gives the bare icon file name for a page, which resource_path() can turn into a full path. The
// page id must match exactly, including case, unlike the game name in apply_game_accent().
QString nav_icon_file(const QString& page_id)
{
    const QByteArray id = page_id.toUtf8();
    for (const NavIconFile& icon : NAV_ICON_FILES) {
        if (icon.page_id == to_view(id)) {
            return qt_text(icon.file_name);
        }
    }
    // An unknown page gives an empty string. Test for it before building a path, because
    // resource_path() with an empty name yields the folder and not a file.
    return {};
}

}  // namespace orv
