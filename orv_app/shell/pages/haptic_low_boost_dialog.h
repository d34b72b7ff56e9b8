#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace orv {

// The Haptic Low Boost Gain dialog of the haptic page, in the tooltip
// language. Moving the slider only previews the gain; Apply hands it to
// `apply`, which stores, saves and sends it and answers the status line to
// show. The dialog stays open for further Applies; when it closes after at
// least one, `closed_after_apply` runs. Modal, shown without a nested event
// loop; it deletes itself when closed.
class HapticLowBoostDialog : public QDialog {
public:
    static constexpr int GAIN_MAX = 10;

    HapticLowBoostDialog(std::int64_t stored_gain, const QString& tooltip_language,
                         std::function<QString(int gain)> apply, std::function<void()> closed_after_apply,
                         QWidget* parent = nullptr);

    // The Apply button's action.
    void apply();

    QSlider* slider() const { return slider_; }
    QLabel* value_badge() const { return value_badge_; }
    QLabel* status_label() const { return status_label_; }
    QPushButton* apply_button() const { return apply_button_; }
    QPushButton* close_button() const { return close_button_; }

protected:
    void done(int result) override;

private:
    void build(std::int64_t stored_gain);
    void preview(int gain);

    QString language_;
    std::function<QString(int)> apply_;
    std::function<void()> closed_after_apply_;
    bool applied_ = false;
    QSlider* slider_ = nullptr;
    QLabel* value_badge_ = nullptr;
    QLabel* status_label_ = nullptr;
    QPushButton* apply_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
};

}  // namespace orv
