#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace orv {

// Asks whether the User presets of an older settings file are imported: the
// explanation, the recoverable items one per line and Recover / Cancel.
class SettingsRecoveryDialog : public QDialog {
    Q_OBJECT

public:
    SettingsRecoveryDialog(const QString& intro, const QStringList& items, QWidget* parent = nullptr);

    QPlainTextEdit* recovery_list() const { return recovery_list_; }

private:
    QPlainTextEdit* recovery_list_ = nullptr;
};

}  // namespace orv
