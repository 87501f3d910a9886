#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of the start screen and the info dialog, drawn by the
// program itself so that no picture files have to be installed.
namespace pictures {
// The product's logo: a wall standing in soil, in a ring.
QPixmap logo(QSize size);
// The maker's small logo of the info dialog.
QPixmap makerLogo(QSize size);
// The product picture: a wall held by an anchor, soil on both sides,
// groundwater and a surcharge.
QPixmap product(QSize size);
}  // namespace pictures
