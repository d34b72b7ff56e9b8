#pragma once

#include "shell/theme.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::testing_support {

// The widget painted on a transparent image, without the window background,
// so a pixel shows exactly what the widget and its style drew.
inline QImage render_transparent(QWidget& widget)
{
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The widget painted as it appears, background included.
inline QImage render_opaque(QWidget& widget)
{
    widget.ensurePolished();
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool same_colour(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

inline QColor role(const char* name)
{
    return palette_color(QString::fromUtf8(name));
}

// Every widget test runs under the application style sheet of the default
// (Forza Horizon) accent and leaves the palette as it found it.
class StyledWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        apply_game_accent(QStringLiteral("horizon"));
        qApp->setStyleSheet(stylesheet());
    }

    void TearDown() override
    {
        apply_game_accent(QStringLiteral("horizon"));
        qApp->setStyleSheet(QString());
    }
};

}  // namespace orv::testing_support
