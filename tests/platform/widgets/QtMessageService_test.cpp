#include "QtMessageService.h"
#include "QtTranslations.h"
#include "WhenModalShown.h"

#include <QApplication>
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
