#pragma once

#include <QLabel>
#include <QString>

namespace orv {

// One device name in a label (the registered device): like DeviceNameButton,
// it never asks its layout for the whole name's width and ends a name that
// does not fit in an ellipsis, with the full name leading the tooltip.
class DeviceNameLabel : public QLabel {
public:
    DeviceNameLabel(const QString& name, const QString& tooltip);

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
