// The field checks of the text boxes: one table of typed texts with the
// message and title each gives, in both languages; when the checks run and
// where the focus goes; the checks of the save.
#include "FormRig.h"
#include "QtMessageService.h"
#include "WhenModalShown.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QMap>
#include <gtest/gtest.h>

namespace {

struct CheckCase {
    const char* box;
    const char* typed;
    const char* message;  // "" accepted
    const char* title;
    int16_t sprache = 3;
    int icon = 0;
};

const char* const NotNumeric = "Eingegeber Wert ist kein gültiges Zahlenformat!";
const char* const NotWhole = "Eingegeber Wert ist keine ganze Zahl!";

class FieldChecks : public FormTest {
protected:
    QLineEdit* box(const QString& name) const { return form->findChild<QLineEdit*>(name); }

    // Brings a box into reach: the method, tab and switches that show and
    // enable it.
    void reach(QLineEdit* b)
    {
        if (b == form->txtKA) {
            chooseMethod(0);
            if (!form->chkKA->isChecked())
                click(form->chkKA);
        } else if (b == form->txtDEZMAX) {
            chooseMethod(0);
            click(form->optSTPA[1]);
        } else if (b == form->txtU || b == form->txtZ || b == form->txtDEAL || b == form->txtPAU) {
            chooseMethod(1);
            clickTab(6);
            return;
        } else if (b == form->txtEPS || b == form->txtNMAX) {
            chooseMethod(2);
            clickTab(7);
            return;
        }
        clickTab(0);
    }

    // The form in a case's language with a label typed, loaded anew when
    // the language changes.
    void speak(int16_t sprache)
    {
        if (sprache == m_language)
            return;
        form.reset();
        load(sprache);
        m_language = sprache;
        fill(form->txtKEN, "A");
        leave();
    }

    // Types a text into a box and leaves it. Taken, it shows no box and the
    // focus moves on; refused, it shows one box with the message and title
    // and the focus returns to the box. Returns whether it was refused.
    bool typeAndLeave(QLineEdit* b, const char* typed, const char* wantedText, const char* wantedTitle)
    {
        boxes.clear();
        const bool refused = *wantedText != '\0';
        if (refused)
            boxes.answer(vb::OK);
        fill(b, QString::fromLatin1(typed));
        leave();
        if (!refused) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
            EXPECT_NE(focus(), b);
            return false;
        }
        EXPECT_EQ(boxes.boxes().size(), 1);
        if (boxes.boxes().isEmpty())
            return true;
        EXPECT_EQ(text(0), QString::fromUtf8(wantedText));
        EXPECT_EQ(title(0), QString::fromUtf8(wantedTitle));
        EXPECT_EQ(focus(), b) << "the focus returns to the box";
        return true;
    }

private:
    int16_t m_language = 0;
};

