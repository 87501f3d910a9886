#pragma once

#include <QString>

class QImage;

// The desktop's clipboard, as the grid's copy and paste and the screen copy
// use it. On screen it is the desktop's clipboard through Qt (QtClipboard,
// in the platform's widget layer); tests may install a stand-in that keeps
// what was put on it (tests/support/ScriptedClipboard.h).
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Whether the clipboard holds text (an empty text counts).
    virtual bool hasText() = 0;
    // Its text; empty when it holds none.
    virtual QString text() = 0;
    // Each of these replaces what the clipboard held.
    virtual void setText(const QString& text) = 0;
    virtual void setImage(const QImage& image) = 0;
    virtual void clear() = 0;

    // The clipboard in use: the one installed, else the desktop's. Defined
    // by the platform's widget layer, which every program with a screen
    // links: the core has no clipboard.
    static Clipboard& instance();
    // Installs a clipboard (not owned); nullptr restores the desktop's.
    static void install(Clipboard* clipboard);
    // The clipboard installed by install(), or nullptr.
    static Clipboard* installed();
};
