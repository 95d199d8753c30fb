#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// Pictures that appear in more than one resource folder or program.
namespace SharedArt {

// The product mark and the partner mark with their word marks. `onDark`
// draws them white for the splash backgrounds.
QImage productLogo(const QSize &size, bool onDark);
QImage partnerLogo(const QSize &size, bool onDark);
// The program's icon for the desktop menus: the product mark alone.
QImage programIcon(int size);

// Splash and updater background (1024 x 700).
QImage splashBackground();
// The 9 x 11 close cross of the splash and the updater.
QImage splashClose(bool hover);

// A 10 x 90 sidebar handle: a tab with rounded right corners and a chevron.
QImage sideHandle(const QColor &fill, bool pointLeft);

// A white dialog panel filling the whole picture, square, with a thin edge.
// Its window is exactly the panel: a compositor shadows the whole window,
// so a see-through shadow margin or cut corners would show its shadow as a
// grey slab or dark corners.
QImage dialogPanel(const QSize &size);

}