TEST_F(FieldChecks, EachBoxRefusesWhatItsLimitsDoNotTake)
{
    const CheckCase cases[] = {
        {"txtE", "abc", NotNumeric, "Biegesteifigkeit "},
        {"txtE", "1000001", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000",
         "Biegesteifigkeit "},
        {"txtE", "   ", "", ""},
        {"txtL", "-1", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000", " Wandlänge"},
        {"txtZW", "-0.5", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000",
         "z-Koordinate [m] des Wandkopfes"},
        {"txtIT", "2", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 3, Maximum: 10000",
         "Unterteilungen der Wand"},
        {"txtIT", "3.5", NotWhole, "Unterteilungen der Wand"},
        {"txtIT", "3", "", ""},
        {"txtDEZMAX", "1000001", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000",
         "Maximale Streifenhöhe"},
        {"txtKA", "1.01", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1", "Kappa"},
        {"txtKA", "1", "", ""},
        {"txtU", "100001", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 100000",
         "Parallelverschiebung"},
        {"txtZ", "-1", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 100000",
         "z-Koordinate des Drehpunktes"},
        {"txtDEAL", "-90.5", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: -90, Maximum: 90",
         "Drehwinkel (positiv - im Uhrzeigersinn)"},
        {"txtDEAL", "-90", "", ""},
        {"txtDEAL", "90", "", ""},
        {"txtPAU", "100001", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 100000",
         "max U bei parabelförmiger Durchbiegung"},
        // Reached in the displacement-dependent method: the relative tolerance.
        {"txtEPS", "1001", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000",
         "relative Interationsgenauigkeit [1] für den Erddruck"},
        // At least one pass, at most what the 16-bit column holds.
        {"txtNMAX", "0", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 1, Maximum: 32767",
         "max. Iterationsanzahl"},
        {"txtNMAX", "32768", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 1, Maximum: 32767",
         "max. Iterationsanzahl"},
        {"txtNMAX", "12.5", NotWhole, "max. Iterationsanzahl"},
        {"txtNMAX", "32767", "", ""},
        // A value beyond single precision is out of every range.
        {"txtE", "1e39", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000",
         "Biegesteifigkeit "},
        // English.
        {"txtE", "abc", "Type of value is not numeric!", "Biegesteifigkeit ", 1},
        {"txtIT", "2", "Numeric value out of preset limits:\r\nMinimum: 3, Maximum: 10000", "Unterteilungen der Wand",
         1},
        {"txtIT", "3.5", "Type of value is not an integer!", "Unterteilungen der Wand", 1},
        // The label in both languages.
        {"txtKEN", " ", "Datensatzkennzeichnung fehlt!", "Datenfehler", 3, vb::Exclamation},
        {"txtKEN", "", "Datensatzkennzeichnung fehlt!", "Datenfehler", 1, vb::Exclamation},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\" (%3)").arg(c.box, c.typed).arg(c.sprache).toStdString());
        speak(c.sprache);
        QLineEdit* b = box(QString::fromLatin1(c.box));
        ASSERT_TRUE(b);
        reach(b);
        if (!typeAndLeave(b, c.typed, c.message, c.title)) {
            EXPECT_EQ(b->text(), QString::fromLatin1(c.typed)) << "the box keeps its text";
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().at(0).style, vb::OKOnly | c.icon);
        // Emptied, the box lets the focus go.
        fill(b, b == form->txtKEN ? "A" : "");
        leave();
        EXPECT_NE(focus(), b);
    }
    expectAllAnswered();
}

// The tolerance bounds the wall length in the given-loads method and the
// change of the earth pressure, relative, in the displacement-dependent
// one: a refused value is titled as the box is labelled for the method
// shown, in either language.
TEST_F(FieldChecks, TheToleranceIsTitledAsItsMethodLabelsIt)
{
    const struct {
        int method;
        int16_t sprache;
        const char* label;
        const char* title;
    } cases[] = {
        {0, 3, "Iterationsgenauigkeit [m] für die Wandlänge", "Iterat.genauigkeit [m] für die W.länge L"},
        {2, 3, "relative Interationsgenauigkeit [1] für den Erddruck",
         "relative Interationsgenauigkeit [1] für den Erddruck"},
        {2, 1, "relative Interationsgenauigkeit [1] für den Erddruck",
         "relative Interationsgenauigkeit [1] für den Erddruck"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("method %1, language %2").arg(c.method).arg(c.sprache).toStdString());
        form.reset();
        load(c.sprache);
        fill(form->txtKEN, "A");
        leave();
        chooseMethod(c.method);
        if (c.method == 0)
            click(form->chkKA);  // the tolerance of the length iteration
        clickTab(7);
        ASSERT_EQ(form->SSTab->currentIndex(), 7);
        EXPECT_EQ(form->lblEPS->text(), QString::fromUtf8(c.label));
        const char* range = c.sprache == 3 ? "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000"
                                           : "Numeric value out of preset limits:\r\nMinimum: 0, Maximum: 1000";
        EXPECT_TRUE(typeAndLeave(form->txtEPS, "1001", range, c.title));
        // The save's check of every box titles it alike.
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(save(1));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), QString::fromUtf8(c.title));
    }
    expectAllAnswered();
}

