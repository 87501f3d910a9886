// Page header and footer. Positions are worked out by hand from the layout
// rules with the recording surface's metrics (0.2 mm per character and
// 0.4 mm line height per point: Arial 16 3.2 / 6.4 mm, Arial 10 2 / 4 mm,
// Arial 7 1.4 / 2.8 mm).

#include "ProgramSettings.h"
#include "RecordingSurface.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "clsKOPFFUSS.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Frame : ScaledArea {
    double w, h;
    Frame(double width, double height) : w(width), h(height) {}
    double ScaleWidth() const override { return w; }
    double ScaleHeight() const override { return h; }
};

// 2024-12-24 13:05 as the store keeps dates: days since 1899-12-30.
constexpr double Christmas = 45650.0;
constexpr double FiveAfterOne = (13 * 60 + 5) / 1440.0;

const DrawOp* find(const QList<DrawOp>& ops, const QString& text)
{
    for (const DrawOp& op : ops)
        if (op.text == text)
            return &op;
    return nullptr;
}

}  // namespace

class KopffussTest : public ScriptedTest {
protected:
    RecordingSurface paper{297, 210, 600, Surface::Kind::Printer};
    // Qt's default locale as the test found it (the desktop's, unless a test
    // before changed it), given back at the end.
    QLocale found;

    void SetUp() override
    {
        paper.setScaleMode(scalemode::Millimetre);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        QLocale::setDefault(found);
        ProgramSettings::reset();
        ScriptedTest::TearDown();
    }
    void fill(clsKOPFFUSS& k)
    {
        k.UEBERSCHRIFT(QStringLiteral("Travenna"));
        k.KENNZEICHNUNG(Variant("A1"));
        k.KOMMENTAR(QStringLiteral("Baugrube Nord"));
        k.PROJEKT(QStringLiteral("TE0001.00"));
        k.SEITE(2);
        k.SEITENANZAHL(4);
        k.BEARBEITER(QStringLiteral("Muster"));
        k.PROGRAMMIERER(QStringLiteral("Dev"));
        k.COPYRIGHT(QStringLiteral("(c) X"));
        k.DATUM(Christmas);
        k.UHRZEIT(FiveAfterOne);
    }
    QList<DrawOp> texts() const { return paper.ops(DrawOp::Type::Text); }
};

TEST_F(KopffussTest, PrintedPageLayout)
{
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(&paper, &paper);
    fill(k);
    k.KOPFFUSSZEILE();
    const QList<DrawOp> t = texts();
    struct Expect {
        const char* text;
        double x, y;
        double size;
        bool bold;
    };
    const Expect expected[] = {
        {"Travenna", 15, 15, 16, true},
        {"Datensatz A1", 15, 24, 10, false},
        {"Baugrube Nord", 15, 24 + 1.5 * 4, 10, false},
        // Its foot on the heading's foot (15 + 6.4 - 4); ends at 297 - 15.
        {"Projekt TE0001.00", 297 - 15 - 34, 17.4, 10, false},
        // Fifteen blanks' width left of the project text.
        {"Seite 2/4", 297 - 15 - 34 - 48, 17.4, 10, false},
        // Footer line 195: the longer line decides where the block starts.
        {"Programmentwicklung: Dev", 297 - 15 - 33.6, 195 - 2.8, 7, false},
        {"(c) X", 297 - 15 - 33.6, 195, 7, false},
        // Date and time centred on (15 + 297 - 7 - 15) / 2 = 145.
        {"24.12.2024", 145 - 7, 195 - 2.8, 7, false},
        {"13:05", 145 - 3.5, 195, 7, false},
        {"Bearbeiter: Muster", 15, 195 - 2.8, 7, false},
    };
    ASSERT_EQ(t.size(), int(std::size(expected))) << paper.dump().toStdString();
    for (const Expect& e : expected) {
        const DrawOp* op = find(t, QString::fromUtf8(e.text));
        ASSERT_NE(op, nullptr) << e.text;
        EXPECT_NEAR(op->x1, e.x, 1e-4) << e.text;
        EXPECT_NEAR(op->y1, e.y, 1e-4) << e.text;
        EXPECT_EQ(op->font.size, e.size) << e.text;
        EXPECT_EQ(op->font.bold, e.bold) << e.text;
        EXPECT_EQ(op->font.name, QStringLiteral("Arial"));
        EXPECT_EQ(op->color, 0);
    }
    EXPECT_EQ(paper.font().size, 7);
    EXPECT_TRUE(paper.ops(DrawOp::Type::Line).isEmpty());

    // Without page numbering the project keeps its place.
    paper.clearLog();
    k.EBOKFS(Variant(false));
    k.KOPFFUSSZEILE();
    EXPECT_EQ(find(texts(), QStringLiteral("Seite 2/4")), nullptr);
    ASSERT_NE(find(texts(), QStringLiteral("Projekt TE0001.00")), nullptr);
    EXPECT_NEAR(find(texts(), QStringLiteral("Projekt TE0001.00"))->x1, 297 - 15 - 34, 1e-4);
}

