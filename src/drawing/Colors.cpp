#include "Colors.h"

#include "RuntimeError.h"

namespace colors {

long qbColor(int index)
{
    static const long palette[16] = {
        rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0),   rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),     rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255),
    };
    if (index < 0 || index > 15)
        throw RuntimeError::invalidCall();
    return palette[index];
}

QColor toQColor(long c)
{
    if (isSystemColor(c)) {
        // Index of the system colour, with the desktop defaults the pages were
        // designed against.
        switch (c & 0xFF) {
        case 0: return QColor(200, 200, 200);    // scroll bars
        case 1: return QColor(58, 110, 165);     // desktop
        case 2: return QColor(10, 36, 106);      // active title bar
        case 3: return QColor(128, 128, 128);    // inactive title bar
        case 4: return QColor(212, 208, 200);    // menu bar
        case 5: return QColor(255, 255, 255);    // window background
        case 6: return QColor(0, 0, 0);          // window frame
        case 7: return QColor(0, 0, 0);          // menu text
        case 8: return QColor(0, 0, 0);          // window text
        case 9: return QColor(255, 255, 255);    // title bar text
        case 10: return QColor(212, 208, 200);   // active border
        case 11: return QColor(212, 208, 200);   // inactive border
        case 12: return QColor(128, 128, 128);   // application workspace
        case 13: return QColor(10, 36, 106);     // highlight
        case 14: return QColor(255, 255, 255);   // highlight text
        case 15: return QColor(212, 208, 200);   // button face
        case 16: return QColor(128, 128, 128);   // button shadow
        case 17: return QColor(128, 128, 128);   // grey text
        case 18: return QColor(0, 0, 0);         // button text
        case 19: return QColor(212, 208, 200);   // inactive caption text
        case 20: return QColor(255, 255, 255);   // button highlight
        case 21: return QColor(64, 64, 64);      // 3D dark shadow
        case 22: return QColor(212, 208, 200);   // 3D light
        case 23: return QColor(0, 0, 0);         // tooltip text
        case 24: return QColor(255, 255, 225);   // tooltip background
        default: return QColor(0, 0, 0);
        }
    }
    return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
}

long fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

}  // namespace colors
