#include "QtMessageService.h"

#include "Clipboard.h"
#include "OwnerWindow.h"
#include "ProgramSettings.h"
#include "ShellQuote.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QDesktopServices>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vb::Critical: return QMessageBox::Critical;
    case vb::Question: return QMessageBox::Question;
    case vb::Exclamation: return QMessageBox::Warning;
    case vb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The buttons of a button set, in the order they stand, with their answers.
QList<std::pair<QMessageBox::StandardButton, int>> buttonsOf(int buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case vb::OKCancel: return {{B::Ok, vb::OK}, {B::Cancel, vb::Cancel}};
    case vb::AbortRetryIgnore: return {{B::Abort, vb::Abort}, {B::Retry, vb::Retry}, {B::Ignore, vb::Ignore}};
    case vb::YesNoCancel: return {{B::Yes, vb::Yes}, {B::No, vb::No}, {B::Cancel, vb::Cancel}};
    case vb::YesNo: return {{B::Yes, vb::Yes}, {B::No, vb::No}};
    case vb::RetryCancel: return {{B::Retry, vb::Retry}, {B::Cancel, vb::Cancel}};
    default: return {{B::Ok, vb::OK}};
    }
}

// A box whose text can be selected with the mouse and the keyboard and
// copied with the desktop's copy key (Ctrl+C): the commands the boxes offer
// (onALineOfItsOwn, ShellQuote.h) are pasted into a shell as they stand.
//
// A command stands on one line of the box: the box grows wider for it, up
// to the screen's width (only a command wider still wraps, as the
// sentences do). Tab reaches the text and puts the cursor at the start of
// its first command; Shift+End (or Shift+Home) in a command's line selects
// the whole command, wrapped or not, and a triple click selects its line.
//
// What is selected within one line is copied as it stands; a selection over
// several lines, or the whole text where nothing is selected, is copied
// with every line that is not a command offered made a comment
// (forPasting): pasted into a shell whole, it runs the commands and nothing
// of the sentences. Both go through the program's clipboard.
class CopyableBox : public QMessageBox {
public:
    explicit CopyableBox(QWidget* parent) : QMessageBox(parent)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The text's label copies its selection itself, past the program's
        // clipboard: its copy key is taken here first.
        if (QLabel* text = label()) {
            text->installEventFilter(this);
            // A label whose text is selected with the keyboard is reached
            // by a click only, unless told otherwise.
            text->setFocusPolicy(Qt::StrongFocus);
        }
    }

    // The text in plain form, its commands (the lines onALineOfItsOwn made)
    // found and kept on lines of their own.
    void setPlainText(const QString& text)
    {
        setText(text);
        setTextFormat(Qt::PlainText);
        m_commands.clear();
        const QList<bool> isCommand = commandLinesOf(text);
        qsizetype at = 0;
        qsizetype index = 0;
        bool inCommand = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const bool command = isCommand.value(index++);
            if (command && inCommand)
                m_commands.last().second = at + line.size();
            else if (command)
                m_commands.append({at, at + line.size()});
            inCommand = command;
            at += line.size() + 1;
        }
        keepCommandsWhole();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event == QKeySequence::Copy) {
            copy();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        fitCommands();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event) == QKeySequence::Copy) {
            copy();
            return true;
        }
        // Its shortcut is no shortcut of the window: the key reaches the
        // label.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event) == QKeySequence::Copy) {
            event->accept();
            return true;
        }
        // The label's cursor stands where its text was put in, at its end.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                label()->setSelection(m_commands.isEmpty() ? 0 : int(m_commands.first().first), 0);
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::SelectEndOfLine) || key->matches(QKeySequence::SelectStartOfLine)) {
                // The label moves its cursor first, to the end of the line
                // it shows.
                watched->event(event);
                selectWholeCommand();
                return true;
            }
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    QLabel* label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // The label's text as laid out: the document its selection is made in.
    QTextDocument* document() const
    {
        QLabel* text = label();
        if (!text)
            return nullptr;
        text->minimumSizeHint();
        return text->findChild<QTextDocument*>();
    }

    // The lines of a command (from, to: where it stands in the text) laid
    // out without a break (keep), or as the sentences are.
    using Span = std::pair<qsizetype, qsizetype>;
    void keepWhole(const Span& command, bool keep)
    {
        QTextDocument* laidOut = document();
        if (!laidOut)
            return;
        for (QTextBlock block = laidOut->findBlock(int(command.first));
             block.isValid() && block.position() <= command.second; block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            format.setNonBreakableLines(keep);
            QTextCursor(block).setBlockFormat(format);
        }
    }

    void keepCommandsWhole()
    {
        for (const Span& command : std::as_const(m_commands))
            keepWhole(command, true);
    }

    // How wide the text of the box is at the size the box gave itself, and
    // how much wider the box is.
    std::pair<int, int> textWidthAndRest()
    {
        // Laid out now, not when the window system has shown the box.
        layout()->setGeometry(QRect(QPoint(), minimumSize()));
        const int text = label()->contentsRect().width();
        return {text, minimumWidth() - text};
    }

    // The box as wide as its widest command, as far as the screen allows; a
    // command wider still wraps as the sentences do.
    void fitCommands()
    {
        if (m_commands.isEmpty() || !screen() || !label())
            return;
        const QFontMetricsF metrics(label()->font());
        const QString text = this->text();
        const auto widthOf = [&](const Span& command) {
            qreal wide = 0;
            for (const QString& line : text.mid(command.first, command.second - command.first).split(QLatin1Char('\n')))
                wide = std::max(wide, metrics.horizontalAdvance(line));
            return int(std::ceil(wide)) + 1;
        };
        auto [textWidth, rest] = textWidthAndRest();
        const int widest = screen()->availableGeometry().width() - (frameGeometry().width() - width()) - rest;
        int needed = 0;
        bool wrapped = false;
        for (const Span& command : std::as_const(m_commands)) {
            const int wide = widthOf(command);
            if (wide > widest) {
                keepWhole(command, false);
                wrapped = true;
            } else {
                needed = std::max(needed, wide);
            }
        }
        if (wrapped) {
            // The box sizes itself anew for the commands that wrap now.
            setText(text);
            std::tie(textWidth, rest) = textWidthAndRest();
        }
        if (needed <= textWidth)
            return;
        const int wide = rest + needed;
        setFixedSize(wide, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wide)
                                                         : layout()->totalMinimumSize().height());
        adjustPosition(parentWidget());
    }

    // A selection that Shift+End or Shift+Home made within a command, or
    // whose moving end came to stand in one, takes the whole command: a
    // piece of a command is nothing to paste, and a wrapped command's
    // lines are no lines of its own.
    void selectWholeCommand()
    {
        QLabel* text = label();
        const int start = text->selectionStart();
        if (start < 0)
            return;
        const int end = start + int(text->selectedText().size());
        int from = start;
        int to = end;
        for (const auto& [first, last] : std::as_const(m_commands)) {
            if (start >= first && end <= last) {
                from = int(first);
                to = int(last);
                break;
            }
            if (start > first && start < last)
                from = int(first);
            if (end > first && end < last)
                to = int(last);
        }
        if (from != start || to != end)
            text->setSelection(from, to - from);
    }

    void copy()
    {
        const QLabel* text = label();
        // A selection marks the ends of its lines as the text layout does.
        const QString selected =
            text ? text->selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')) : QString();
        if (selected.isEmpty())
            Clipboard::instance().setText(forPasting(this->text()));
        else
            Clipboard::instance().setText(selected.contains(QLatin1Char('\n')) ? forPasting(selected) : selected);
    }

    // Where each command stands in the text: from its first character to the
    // end of its last line.
    QList<Span> m_commands;
};

}  // namespace

