/*
 * Sends every message box and input box to the installed MessageService, or else to a silent one
 * that answers with the default button. A global ending flag, set by setEnding, overrides both:
 * the box text goes to the error output and the answer is the one that leaves the running work.
 * msgBox and msgBoxBeforeTheEnd build a MessageRequest and pass it through shown(), which picks
 * between these paths.
 */
#include "MessageService.h"

#include <cstdio>

namespace {

// Answers every box with its default button, so that code run without a
// screen and without a script never blocks.
class SilentMessageService final : public MessageService {
public:
    int show(const MessageRequest& request) override
    {
        // Only the first or second button can be the default: style OKCancel | DefaultButton2
        // (257) gives buttons 1 and default 1, so the answer is Cancel.
        const bool second = request.defaultButton() == 1;
        switch (request.buttons()) {
        case vb::OKOnly: return vb::OK;
        case vb::OKCancel: return second ? vb::Cancel : vb::OK;
        case vb::AbortRetryIgnore: return second ? vb::Retry : vb::Abort;
        case vb::YesNoCancel:
        // YesNoCancel falls through to YesNo, so its third button is never the silent answer.
        case vb::YesNo: return second ? vb::No : vb::Yes;
        case vb::RetryCancel: return second ? vb::Cancel : vb::Retry;
        default: return vb::OK;
        }
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
};

SilentMessageService g_silent;
MessageService* g_service = nullptr;
bool g_ending = false;

// Ignores the default button, so the answer depends on the set of buttons alone.
int leavingAnswer(int buttons)
{
    switch (buttons) {
    case vb::OKCancel:
    case vb::YesNoCancel:
    case vb::RetryCancel: return vb::Cancel;
    case vb::YesNo: return vb::No;
    case vb::AbortRetryIgnore: return vb::Abort;
    default: return vb::OK;
    }
}

}  // namespace

MessageService& MessageService::instance() { return g_service ? *g_service : g_silent; }

void MessageService::install(MessageService* service) { g_service = service; }

MessageService* MessageService::installed() { return g_service; }

void MessageService::setEnding(bool ending) { g_ending = ending; }

bool MessageService::ending() { return g_ending; }

int msgBox(const QString& text, int style, const QString& title)
{
    return msgBox(text, style, title, QString(), 0);
}

namespace {

int shown(const MessageRequest& r)
{
    // Checked before the service is looked up, so no installed service is asked while the program
    // is ending.
    if (g_ending) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(r.title), qUtf8Printable(r.text));
        return leavingAnswer(r.buttons());
    }
    return MessageService::instance().show(r);
}

}  // namespace

int msgBox(const QString& text, int style, const QString& title, const QString& helpFile, int helpContext)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.style = style;
    r.helpFile = helpFile;
    r.helpContext = helpContext;
    return shown(r);
}

int msgBoxBeforeTheEnd(const QString& text, int style, const QString& title)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.style = style;
    r.endsTheProgram = true;
    return shown(r);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (g_ending)
        return std::nullopt;
    return MessageService::instance().input(prompt, title, defaultText);
}
