#pragma once

#include <QSize>
#include <QWidget>

namespace orv {

// Holds one child over its whole area and passes the child's layout requests
// on to the window only when the child's size hints changed. A label whose
// text changes asks its layout to run again every time, and that request
// climbs to the window, which lays out every page widget again; for a line
// whose hints stay the same (an eliding label), that is work for nothing.
class LayoutGate : public QWidget {
public:
    // Takes `child` as its own child.
    explicit LayoutGate(QWidget* child, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    // The child's hints as the layout last asked for them.
    mutable QSize last_hint_;
    mutable QSize last_minimum_hint_;
};

}  // namespace orv
