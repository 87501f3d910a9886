#pragma once

#include "Clipboard.h"

// The desktop's clipboard through QClipboard: what the grid copies can be
// pasted in other programs, and the reverse. Clipboard::instance() hands it
// out where no other clipboard is installed.
class QtClipboard final : public Clipboard {
public:
    bool hasText() override;
    QString text() override;
    void setText(const QString& text) override;
    void setImage(const QImage& image) override;
    void clear() override;
};
