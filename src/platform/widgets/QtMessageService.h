#pragma once

#include "MessageService.h"

#include <functional>

class QWidget;

// The message service on screen: a modal QMessageBox per box (icon and
// buttons from the style flags, the first button the default) and a
// QInputDialog per input box, each over the active window.
//
// The Help button of a box opens the help file at the box's context and
// leaves the box open for the answer; showHelp() opens the help file with
// the desktop's viewer for its type (there is no help viewer of our own).
class QtMessageService final : public MessageService {
public:
    QtMessageService();
    ~QtMessageService() override;

    int show(const MessageRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    void showHelp(const QString& helpFile, int context) override;

    // Replaces the way help files are opened (tests record the calls).
    void setHelpOpener(std::function<void(const QString&, int)> opener) { m_helpOpener = std::move(opener); }

private:
    std::function<void(const QString&, int)> m_helpOpener;
};