TEST_F(KopffussTest, LabelsAsFarAsTheyFitUnderBothLanguages)
{
    struct Case {
        double width;
        const char* line;
    };
    // Room for the list: width - 30 - 20 (the word "Datensätze" in Arial 10).
    const Case cases[] = {
        {60, "Datensätze A, B, ..."},  // "A, BC," would need 12 mm of 10
        {90, "Datensätze A, B, C"},
    };
    for (int language : {3, 1}) {
        ProgramSettings::current().SPRACHE = int16_t(language);
        QLocale::setDefault(language == 1 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : QLocale(QLocale::German, QLocale::Germany));
        for (const Case& c : cases) {
            paper.clearLog();
            Frame frame(c.width, 210);
            clsKOPFFUSS k;
            k.AUSGABEOBJEKT(&frame, &paper);
            fill(k);
            k.KENNZEICHNUNG(QList<Variant>{Variant("A"), Variant("B"), Variant("C")});
            k.KOPFFUSSZEILE();
            EXPECT_NE(find(texts(), QString::fromUtf8(c.line)), nullptr) << language << " " << c.width;
        }
        // The date in the locale's short form, with the century.
        EXPECT_NE(find(texts(), language == 1 ? QStringLiteral("12/24/2024") : QStringLiteral("24.12.2024")),
                  nullptr)
            << paper.dump().toStdString();
    }

    // One empty label: no label line.
    paper.clearLog();
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(&paper, &paper);
    k.KOPFFUSSZEILE();
    for (const DrawOp& op : texts())
        EXPECT_FALSE(op.text.startsWith(QStringLiteral("Datensatz"))) << op.text.toStdString();
}

