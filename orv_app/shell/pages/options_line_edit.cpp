#include "shell/pages/options_line_edit.h"

#include <QIntValidator>
#include <QLocale>

#include <utility>

namespace orv {

namespace {

constexpr int LOWEST_PORT = 1;
constexpr int HIGHEST_PORT = 65535;

}  // namespace

OptionLineEdit::OptionLineEdit(const QString& text, bool port_range, std::function<void(const QString&)> on_finished,
                               QWidget* parent)
    : QLineEdit(text, parent), reported_(text), on_finished_(std::move(on_finished))
{
    setObjectName(QStringLiteral("OptionField"));
    if (port_range) {
        // Qt emits editingFinished only for acceptable input, so a port out
        // of range or a half-typed one never reaches the state.
        // Plain digits only: a group separator ("9,000") would pass a
        // locale's validator and then fail the state's conversion.
        QLocale digits_only = QLocale::c();
        digits_only.setNumberOptions(QLocale::RejectGroupSeparator);
        auto* validator = new QIntValidator(LOWEST_PORT, HIGHEST_PORT, this);
        validator->setLocale(digits_only);
        setValidator(validator);
    }
    connect(this, &QLineEdit::editingFinished, this, [this] { report_if_changed(); });
}

void OptionLineEdit::report_if_changed()
{
    const QString current = text();
    if (current == reported_ || !on_finished_) {
        return;
    }
    reported_ = current;
    // Last use of this object: the operation may rebuild the page.
    on_finished_(current);
}

}  // namespace orv
