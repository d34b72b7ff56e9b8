/*
 * Checks the Spanish text table and the two lookup functions that read it. The first tests walk
 * spanish_ui_texts() as a whole: its keys must equal the list kept here, and each translation must
 * keep the placeholders and line breaks of its English key. The later tests go through ui_text(),
 * which looks a text up by language, and ui_code_text(), which does the same and then fills named
 * placeholders. The English text is itself the key, so rewording a label in the interface means
 * changing it in the table and in this list too.
 */
#include "shell/texts/ui_texts.h"

#include "shell/page_ids.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace orv {
namespace {

// Every English text the main interface translates into Spanish.
const char* const SPANISH_UI_KEYS[] = {
    "Not selected", "SELECT DUALSENSE", "HAPTIC EFFECTS", "TRIGGER EFFECTS", "HUD DASHBOARD", "TELEMETRY",
    "OPTIONS", "SOUND TO HAPTIC", "SELECT GAME", "SAVE", "SAVE *", "LOAD BACKUP", "SELECT PRESET",
    "COPY PRESET", "Select Game", "Select Preset", "Copy preset values into {preset}",
    "Restore Original Settings", "Restore original settings cancelled.",
    "Current preset values were not changed.", "Copy preset cancelled.", "Copy Preset",
    "Copy this preset's settings into the current preset?\n\nCurrent preset: {current}\nCopy from: {source}",
    "Restore the current preset to its original built-in settings?\n\nCurrent preset: {current}",
    "Main UI Language", "Tooltip Language", "Settings saved", "UDP Input Port",
    "Forza Data Out sends telemetry packets to this app through a UDP port. Set the same port number here and in the game telemetry settings.",
    "Port", "Enter a UDP port from 1 to 65535.", "Cancel", "Save", "Select DualSense Audio Device",
    "Choose the DualSense audio device used for haptic output. USB is recommended. Select a device, test haptics, then save it.",
    "Current candidates", "No current DualSense candidate has been confirmed yet.",
    "No current DualSense candidate found.", "Registered device", "No saved device", "Saved history",
    "No registered device history yet.",
    "Current candidates are refreshed from Windows. Registered device is the saved output target.",
    "Saved device", "Last test", "Test Haptic", "Refresh", "Save Device",
    "Developer real-output test mode is enabled for this process.", "Real Output Test", "Stop Test",
    "Sound To Haptic", "Convert a selected Windows playback stream into DualSense channels 3/4 haptics.",
    "Capture Device", "Current playback candidates", "No playback candidates have been refreshed yet.",
    "No playback candidates found.", "Registered capture", "No saved capture device",
    "Sound haptic settings", "Master Gain", "Low Volume Cut", "High Cut Hz", "Dynamic Boost",
    "Sound to Haptic is off.", "Refresh Capture", "Save Capture", "Start Sound Haptic", "Stop Sound Haptic",
    "Apply Settings",
    "Optional sound-driven haptics can add audio texture on top of telemetry, or run as a standalone sound-to-haptic mode.",
    "Haptic Effects", "Haptic Strength", "Advanced Settings", "Trigger Effects", "Trigger Strength",
    "HUD Dashboard", "HUD Global", "HUD Units", "All HUD Scale", "All HUD Opacity", "Reset Scale",
    "Reset Opacity", "Speed", "Power", "Boost", "RPM Style", "Classic", "Modern", "Digital Bar",
    "All HUD OFF", "All HUD ON", "Standby Hide ON", "Standby Hide OFF", "HUD Location Reset", "Snap HUD ON",
    "Snap HUD OFF", "Snap Pixel", "Active HUD", "Telemetry",
    "Live graph view for selected Forza telemetry fields.",
    "Click a graph title to choose telemetry fields for the selected game.",
    "click name to change telemetry", "click name to choose output effect", "Options",
    "Settings are grouped as compact cards for quick review and release-ready configuration.",
    "Window Scale", "Adjust the main interface scale.",
    "Changing the main UI scale requires an app restart.", "Language",
    "Choose language targets separately. Tooltip KR/CN/ES are available; main UI language currently supports EN and ES.",
    "Main UI", "Tooltip", "Gamepad Shortcut",
    "Assign DualSense button combinations. None disables a shortcut.", "Preset Shortcut",
    "HUD ON/OFF Shortcut",
    "Use a DualSense button combination to jump to User 2, then press the same combination again to return.",
    "Shortcut", "Apply", "Delete", "None",
    "Example: R3+Dpad Up. The shortcut is read from the selected DualSense device.", "Telemetry UDP Relay",
    "Copies the original Forza Data Out UDP packet to another local app, HUD, or simulator device.",
    "Forward raw Forza telemetry packets", "Target Host", "Target Port",
    "Use a different port from the app input. Example: app listens on 8800, relay sends to 9000.",
    "Telemetry relay on", "Telemetry relay off", "DSX Output",
    "Send adaptive trigger commands over UDP. Audio export sends the selected source to the chosen playback device.",
    "DSX Trigger UDP Bridge", "Host", "Audio Export Mode", "Audio Output Device Select",
    "Haptic Audio Volume", "DSX UDP on", "DSX UDP off", "App Version",
    "Check GitHub releases for a newer public version.", "Current", "Check for Updates",
    // The footer's hint on a first start.
    // One text over two lines: the parentheses tell the reader (and Clang)
    // that no comma is missing.
    ("First start: set Forza's Data Out to this PC's IP and port {port}, then register your DualSense on "
     "SELECT DUALSENSE."),
};

// Collects the distinct {name} marks of a text, braces included. A set is returned because a
// translation may put the names in another order; repeats of a name count once.
QSet<QString> placeholders_in(const QString& text)
{
    QSet<QString> names;
    // Static, so the pattern is compiled on the first call only. The + demands at least one
    // character between the braces, so a bare {} is not taken for a placeholder.
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
    for (const auto& match : placeholder.globalMatch(text)) {
        names.insert(match.captured());
    }
    return names;
}

// Compares in both directions: a key missing from the table fails the first loop, and a key the
// list does not know fails the second.
TEST(SpanishUiTexts, CoverExactlyTheInterfaceTexts)
{
    // The set drops duplicates, so a text listed twice above makes the size fall short of 145.
    QSet<QString> expected;
    for (const char* key : SPANISH_UI_KEYS) {
        expected.insert(QString::fromUtf8(key));
    }
    // Stops the test here if the list itself is off, since comparing the table with a wrong list
    // would only give misleading failures. When an interface text is added or removed, the list,
    // the table and both counts change together.
    ASSERT_EQ(expected.size(), 145);
    const auto& table = spanish_ui_texts();
    EXPECT_EQ(table.size(), 145);
    for (const QString& key : expected) {
        EXPECT_TRUE(table.contains(key)) << key.toStdString();
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        EXPECT_TRUE(expected.contains(it.key())) << "unexpected key " << it.key().toStdString();
    }
}

// Works on the table alone, so a new entry is checked as soon as it is added.
TEST(SpanishUiTexts, KeepPlaceholdersLineStructureAndNeverBlank)
{
    const auto& table = spanish_ui_texts();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const std::string key = it.key().toStdString();
        // Trimming first means a translation made of spaces or line breaks counts as blank too.
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << key;
        // Names must survive untranslated: the code fills {preset} by that exact name, so a
        // Spanish spelling inside the braces would stay on screen unfilled.
        EXPECT_EQ(placeholders_in(it.value()), placeholders_in(it.key())) << key;
        // The copy question has three line breaks, one pair and a single one, so its translation
        // needs three as well to keep the same four-line shape in the dialog.
        EXPECT_EQ(it.value().count(QLatin1Char('\n')), it.key().count(QLatin1Char('\n'))) << key;
    }
}