TEST_F(FieldChecks, NumbersAreReadInTheLocalesNotation)
{
    useSeparator(QLatin1Char(','));
    load();
    fill(form->txtKEN, "A");
    leave();
    struct {
        const char* typed;
        const char* message;
    } const cases[] = {{"3,5", NotWhole}, {"1.000", NotNumeric}, {"1.000,5", NotNumeric}, {"12,0", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        if (*c.message)
            boxes.answer(vb::OK);
        fill(form->txtIT, QString::fromLatin1(c.typed));
        leave();
        EXPECT_EQ(text(0), QString::fromUtf8(c.message));
        fill(form->txtIT, "10");
        leave();
    }
}

TEST_F(FieldChecks, TheDateCheckOfPruefen)
{
    for (int16_t language : {3, 1}) {
        form.reset();
        load(language);
        boxes.clear();
        QString t = QStringLiteral(" 25.11.1998 ");
        EXPECT_TRUE(form->PRUEFEN(t, 0, 0, false, true, "Datum"));
        EXPECT_EQ(t, "25.11.1998") << "the text comes back trimmed";
        t = QStringLiteral("morgen");
        boxes.answer(vb::OK);
        EXPECT_FALSE(form->PRUEFEN(t, 0, 0, false, true, "Datum"));
        EXPECT_EQ(text(0), language == 1 ? "Type of value is neither date nor time!"
                                         : "Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!");
        EXPECT_EQ(boxes.boxes().at(0).style, vb::OKOnly | vb::Exclamation);
    }
    // Another language code: refused without a word.
    form->SPRACHE = 2;
    QString t = QStringLiteral("x");
    EXPECT_FALSE(form->PRUEFEN(t, 0, 1, false, false, "T"));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(FieldChecks, NoCheckWhenAnotherWindowTakesTheFocus)
{
    load();
    fill(form->txtKEN, "A");
    fill(form->txtE, "abc");
    // Another window comes to the front: the box keeps its text unchecked.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    (void)QTest::qWaitForWindowActive(&other);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Back in the form, moving to another control checks it.
    QApplication::setActiveWindow(form.get());
    (void)QTest::qWaitForWindowActive(form.get());
    EXPECT_EQ(focus(), form->txtE);
    boxes.answer(vb::OK);
    click(form->txtL);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(focus(), form->txtE);
    // A tab clicked while the box is refused: the box's tab comes back.
    boxes.answer(vb::OK);
    clickTab(3);
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(form->SSTab->currentIndex(), 0);
    EXPECT_EQ(focus(), form->txtE);
}

// A box left with Tab is checked once the focus has reached the next box,
// which selects its text on the way in; the desktop's message box then takes
// the focus. After the refusal every other box looks as before: its text,
// nothing of it selected (a box marked as if entered while the focus is
// back in the refused one). Each method's boxes in the order of the form.
TEST_F(FieldChecks, ARefusalLeavesTheOtherBoxesAsTheyWere)
{
    struct Case {
        int method;
        int tab;
        const char* box;
        const char* typed;
        const char* next;  // the box Tab moves to
    } const cases[] = {
        {2, 0, "txtIT", "2", "txtV"},          // "Anzahl der Abschnitte" before "Vorspannungsparameter"
        {0, 0, "txtZW", "-1", "txtE"},
        {0, 0, "txtE", "abc", "txtITV"},
        {1, 6, "txtU", "100001", "txtZ"},
        {2, 7, "txtEPS", "1001", "txtNMAX"},
    };
    load();
    fill(form->txtKEN, "A");
    leave();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        chooseMethod(c.method);
        clickTab(c.tab);
        QLineEdit* refused = box(QString::fromLatin1(c.box));
        QLineEdit* next = box(QString::fromLatin1(c.next));
        ASSERT_TRUE(refused && next);
        const QList<QLineEdit*> all = form->findChildren<QLineEdit*>();
        fill(refused, QString::fromLatin1(c.typed));
        QMap<QLineEdit*, QString> before;
        for (QLineEdit* b : all)
            before[b] = b->text();
        int shown = 0;
        {
            QtMessageService desktop;
            whenModalShown([&shown](QWidget* modal) {
                ++shown;
                QTest::keyClick(modal, Qt::Key_Return);
            });
            leave();
            settle();
        }
        MessageService::install(&boxes);
        ASSERT_EQ(shown, 1);
        // The form's focus is back in the refused box, to be had when the
        // form is active again (the test's platform does not reactivate it).
        EXPECT_EQ(form->focusWidget(), refused);
        for (QLineEdit* b : all) {
            EXPECT_EQ(b->text(), before[b]) << b->objectName().toStdString();
            if (b != refused) {
                EXPECT_FALSE(b->hasSelectedText()) << b->objectName().toStdString();
            }
        }
        QApplication::setActiveWindow(form.get());
        (void)QTest::qWaitForWindowActive(form.get());
        EXPECT_EQ(focus(), refused);
        fill(refused, "");
        leave();
        EXPECT_EQ(focus(), next);
    }
}

// The save checks every box first, whether or not the focus left it, and
// writes nothing when one refuses.
TEST_F(FieldChecks, TheSaveChecksEveryBoxFirst)
{
    load();
    fill(form->txtKEN, "A");
    leave();
    chooseMethod(1);
    // Typed, say, while the focus never left the boxes.
    form->txtIT->setText(QStringLiteral("2"));
    form->txtDEAL->setText(QStringLiteral("95"));
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Unterteilungen der Wand");
    EXPECT_EQ(focus(), form->txtIT);
    EXPECT_EQ(db.count("E1"), 0);

    form->txtIT->setText(QStringLiteral("10"));
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    EXPECT_EQ(title(1), "Drehwinkel (positiv - im Uhrzeigersinn)");
    EXPECT_EQ(form->SSTab->currentIndex(), 6);
    EXPECT_EQ(focus(), form->txtDEAL);

    form->txtDEAL->setText(QString());
    form->txtKEN->setText(QStringLiteral("   "));
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    EXPECT_EQ(text(2), "Datensatzkennzeichnung fehlt!");
    EXPECT_EQ(focus(), form->txtKEN);
    EXPECT_EQ(db.count("E1"), 0);
}

// The boxes whose text the save converts into a number: a text the column
// could not take as typed is refused with the message of the field checks,
// in the user's language, never replaced by a default or rounded.
TEST_F(FieldChecks, BoxesTheSaveConvertsAreCheckedToo)
{
    const char* const range1 = "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 1, Maximum: 32767";
    const struct {
        int method;
        const char* box;
        const char* typed;
        const char* message;  // "" accepted
        const char* title;
        int16_t sprache = 3;
    } cases[] = {
        {1, "txtWSPL", "2.5", NotNumeric, "Wasserspiegel linke Seite"},  // a German desk writes 2,5
        {1, "txtWSPL", "2,5", "", ""},
        {1, "txtWSPR", "-1", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 0, Maximum: 1000000",
         "Wasserspiegel rechte Seite"},
        {1, "txtITV", "abc", NotNumeric, "Anzahl der Zeitschritte"},
        {1, "txtITV", "2,5", NotWhole, "Anzahl der Zeitschritte"},
        {1, "txtITV", "-1", range1, "Anzahl der Zeitschritte"},
        {1, "txtITV", "0", range1, "Anzahl der Zeitschritte"},
        {1, "txtITV", "4", "", ""},
        {2, "txtITV", "0", "", ""},  // derived there: every row of step 0
        {2, "txtV", "0.5", NotNumeric, "Vorspannungsparameter v"},
        {2, "txtW", "1e39", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: -1000000, Maximum: 1000000",
         "Vorspannungsparameter w"},
        {2, "txtW", "-2,5", "", ""},
        {1, "txtWSPL", "2.5", "Type of value is not numeric!", "Wasserspiegel linke Seite", 1},
        {1, "txtITV", "2,5", "Type of value is not an integer!", "Anzahl der Zeitschritte", 1},
    };
    useSeparator(QLatin1Char(','));
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\" (method %3, %4)").arg(c.box, c.typed).arg(c.method).arg(c.sprache)
                         .toStdString());
        speak(c.sprache);
        chooseMethod(c.method);
        QLineEdit* b = box(QString::fromLatin1(c.box));
        ASSERT_TRUE(b);
        if (!typeAndLeave(b, c.typed, c.message, c.title))
            continue;
        fill(b, "");
        leave();
    }
}

