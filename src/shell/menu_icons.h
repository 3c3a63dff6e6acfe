#pragma once

#include <QImage>

// The icon of each main-menu button (index 0 to 17), drawn once at first use;
// the button stretches it to its icon size.
QImage Menu_Icon(int index);
