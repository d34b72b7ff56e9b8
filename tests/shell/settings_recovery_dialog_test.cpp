/*
 * Builds a SettingsRecoveryDialog from a sentence and a list of items and checks it without ever
 * showing it. Child widgets are looked up by object name, so those names are part of what is
 * tested along with the wording, the margins and the size. The test ends by clicking both buttons
 * and reading the dialog result after each click.
 */
#include "shell/settings_recovery_dialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {
namespace {

TEST(SettingsRecoveryDialog, ShowsTheExplanationTheItemsAndRecoverCancel)
{
    const QStringList items = {QStringLiteral("horizon.User 1.haptic_effects.Road Bumps"),
                               QStringLiteral("motorsport.User 2.trigger_advanced.Brake Gain")};
    // Two items are passed so that the list check below covers the line break between them; a
    // single item would join to plain text without one.
    SettingsRecoveryDialog dialog(QStringLiteral("The settings file uses an older data format."), items);

    EXPECT_EQ(dialog.objectName(), QStringLiteral("SettingsRecoveryDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recover Older User Presets"));
    EXPECT_EQ(dialog.size(), QSize(620, 430));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(18, 16, 18, 16));
    EXPECT_EQ(dialog.layout()->spacing(), 10);

    const auto* heading = dialog.findChild<QLabel*>(QStringLiteral("PanelTitle"));
    // The ASSERT stops the test here when the label is not found, before the next line would
    // dereference a null pointer.
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Recover compatible User preset settings?"));
    const auto* explanation = dialog.findChild<QLabel*>(QStringLiteral("OptionText"));
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->wordWrap());
    EXPECT_EQ(explanation->text(), QStringLiteral("The settings file uses an older data format."));
    const auto* question = dialog.findChild<QLabel*>(QStringLiteral("OptionLabel"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), QStringLiteral("Recover these settings now?"));

    const auto* list = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RecoveryList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isReadOnly());
    EXPECT_EQ(list->toPlainText(), items.join(QLatin1Char('\n')));

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Recover"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    // Recover accepts, Cancel rejects: the flows read only the result.
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Cancel is clicked second on purpose. A new QDialog already has the result Rejected, so only
    // the change from Accepted back to Rejected shows that the button did anything.
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace orv