// Goes through PAGES rather than a list of its own, so a new page without a translation fails
// here. Because ui_text() returns its input when it finds no entry, an unchanged label counts as
// untranslated; a page label that reads the same in both languages would fail as well.
TEST(SpanishUiTexts, EveryNavigationLabelIsTranslated)
{
    for (const auto& page : PAGES) {
        const QString label = QString::fromLatin1(page.label);
        EXPECT_NE(ui_text(label, QStringLiteral("ES")), label) << page.label;
    }
}

TEST(UiText, TranslatesOnlyForSpanishAndOnlyKnownTexts)
{
    // Each row gives the input, the language code and the text expected back. The last rows show
    // that a language other than ES, even an empty one, hands the English text back although the
    // table has an entry for it.
    const struct {
        const char* english;
        const char* language;
        const char* expected;
    } cases[] = {
        {"SAVE *", "ES", "GUARDAR *"},
        {"SELECT DUALSENSE", "ES", "SELECCIONAR DUALSENSE"},
        {"Enter a UDP port from 1 to 65535.", "ES", "Introduce un puerto UDP entre 1 y 65535."},
        {"Copy preset values into {preset}", "ES", "Copiar valores a {preset}"},
        {"Port", "ES", "Puerto"},
        // Entries whose Spanish text is the English one.
        {"Boost", "ES", "Boost"},
        {"Host", "ES", "Host"},
        {"Tooltip", "ES", "Tooltip"},
        {"None", "ES", "None"},
        {"Snap HUD ON", "ES", "Snap HUD ON"},
        {"Snap HUD OFF", "ES", "Snap HUD OFF"},
        // No entry: the English text stays.
        {"UDP", "ES", "UDP"},
        {"Some label nobody translated", "ES", "Some label nobody translated"},
        // The main interface speaks English and Spanish only.
        {"SAVE *", "KR", "SAVE *"},
        {"Cancel", "CN", "Cancel"},
        {"Cancel", "EN", "Cancel"},
        {"Cancel", "", "Cancel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui_text(QString::fromUtf8(c.english), QString::fromLatin1(c.language)), QString::fromUtf8(c.expected))
            << c.english << " / " << c.language;
    }
}

TEST(UiCodeText, FillsNamedPlaceholdersAfterTranslating)
{
    // The keys of the hash are the bare names: "preset" fills the mark {preset}.
    const QHash<QString, QString> preset{{QStringLiteral("preset"), QStringLiteral("User 1")}};
    // The lookup has to come before the filling. Filled first, the text would read "Copy preset
    // values into User 1", which is no key of the table, and the English would stay.
    EXPECT_EQ(ui_code_text(QStringLiteral("Copy preset values into {preset}"), QStringLiteral("ES"), preset),
              QStringLiteral("Copiar valores a User 1"));
    EXPECT_EQ(ui_code_text(QStringLiteral("Copy preset values into {preset}"), QStringLiteral("EN"), preset),
              QStringLiteral("Copy preset values into User 1"));

    const QString question = QStringLiteral(
        "Copy this preset's settings into the current preset?\n\nCurrent preset: {current}\nCopy from: {source}");
    // Two values in one text. Only the ends of the lines are compared below, so the Spanish
    // wording can be changed without touching this test.
    const QString filled = ui_code_text(question, QStringLiteral("ES"),
                                        {{QStringLiteral("current"), QStringLiteral("Base")},
                                         {QStringLiteral("source"), QStringLiteral("Strong")}});
    const QStringList lines = filled.split(QLatin1Char('\n'));
    // Must hold before the lines are indexed: the question, an empty line, the current preset and
    // the source make four.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(": Base"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(": Strong"))) << lines[3].toStdString();
}

// EN is used throughout, so the texts pass the lookup unchanged and only the filling is tested.
TEST(UiCodeText, LeavesUnmatchedPlaceholdersAndNeverRefillsValues)
{
    const QString text = QStringLiteral("{a} and {b} and {}");
    // Without a hash of values the text comes back as it was, marks included.
    EXPECT_EQ(ui_code_text(text, QStringLiteral("EN")), text);
    // The value for a is itself "{b}" and is put in as plain text. The {b} already there has no
    // value and stays, as does the empty {}.
    EXPECT_EQ(ui_code_text(text, QStringLiteral("EN"), {{QStringLiteral("a"), QStringLiteral("{b}")}}),
              QStringLiteral("{b} and {b} and {}"));
    // Both occurrences of a name are filled, even with nothing between them.
    EXPECT_EQ(ui_code_text(QStringLiteral("{a}{a}"), QStringLiteral("EN"), {{QStringLiteral("a"), QStringLiteral("x")}}),
              QStringLiteral("xx"));
    // An opening brace without its closing one is ordinary text, although a value for a is at
    // hand.
    EXPECT_EQ(ui_code_text(QStringLiteral("open {a"), QStringLiteral("EN"), {{QStringLiteral("a"), QStringLiteral("x")}}),
              QStringLiteral("open {a"));
}

}  // namespace
}  // namespace orv
