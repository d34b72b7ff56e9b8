/*
 * Builds a modal dialog entirely in its constructor: a heading, a wrapped explanation, a read-only
 * list, a question and two buttons. The buttons end exec() with accepted or rejected; the import
 * itself is left to the caller.
 */
#include "shell/settings_recovery_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

// The object name lets a style sheet select the label, so renaming one can change its look. The
// parent owns the label and deletes it.
QLabel* named_label(const QString& text, const QString& object_name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    return label;
}

}  // namespace

SettingsRecoveryDialog::SettingsRecoveryDialog(const QString& intro, const QStringList& items, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsRecoveryDialog"));
    setWindowTitle(QStringLiteral("Recover Older User Presets"));
    setModal(true);
    resize(620, 430);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);

    layout->addWidget(named_label(QStringLiteral("Recover compatible User preset settings?"),
                                  QStringLiteral("PanelTitle"), this));

    QLabel* explanation = named_label(intro, QStringLiteral("OptionText"), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    recovery_list_ = new QPlainTextEdit(this);
    recovery_list_->setObjectName(QStringLiteral("RecoveryList"));
    recovery_list_->setReadOnly(true);
    recovery_list_->setPlainText(items.join(QLatin1Char('\n')));
    // The stretch of 1 gives spare height to the list, while the other rows keep to their own
    // size.
    layout->addWidget(recovery_list_, 1);

    layout->addWidget(named_label(QStringLiteral("Recover these settings now?"), QStringLiteral("OptionLabel"), this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Changing the text leaves the button's role alone, so "Recover" still triggers accepted and
    // "Cancel" rejected.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Recover"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace orv
