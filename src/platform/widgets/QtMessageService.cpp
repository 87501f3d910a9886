#include "QtMessageService.h"

#include "Clipboard.h"
#include "OwnerWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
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
// are pasted into a shell as they stand. What is selected is copied; with
// nothing selected, the whole text. Both go through the program's clipboard.
class CopyableBox : public QMessageBox {
public:
    explicit CopyableBox(QWidget* parent) : QMessageBox(parent)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The text's label copies its selection itself, past the program's
        // clipboard: its copy key is taken here first.
        if (QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->installEventFilter(this);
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
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void copy()
    {
        const QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // A selection marks the ends of its lines as the text layout does.
        const QString selected = label ? label->selectedText()
                                             .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                             .replace(QChar::LineSeparator, QLatin1Char('\n'))
                                       : QString();
        Clipboard::instance().setText(selected.isEmpty() ? text() : selected);
    }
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
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);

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