// The save refuses such a text before it writes anything; what it stores
// is the value as typed.
TEST_F(FieldChecks, TheSaveStoresTheWaterLevelsAndStepsAsTyped)
{
    useSeparator(QLatin1Char(','));
    start(1);
    fill(form->txtZW, "0");
    fill(form->txtL, "10");
    leave();
    // Typed while the focus never left the boxes.
    form->txtWSPL->setText(QStringLiteral("2.5"));
    form->txtITV->setText(QStringLiteral("3"));
    boxes.answer(vb::OK);
    EXPECT_FALSE(save(1));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Wasserspiegel linke Seite");
    EXPECT_EQ(form->txtWSPL->text(), "2.5") << "not replaced by the wall foot";
    EXPECT_EQ(focus(), form->txtWSPL);
    EXPECT_EQ(db.count("E1"), 0);

    form->txtWSPL->setText(QStringLiteral("2,5"));
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.scalar("SELECT Z FROM E10 WHERE ID = 1 AND K = 1").toDouble(), 2.5);
    EXPECT_EQ(db.scalar("SELECT Z FROM E10 WHERE ID = 1 AND K = 2").toDouble(), 2.5);
    EXPECT_EQ(db.scalar("SELECT IZ FROM E2 WHERE ID = 1").toInt16(), 3);
}