QtMessageService::QtMessageService()
{
    install(this);
}

QtMessageService::~QtMessageService()
{
    if (installed() == this)
        install(nullptr);
}

int QtMessageService::show(const MessageRequest& request)
{
    CopyableBox box(ownerWindow());
    box.setIcon(iconOf(request.style));
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setPlainText(request.text);
    if (request.endsTheProgram && commandLinesOf(request.text).contains(true)) {
        box.setInformativeText(inProgramLanguage(
            QStringLiteral("Fügen Sie einen Befehl daraus ein, bevor Sie OK wählen: Mit dem Programm endet auf "
                           "vielen Desktops auch, was es in die Zwischenablage gelegt hat."),
            QStringLiteral("Paste a command from it before you choose OK: on many desktops what the program put on "
                           "the clipboard ends with the program.")));
    }

    QList<std::pair<QAbstractButton*, int>> answers;
    for (const auto& [button, answer] : buttonsOf(request.buttons()))
        answers.append({box.addButton(button), answer});
    box.setDefaultButton(static_cast<QPushButton*>(answers.value(request.defaultButton(), answers.first()).first));
    // Esc answers Cancel where there is one and OK when it is the only
    // button; Yes/No gets Qt's own rule (No).
    for (const auto& [button, answer] : answers) {
        if (answer == vb::Cancel || (answers.size() == 1 && answer == vb::OK))
            box.setEscapeButton(button);
    }
    QAbstractButton* help = nullptr;
    if (request.hasHelpButton())
        help = box.addButton(QMessageBox::Help);

    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (help && clicked == help) {
            // The help opens beside the box; the question stays open.
            showHelp(request.helpFile, request.helpContext);
            continue;
        }
        for (const auto& [button, answer] : answers) {
            if (button == clicked)
                return answer;
        }
        // Closed without a button: Cancel where there is one, else the last
        // answer of the set (OK, No, Ignore).
        for (const auto& [button, answer] : answers) {
            if (answer == vb::Cancel)
                return answer;
        }
        return answers.last().second;
    }
}

std::optional<QString> QtMessageService::input(const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerWindow(),
                                               title.isEmpty() ? QApplication::applicationName() : title,
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtMessageService::showHelp(const QString& helpFile, int context)
{
    if (m_helpOpener) {
        m_helpOpener(helpFile, context);
        return;
    }
    // The desktop's viewer knows no help contexts: it opens the file.
    if (!helpFile.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}
