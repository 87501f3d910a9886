#pragma once

#include "Clipboard.h"
#include "StandIn.h"

#include <QImage>
#include <QString>
#include <optional>

// Stand-in for the desktop's clipboard while it lives: keeps what the program
// put on it for the test to read, and gives the program what the test put
// there. Installs itself; the previous clipboard comes back at its end.
class ScriptedClipboard final : public Clipboard {
public:
    bool hasText() override { return m_text.has_value(); }
    QString text() override { return m_text.value_or(QString()); }
    void setText(const QString& text) override
    {
        m_text = text;
        m_image = QImage();
    }
    void setImage(const QImage& image) override
    {
        m_image = image;
        m_text.reset();
    }
    void clear() override
    {
        m_text.reset();
        m_image = QImage();
    }

    // The picture on the clipboard; a null image when it holds none.
    QImage image() const { return m_image; }

private:
    std::optional<QString> m_text;
    QImage m_image;
    InstalledStandIn<Clipboard> m_installed{this};
};