// The label and the comment are cut to their columns at whole characters:
// never between the halves of a surrogate pair or inside a letter with its
// accents.
TEST_F(FieldChecks, TextIsCutAtWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");             // e and a combining acute
    const struct {
        const char* box;
        QString typed;
        QString pasted;
        QString kept;
    } cases[] = {
        {"txtKEN", "ABCDEFG", emoji, "ABCDEFG"},
        {"txtKEN", "ABCDEFG", accented, "ABCDEFG"},
        {"txtKEN", "ABCDEF", emoji, "ABCDEF" + emoji},  // it fits
        {"txtKEN", "", "ABCDEFGHIJ", "ABCDEFGH"},
        {"txtKOM", QString(49, QLatin1Char('x')), emoji, QString(49, QLatin1Char('x'))},
        {"txtKOM", "", QString(300, QLatin1Char('y')), QString(50, QLatin1Char('y'))},
    };
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2+%3").arg(c.box, c.typed, c.pasted).toStdString());
        QLineEdit* b = box(QString::fromLatin1(c.box));
        fill(b, c.typed);
        QGuiApplication::clipboard()->setText(c.pasted);
        key(Qt::Key_End);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->text(), c.kept);
    }

    // Pasted into the middle of a full label, the character that does not
    // fit is left out whole and the label stays as it was.
    fill(form->txtKEN, "ABCDEFGH");
    form->txtKEN->setCursorPosition(3);
    QGuiApplication::clipboard()->setText(emoji);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->txtKEN->text(), "ABCDEFGH");

    // What the box shows is what the table holds.
    fill(form->txtKEN, "ABCDEFG");
    QGuiApplication::clipboard()->setText(emoji);
    key(Qt::Key_V, Qt::ControlModifier);
    form->txtKOM->setText("Gr" + emoji + "n");
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.scalar("SELECT KEN FROM E1 WHERE ID = 1").toString(), "ABCDEFG");
    EXPECT_EQ(db.scalar("SELECT KOM FROM E1 WHERE ID = 1").toString(), "Gr" + emoji + "n");
}

}  // namespace