TEST_F(KopffussTest, TheDateFollowsTheProgramsLanguageWhateverTheProcessLocale)
{
    const struct {
        int16_t SPRACHE;
        QLocale process;
        const char* date;
    } cases[] = {
        // German pages on a desktop that is not German: German dates, not
        // "24 Dec 2024".
        {3, QLocale::c(), "24.12.2024"},
        {3, QLocale(QLocale::French, QLocale::France), "24.12.2024"},
        {3, QLocale(QLocale::Italian, QLocale::Switzerland), "24.12.2024"},
        // A German-speaking desktop keeps its country's form.
        {3, QLocale(QLocale::German, QLocale::Germany), "24.12.2024"},
        {3, QLocale(QLocale::German, QLocale::Austria), "24.12.2024"},
        // English: the desktop's English form, else the language's own.
        {1, QLocale(QLocale::English, QLocale::UnitedKingdom), "24/12/2024"},
        {1, QLocale(QLocale::English, QLocale::UnitedStates), "12/24/2024"},
        {1, QLocale::c(), "12/24/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.process.name().toStdString() + " " + std::to_string(c.SPRACHE));
        ProgramSettings::current().SPRACHE = c.SPRACHE;
        QLocale::setDefault(c.process);
        paper.clearLog();
        clsKOPFFUSS k;
        k.AUSGABEOBJEKT(&paper, &paper);
        fill(k);
        k.KOPFFUSSZEILE();
        EXPECT_NE(find(texts(), QString::fromLatin1(c.date)), nullptr) << paper.dump().toStdString();
    }
}

TEST_F(KopffussTest, OnScreenTheHeaderSpansTheMainWindowInItsUnits)
{
    // The page window in twips; the main window 280 x 180 mm in twips.
    RecordingSurface page(250, 160, 96, Surface::Kind::Window);
    Frame mainWindow(280 * 56.7, 180 * 56.7);
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(&mainWindow, &page);
    k.RANDABSTAND(15);
    k.RANDABSTAND(QStringLiteral("oben"), 7.5f);
    k.RANDABSTAND(QStringLiteral("unten"), 7.5f);
    EXPECT_NEAR(k.marginTop(), 7.5 * 56.7, 1e-2);
    EXPECT_NEAR(k.marginLeft(), 15 * 56.7, 1e-2);
    fill(k);
    k.KOPFFUSSZEILE();
    const QList<DrawOp> t = page.ops(DrawOp::Type::Text);
    const DrawOp* heading = find(t, QStringLiteral("Travenna"));
    ASSERT_NE(heading, nullptr);
    EXPECT_NEAR(heading->x1, 15 * 56.7, 1e-2);
    EXPECT_NEAR(heading->y1, 7.5 * 56.7, 1e-2);
    // The footer line 7.5 mm above the main window's lower edge, beyond the
    // page window's own height.
    const DrawOp* engineer = find(t, QStringLiteral("Bearbeiter: Muster"));
    ASSERT_NE(engineer, nullptr);
    EXPECT_NEAR(engineer->y1 + 2.8 * 56.7, (180 - 7.5) * 56.7, 1e-2);
    // The project text ends 15 mm left of the main window's right edge.
    const DrawOp* project = find(t, QStringLiteral("Projekt TE0001.00"));
    ASSERT_NE(project, nullptr);
    EXPECT_NEAR(project->x1 + 34 * 56.7, (280 - 15) * 56.7, 1e-2);

    // A side name written otherwise sets all four margins.
    k.RANDABSTAND(QStringLiteral("Oben"), 10);
    EXPECT_NEAR(k.marginBottom(), 10 * 56.7, 1e-2);
    EXPECT_NEAR(k.marginRight(), 10 * 56.7, 1e-2);
}

TEST_F(KopffussTest, InsertedCharactersShiftOnPaperAndGreekStaysLevel)
{
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(&paper, &paper);
    k.KOMMENTAR(QStringLiteral("20{c,176}C {g,1}j"));
    k.KOPFFUSSZEILE();
    const QList<DrawOp> t = texts();
    const DrawOp* degree = find(t, QStringLiteral("°"));
    const DrawOp* phi = find(t, QStringLiteral("j"));
    ASSERT_NE(degree, nullptr);
    ASSERT_NE(phi, nullptr);
    // "20" is 4 mm wide; the degree sign moves on by 0.35 * 4 mm.
    EXPECT_NEAR(degree->x1, 15 + 4 + 1.4, 1e-4);
    EXPECT_EQ(phi->shown, QStringLiteral("φ"));
    EXPECT_NEAR(phi->y1, degree->y1, 1e-4);

    RecordingSurface screen(297, 210, 96, Surface::Kind::Window);
    screen.setScaleMode(scalemode::Millimetre);
    clsKOPFFUSS s;
    s.AUSGABEOBJEKT(&screen, &screen);
    s.KOMMENTAR(QStringLiteral("20{c,176}C"));
    s.KOPFFUSSZEILE();
    const QList<DrawOp> onScreen = screen.ops(DrawOp::Type::Text);
    const DrawOp* d = find(onScreen, QStringLiteral("°"));
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->x1, 15 + 4, 1e-4);
}

TEST_F(KopffussTest, AFailureShowsItsOwnBox)
{
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(nullptr, &paper);
    boxes.answer(vb::Cancel);
    k.KOPFFUSSZEILE();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Kopffuß-Zeile"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 91\n") + RuntimeError::objectNotSet().description());
    EXPECT_TRUE(paper.ops().isEmpty());
}
