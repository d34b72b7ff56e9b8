#pragma once

#include <QPushButton>
#include <QString>

namespace orv {

// A device list entry: the device name on a 22-pixel button. Device names
// come from the system and can be any length, so the button never asks its
// layout for the whole name's width; a name that does not fit ends in an
// ellipsis and its full text leads the tooltip.
class DeviceNameButton : public QPushButton {
public:
    DeviceNameButton(const QString& name, const QString& tooltip);

    const QString& full_name() const { return name_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit_name_to_width();

    QString name_;
    QString tooltip_;
};

}  // namespace orv
