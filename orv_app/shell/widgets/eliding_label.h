#pragma once

#include <QLabel>

namespace orv {

// A one-line label for texts of any length in a fixed width (the footer's
// lines): what does not fit ends in an ellipsis instead of being cut, and the
// label never asks its layout for the whole text's width. Callers put the
// full text in the tooltip where it matters.
// Its size hints are one line of the font, whatever the text: the footer's
// lines change with every telemetry refresh, and a hint measured from the
// text would lay the long text out again each time for nothing.
class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv
