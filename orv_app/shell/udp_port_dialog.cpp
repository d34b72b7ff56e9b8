/*
 * Lets the user edit the UDP port in a modal dialog. The constructor builds the widgets and routes
 * the Save button to save(), which parses the field's text and either shows an error and stays
 * open, or calls the callback and accepts. Cancel rejects the dialog without calling the callback.
 * The validator and length limit only restrain typing; parse_udp_port_text() decides what is
 * accepted.
 */
#include "shell/udp_port_dialog.h"

#include "shell/texts/ui_texts.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace orv {

namespace {

constexpr int DIALOG_MIN_WIDTH = 430;
constexpr int PORT_FIELD_WIDTH = 92;
constexpr int PORT_FIELD_HEIGHT = 28;
// The number of digits in UDP_PORT_MAX, 65535.
constexpr int PORT_FIELD_MAX_CHARACTERS = 5;

// Keep this text ASCII: it is read with fromLatin1, which turns each byte into one character and
// would garble a multi-byte one.
const char* const DESCRIPTION =
    "Forza Data Out sends telemetry packets to this app through a UDP port. "
    "Set the same port number here and in the game telemetry settings.";

QLabel* make_label(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

// Escaping keeps characters such as "<" or "&" in the text from being read as markup. The "140%"
// survives arg(), which replaces only a percent sign followed by a digit.
QLabel* make_description(const QString& text, QWidget* parent)
{
    // Style sheets have no line height; rich text does.
    auto* label = make_label(QStringLiteral("<div style=\"line-height:140%;\">%1</div>").arg(text.toHtmlEscaped()),
                             QStringLiteral("color: #b9d8f2; font-size: 10px;"), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The flag `ok` turns false for empty text, stray characters and numbers too large for an int, so
// the range test only sees real numbers. " 8000 " gives 8000, while "0", "65536" and "80a" give
// nothing.
std::optional<int> parse_udp_port_text(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    if (!ok || port < UDP_PORT_MIN || port > UDP_PORT_MAX) {
        return std::nullopt;
    }
    return port;
}

UdpPortDialog::UdpPortDialog(std::int64_t current_port, const QString& language,
                             std::function<void(int)> on_port_saved, QWidget* parent)
    : QDialog(parent), language_(language), on_port_saved_(std::move(on_port_saved))
{
    setObjectName(QStringLiteral("UdpPortDialog"));
    setAttribute(Qt::WA_StyledBackground, true);
    setModal(true);
    setWindowTitle(ui_text(QStringLiteral("UDP Input Port"), language_));
    setMinimumWidth(DIALOG_MIN_WIDTH);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);

    layout->addWidget(make_label(ui_text(QStringLiteral("UDP Input Port"), language_),
                                 QStringLiteral("font-size: 15px; font-weight: 900;"), this));
    layout->addWidget(make_description(ui_text(QString::fromLatin1(DESCRIPTION), language_), this));
    layout->addWidget(make_label(ui_text(QStringLiteral("Port"), language_), QStringLiteral("font-weight: 900;"), this));

    port_field_ = new QLineEdit(QString::number(current_port), this);
    port_field_->setObjectName(QStringLiteral("OptionField"));
    port_field_->setAlignment(Qt::AlignCenter);
    port_field_->setFixedSize(PORT_FIELD_WIDTH, PORT_FIELD_HEIGHT);
    // The field is the validator's parent and deletes it. A validator does not check text set from
    // code, so the initial port is displayed without a range test.
    port_field_->setValidator(new QIntValidator(UDP_PORT_MIN, UDP_PORT_MAX, port_field_));
    port_field_->setMaxLength(PORT_FIELD_MAX_CHARACTERS);
    // Selected after the length limit is set, because a truncation there would drop the selection.
    // Typing then replaces the old port at once.
    port_field_->selectAll();
    layout->addWidget(port_field_);

    error_label_ = make_label(QString(), QStringLiteral("color: #ffd21a; font-size: 9px; font-weight: 800;"), this);
    error_label_->setWordWrap(true);
    layout->addWidget(error_label_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_button_ = new QPushButton(ui_text(QStringLiteral("Cancel"), language_), this);
    cancel_button_->setObjectName(QStringLiteral("SecondaryButton"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take Return
    // for itself instead of leaving it to Save.
    cancel_button_->setAutoDefault(false);
    save_button_ = new QPushButton(ui_text(QStringLiteral("Save"), language_), this);
    save_button_->setObjectName(QStringLiteral("PrimaryButton"));
    // Return in the field reaches the dialog as a press of its default button,
    // also while the validator holds back the field's own returnPressed (as it
    // does for "0"), so every Return goes through save().
    save_button_->setDefault(true);
    buttons->addWidget(cancel_button_);
    buttons->addWidget(save_button_);
    layout->addLayout(buttons);

    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_button_, &QPushButton::clicked, this, [this] { save(); });
}

// The callback runs before accept(), so the dialog has not yet finished when the new port is
// handed over. With an empty callback a valid port still closes the dialog and returns true.
bool UdpPortDialog::save()
{
    const std::optional<int> port = parse_udp_port_text(port_field_->text());
    if (!port) {
        error_label_->setText(ui_text(QStringLiteral("Enter a UDP port from 1 to 65535."), language_));
        return false;
    }
    if (on_port_saved_) {
        on_port_saved_(*port);
    }
    accept();
    return true;
}

}  // namespace orv
