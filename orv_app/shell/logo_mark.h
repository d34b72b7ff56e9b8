#pragma once

#include <QString>
#include <QWidget>

namespace orv {

// The 25 x 25 product mark at the left of the title bar: the logo file when it
// can be drawn, otherwise the product initials in the theme's colours.
class LogoMark : public QWidget {
    Q_OBJECT

public:
    static constexpr int SIZE = 25;
    static constexpr const char* LOGO_FILE = "ORV_logo.svg";
    static constexpr const char* INITIALS = "ORV";

    explicit LogoMark(QWidget* parent = nullptr);

    // The logo file in the resource folder.
    static QString LOGO_PATH();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint_initials(QPainter& painter) const;
};

}  // namespace orv
