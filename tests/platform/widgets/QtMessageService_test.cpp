#include "QtMessageService.h"
#include "QtTranslations.h"
#include "WhenModalShown.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QPushButton* button(QMessageBox* box, QMessageBox::StandardButton which)
{
    return qobject_cast<QPushButton*>(box->button(which));
}

TEST(QtMessageService, ButtonSetsIconsAndAnswers)
{
    QtMessageService service;
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton click;
        int answer;
    };
    using B = QMessageBox;
    const QList<Case> cases = {
        {vb::OKOnly | vb::Exclamation, B::Warning, {B::Ok}, B::Ok, vb::OK},
        {vb::OKCancel | vb::Exclamation, B::Warning, {B::Ok, B::Cancel}, B::Cancel, vb::Cancel},
        {vb::YesNo | vb::Question, B::Question, {B::Yes, B::No}, B::No, vb::No},
        {vb::YesNoCancel | vb::Question, B::Question, {B::Yes, B::No, B::Cancel}, B::Yes, vb::Yes},
        {vb::OKOnly | vb::Information, B::Information, {B::Ok}, B::Ok, vb::OK},
        {vb::OKOnly | vb::Critical, B::Critical, {B::Ok}, B::Ok, vb::OK},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon shownIcon = B::NoIcon;
        QString shownTitle, shownText;
        QSet<int> shownButtons;
        QPushButton* shownDefault = nullptr;
        QPushButton* expectedDefault = nullptr;
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            shownTitle = box->windowTitle();
            shownText = box->text();
            for (QAbstractButton* b : box->buttons())
                shownButtons.insert(box->standardButton(b));
            shownDefault = box->defaultButton();
            expectedDefault = button(box, c.buttons.first());
            QTest::mouseClick(button(box, c.click), Qt::LeftButton);
        });
        const int answer = msgBox(QStringLiteral("Text\nzweite Zeile"), c.style, QStringLiteral("&Beenden"));
        EXPECT_EQ(answer, c.answer) << c.style;
        EXPECT_EQ(shownIcon, c.icon) << c.style;
        EXPECT_EQ(shownTitle.toStdString(), "&Beenden");
        EXPECT_EQ(shownText.toStdString(), "Text\nzweite Zeile");
        QSet<int> expected;
        for (auto b : c.buttons)
            expected.insert(b);
        EXPECT_EQ(shownButtons, expected) << c.style;
        EXPECT_EQ(shownDefault, expectedDefault) << "the first button is the default";
    }
}

TEST(QtMessageService, KeysAnswerWithTheDefaultAndEscape)
{
    QtMessageService service;
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNoCancel | vb::Question, QStringLiteral("t")), vb::Yes);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNoCancel | vb::Question, QStringLiteral("t")), vb::Cancel);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(msgBox(QStringLiteral("!"), vb::OKOnly, QStringLiteral("t")), vb::OK);
    // A question whose safe answer is the second button makes it the default.
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::YesNo | vb::Exclamation | vb::DefaultButton2, QStringLiteral("t")),
              vb::No);
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(msgBox(QStringLiteral("?"), vb::OKCancel | vb::DefaultButton2, QStringLiteral("t")), vb::Cancel);
}

TEST(QtMessageService, HelpButtonOpensTheHelpAndLeavesTheBoxOpen)
{
    QtMessageService service;
    QList<QPair<QString, int>> opened;
    service.setHelpOpener([&](const QString& file, int context) { opened.append({file, context}); });
    int helpClicks = 0;
    std::function<void(QWidget*)> act = [&](QWidget* w) {
        auto box = qobject_cast<QMessageBox*>(w);
        if (helpClicks++ == 0) {
            QTest::mouseClick(button(box, QMessageBox::Help), Qt::LeftButton);
            whenModalShown(act);  // the same question comes back
        } else {
            QTest::mouseClick(button(box, QMessageBox::No), Qt::LeftButton);
        }
    };
    whenModalShown(act);
    const int answer = msgBox(QStringLiteral("Datenbank hat 12,3 MB erreicht! \nSoll die Datei komprimiert werden?"),
                              vb::YesNo | vb::Question | vb::HelpButton, QStringLiteral("&Speichern"),
                              QStringLiteral("/opt/t/TRAVENNA.HLP"), 34);
    EXPECT_EQ(answer, vb::No);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first.toStdString(), "/opt/t/TRAVENNA.HLP");
    EXPECT_EQ(opened[0].second, 34);
}

