#pragma once

#include <QString>
#include <optional>

// Button and icon flags of a message box, with the run-time's values so that
// a box reads as it always has: msgBox(text, vb::OKCancel | vb::Exclamation, title).
namespace vb {
enum MsgStyle : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    // The second button is the default one (the first otherwise).
    DefaultButton2 = 256,
    HelpButton = 16384,
};
enum MsgResult : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}  // namespace vb

// One message box as shown: text, title and the style flags (buttons | icon).
struct MessageRequest {
    QString text;
    QString title;
    int style = vb::OKOnly;
    // The help file and context that the box's Help button opens.
    QString helpFile;
    int helpContext = 0;
    // The program ends once the box is answered (msgBoxBeforeTheEnd): what
    // was copied from it goes with the program on many desktops, whose
    // clipboard is the program's own until something else takes it.
    bool endsTheProgram = false;

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
    // The default button, counted from 0.
    int defaultButton() const { return (style & vb::DefaultButton2) ? 1 : 0; }
    bool hasHelpButton() const { return (style & vb::HelpButton) != 0; }
};

// Every message box and input box of the program goes through the one
// installed service: on screen a Qt dialog, in tests a scripted stand-in that
// records each box and answers as the test says.
class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows a box and returns the button chosen (vb::MsgResult).
    virtual int show(const MessageRequest& request) = 0;
    // Shows an input box; no value when it is cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // Opens a help file at a context (the help button of a box, the help menu).
    virtual void showHelp(const QString& helpFile, int context) { (void)helpFile; (void)context; }

    // The installed service. Without one, boxes are answered with their
    // default button and nothing is shown.
    static MessageService& instance();
    // Installs a service (not owned); nullptr restores the silent default.
    static void install(MessageService* service);
    // The service installed by install(), or nullptr.
    static MessageService* installed();

    // While the program is being ended by the system, nobody is there to
    // answer: no box is shown (its text goes to the error output), and each
    // is answered as the user would to leave what is running: Cancel, No
    // where there is no Cancel, Abort, or OK where it is the only button.
    // Input boxes are cancelled.
    static void setEnding(bool ending);
    static bool ending();
};

// Shorthands for the two calls every caller makes.
int msgBox(const QString& text, int style = vb::OKOnly, const QString& title = QString());
// A box with a Help button (vb::HelpButton in style) that opens helpFile at
// helpContext and leaves the box open.
int msgBox(const QString& text, int style, const QString& title, const QString& helpFile, int helpContext);
// The box after which the program ends. Where its text offers a command
// (onALineOfItsOwn), the box on screen says to paste the command before it
// is answered: the clipboard may end with the program.
int msgBoxBeforeTheEnd(const QString& text, int style, const QString& title);
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString());
