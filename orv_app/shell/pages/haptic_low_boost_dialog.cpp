/*
 * Lets the user choose a low boost gain from 0 to GAIN_MAX on a slider and hands it on through a
 * callback. The constructor builds the widgets and shows a first preview; from then on slider
 * moves lead to preview() and the Apply button to apply(), and both write the same status line.
 * apply() also sets applied_, which done() reads on closing to decide whether the closing callback
 * runs.
 */
#include "shell/pages/haptic_low_boost_dialog.h"

#include "shell/texts/low_boost_texts.h"
#include "shell/widgets/no_wheel_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orv {

namespace {

constexpr int LOW_BOOST_MINIMUM_WIDTH = 520;
constexpr int SLIDER_MINIMUM_WIDTH = 330;
constexpr int BADGE_WIDTH = 52;
constexpr int LOW_BOOST_ROW_SPACING = 10;
constexpr int SPACING = 11;

QLabel* text_label(const QString& text, const char* object_name, bool wrap)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(wrap);
    return label;
}

QPushButton* button(const QString& text, const char* object_name)
{
    auto* pushed = new QPushButton(text);
    pushed->setObjectName(QString::fromLatin1(object_name));
    pushed->setCursor(Qt::PointingHandCursor);
    return pushed;
}

}  // namespace

HapticLowBoostDialog::HapticLowBoostDialog(std::int64_t stored_gain, const QString& tooltip_language,
                                           std::function<QString(int)> apply, std::function<void()> closed_after_apply,
                                           QWidget* parent)
    : QDialog(parent),
      language_(tooltip_language),
      apply_(std::move(apply)),
      closed_after_apply_(std::move(closed_after_apply))
{
    setObjectName(QStringLiteral("HapticEqDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(low_boost_text(language_, "title"));
    setMinimumWidth(LOW_BOOST_MINIMUM_WIDTH);
    build(stored_gain);
    // build() sets the slider's value before it connects valueChanged, so the badge and the status
    // line are still empty at this point and need this first call.
    preview(slider_->value());
}

// The stored gain is clamped while it is still 64 bits wide: 25 becomes 10, -3 becomes 0, and
// 4294967297 becomes 10, where narrowing it first would give 1. The signals are connected last,
// once the labels that preview() writes to exist.
void HapticLowBoostDialog::build(std::int64_t stored_gain)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(SPACING);
    layout->addWidget(text_label(low_boost_text(language_, "title"), "PanelTitle", false));
    layout->addWidget(text_label(low_boost_text(language_, "description"), "OptionText", true));
    layout->addWidget(text_label(low_boost_text(language_, "gain"), "OptionLabel", false));

    auto* gain_row = new QHBoxLayout();
    gain_row->setSpacing(LOW_BOOST_ROW_SPACING);
    slider_ = new NoWheelSlider(Qt::Horizontal);
    slider_->setRange(0, GAIN_MAX);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    slider_->setMinimumWidth(SLIDER_MINIMUM_WIDTH);
    // Hand-edited files may hold any number; the slider shows it within range.
    slider_->setValue(static_cast<int>(std::clamp<std::int64_t>(stored_gain, 0, GAIN_MAX)));
    value_badge_ = text_label({}, "DetailValueBadge", false);
    value_badge_->setAlignment(Qt::AlignCenter);
    value_badge_->setFixedWidth(BADGE_WIDTH);
    gain_row->addWidget(slider_, 1);
    gain_row->addWidget(value_badge_);
    layout->addLayout(gain_row);

    QLabel* caution = text_label(low_boost_text(language_, "caution"), "HapticEqCaution", true);
    caution->setStyleSheet(QStringLiteral("color: #ffd21a; font-size: 9px; font-weight: 800;"));
    layout->addWidget(caution);
    status_label_ = text_label({}, "OptionText", true);
    layout->addWidget(status_label_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    close_button_ = button(low_boost_text(language_, "close"), "SecondaryButton");
    apply_button_ = button(low_boost_text(language_, "apply"), "PrimaryButton");
    buttons->addWidget(close_button_);
    buttons->addWidget(apply_button_);
    layout->addLayout(buttons);

    connect(slider_, &QSlider::valueChanged, this, [this](int gain) { preview(gain); });
    // reject() ends in done(), so this button closes the dialog the same way as Escape; gains
    // already applied are not undone here.
    connect(close_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_button_, &QPushButton::clicked, this, [this] { apply(); });
}

void HapticLowBoostDialog::preview(int gain)
{
    value_badge_->setText(low_boost_displayed_value(gain, language_));
    status_label_->setText(low_boost_preview_text(gain, language_));
}

void HapticLowBoostDialog::apply()
{
    const int gain = std::clamp(slider_->value(), 0, GAIN_MAX);
    applied_ = true;
    if (apply_) {
        // The returned text replaces the preview until the slider moves again. The label is
        // written after the callback returns, so the callback must not destroy the dialog.
        status_label_->setText(apply_(gain));
    }
}

void HapticLowBoostDialog::done(int result)
{
    // With WA_DeleteOnClose the base class deletes the dialog later, through the event loop, so
    // the members can still be read below.
    QDialog::done(result);
    if (applied_ && closed_after_apply_) {
        // Cleared before the callback runs, so that another done() on this dialog cannot run it a
        // second time.
        applied_ = false;
        closed_after_apply_();
    }
}

}  // namespace orv
