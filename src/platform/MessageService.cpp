/*
 * msgBox and inputBox build their request and pass it to the installed service. Until one is
 * installed, or after install(nullptr), the built-in silent service answers.
 */
#include "MessageService.h"

namespace {

// Answers every box with its first button, so that code run without a
// screen and without a script never blocks.
class SilentMessageService final : public MessageService {
public:
    int show(const MessageRequest& request) override
    {
        switch (request.buttons()) {
        case vb::OKOnly:
        case vb::OKCancel: return vb::OK;
        case vb::AbortRetryIgnore: return vb::Abort;
        case vb::YesNoCancel:
        case vb::YesNo: return vb::Yes;
        case vb::RetryCancel: return vb::Retry;
        default: return vb::OK;
        }
    }
    // The prompt and title are ignored, and the caller's default text comes back as if it had been
    // typed.
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
};

SilentMessageService g_silent;
MessageService* g_service = nullptr;

}  // namespace

MessageService& MessageService::instance() { return g_service ? *g_service : g_silent; }

// The service is only pointed to, not owned, so it must outlive its installation.
void MessageService::install(MessageService* service) { g_service = service; }

MessageService* MessageService::installed() { return g_service; }

int msgBox(const QString& text, int style, const QString& title)
{
    return msgBox(text, style, title, QString(), 0);
}

int msgBox(const QString& text, int style, const QString& title, const QString& helpFile, int helpContext)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.style = style;
    r.helpFile = helpFile;
    r.helpContext = helpContext;
    return MessageService::instance().show(r);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return MessageService::instance().input(prompt, title, defaultText);
}