// The commands a box offers are pasted into a shell as they stand: the
// box's text is copied with the desktop's copy key, whole where nothing is
// selected (the key pressed on the default button, as the box opens), or
// what was selected of it with the keyboard (the command's line) or the
// mouse. What is copied reaches the desktop's clipboard.
TEST(QtMessageService, ABoxsTextIsSelectedAndCopiedWithTheCopyKey)
{
    QtMessageService service;
    // Short enough to stand on one line of the box, however wide it is.
    const QString command = QStringLiteral("setfacl -m 'u:max:rwx' .");
    const QString text = QStringLiteral("Hineinlassen kann es root:\n") + command + QStringLiteral("\nBitte erneut.");
    const auto copied = [&](const std::function<void(QMessageBox*, QLabel*)>& select) {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        whenModalShown([&](QWidget* w) {
            auto box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            auto label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->textInteractionFlags().testFlags(Qt::TextSelectableByMouse |
                                                                Qt::TextSelectableByKeyboard));
            select(box, label);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_C, Qt::ControlModifier);
            QTest::mouseClick(button(box, QMessageBox::Ok), Qt::LeftButton);
        });
        EXPECT_EQ(msgBox(text, vb::OKOnly | vb::Exclamation, QStringLiteral("&Speichern")), vb::OK);
        return QGuiApplication::clipboard()->text();
    };
    EXPECT_EQ(copied([](QMessageBox*, QLabel*) {}).toStdString(), text.toStdString());
    // The command's line: down to it, then to its end with Shift.
    EXPECT_EQ(copied([](QMessageBox*, QLabel* label) {
                  label->setFocus();
                  QTest::keyClick(label, Qt::Key_Home, Qt::ControlModifier);
                  QTest::keyClick(label, Qt::Key_Down);
                  QTest::keyClick(label, Qt::Key_Home);
                  QTest::keyClick(label, Qt::Key_End, Qt::ShiftModifier);
              }).toStdString(),
              command.toStdString());
    // Dragged over with the mouse from the label's first letters on.
    QString dragged;
    const QString copiedAfterTheDrag = copied([&](QMessageBox*, QLabel* label) {
        const QPoint from(2, 4);
        const QPoint to(label->width() - 2, label->height() - 2);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(label->mapToGlobal(at)), button, held, {});
            QApplication::sendEvent(label, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        dragged = label->selectedText()
                      .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                      .replace(QChar::LineSeparator, QLatin1Char('\n'));
    });
    EXPECT_EQ(copiedAfterTheDrag.toStdString(), dragged.toStdString());
    EXPECT_EQ(dragged.toStdString(), text.toStdString());
}

TEST(QtMessageService, InputBoxReturnsTheTextOrNothing)
{
    QtMessageService service;
    whenModalShown([](QWidget* w) {
        auto edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), "vorgabe");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Baugrube 1"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const auto text = inputBox(QStringLiteral("Name?"), QStringLiteral("Titel"), QStringLiteral("vorgabe"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toStdString(), "Baugrube 1");

    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(inputBox(QStringLiteral("Name?"), QStringLiteral("Titel")).has_value());
}

TEST(QtMessageService, ButtonsSpeakTheProgramsLanguage)
{
    QtMessageService service;
    const struct {
        int16_t sprache;
        QStringList yesNoCancel;
        const char* ok;
    } cases[] = {
        {3, {"Ja", "Nein", "Abbrechen"}, "OK"},
        {1, {"Yes", "No", "Cancel"}, "OK"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(qttranslations::install(c.sprache)) << c.sprache;
        for (const int style : {vb::YesNoCancel | vb::Question, vb::OKOnly | vb::Exclamation}) {
            QStringList captions;
            whenModalShown([&](QWidget* w) {
                auto box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                for (const auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
                    if (QAbstractButton* b = box->button(which))
                        captions << b->text().remove(QLatin1Char('&'));
                }
                QTest::keyClick(w, Qt::Key_Escape);
            });
            msgBox(QStringLiteral("Sollen die Änderungen in Projekt P-0815 gespeichert werden?"), style,
                   QStringLiteral("&Beenden"));
            EXPECT_EQ(captions, style == vb::OKOnly + vb::Exclamation ? QStringList{QString::fromLatin1(c.ok)}
                                                                        : c.yesNoCancel)
                << c.sprache;
        }
    }
}

}  // namespace
