#pragma once

#include <QColor>
#include <QPushButton>

class QEnterEvent;

namespace orv {

// A minimize, maximize or close button of the frameless title bar. It paints
// its own fill and glyph, so it looks the same on every platform style.
class WindowControlButton : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { MINIMIZE, MAXIMIZE, CLOSE };

    static constexpr int WIDTH = 32;
    static constexpr int HEIGHT = 26;

    explicit WindowControlButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    bool is_hovered() const { return hovered_; }

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The fill under the mouse; invalid when the button is not hovered.
    QColor fill_colour() const;
    QColor glyph_colour() const;
    void paint_glyph(QPainter& painter) const;

    Kind kind_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace orv
