#pragma once

#include <QLabel>

namespace orv {

// A one-line label for texts of any length in a fixed width (the footer's
// lines): what does not fit ends in an ellipsis instead of being cut, and the
// label never asks its layout for the whole text's width. Callers put the
// full text in the tooltip where it matters.
class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv
