/*
 * Builds the tables and the time-step caption of an output page on top of OutputPage. Diagrams and
 * tables sit in maps keyed by their number, and the lookups give null for a number with no entry.
 * drawTable runs a fixed order of steps: column settings, body cells, line and font resets, header
 * cells at level 0, body cells at level 1, then a bold title. readDisplayChoices fills m_BOA3 and
 * m_AKTIZ, which the time-step caption prints, so it has to run before that caption to show
 * current values.
 */
#include "TablePage.h"

#include "StepRunner.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"

TablePage::TablePage(const QString& name) : OutputPage(name) {}

TablePage::~TablePage() = default;

clsGRAFIK* TablePage::grafik(int n) const
{
    // find leaves the map unchanged, unlike operator[], so asking for an unknown number adds no
    // empty slot.
    const auto it = m_grafik.find(n);
    return it == m_grafik.end() ? nullptr : it->second.get();
}

clsTABELLE* TablePage::tabelle(int n) const
{
    const auto it = m_tabelle.find(n);
    return it == m_tabelle.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------
// Display choices.

void TablePage::readDisplayChoices()
{
    // A missing row or an empty field reads as step 0 and the changes.
    table("A1").DTVB(QStringLiteral("BOA3"), m_BOA3);
    table("A1").DTVI(QStringLiteral("AKTIZ"), m_AKTIZ);
}

// ---------------------------------------------------------------------------
// Tables.

clsTABELLE& TablePage::newTable(int n, int OBJ, float XDL, float YDO, float ERO)
{
    // m_tabelle[n] creates the slot if it is missing, and any table already stored under n is
    // handed over with it.
    clsTABELLE& t = OutputPage::newTable(m_tabelle[n], n, OBJ, XDL, YDO);
    t.EYBALKEN(vscBILD(n));
    t.ERO(ERO);
    t.ERU(4);
    t.ERZ(1.5f);
    t.EZA(1.2f);
    t.EZH(3.4f);
    return t;
}

void TablePage::setColumns(clsTABELLE& t, const QList<Column>& columns)
{
    clsTABELLE::List widths, rules, spans, align;
    QStringList formats;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        widths << Variant(double(c.width));
        // Rules only lie between neighbouring columns, so 3 columns give 2 rules.
        if (i + 1 < columns.size())
            rules << Variant(double(c.rule));
        spans << Variant(double(c.spans));
        align << Variant(double(c.align));
        formats << c.format;
    }
    t.ELSB(widths);
    t.ELGIT(rules);
    t.ELGITLEER(spans);
    t.ELA(align);
    t.ELFORMAT(formats);
}

TablePage::Cells TablePage::headerOf(const QList<Column>& columns)
{
    qsizetype lines = 0;
    for (const Column& c : columns)
        lines = std::max(lines, c.head.size());
    // Bounds are inclusive: 3 columns whose longest head has 2 lines give Cells(0, 2, 0, 1). There
    // is at least one line, and shorter heads leave their lower cells unset.
    Cells head(0, int(columns.size()) - 1, 0, int(std::max<qsizetype>(lines, 1)) - 1);
    for (qsizetype i = 0; i < columns.size(); ++i)
        for (qsizetype j = 0; j < columns[i].head.size(); ++j)
            head(int(i), int(j)) = Variant(columns[i].head[j]);
    return head;
}

TablePage::Cells TablePage::rowsOf(int columns, int rows, const Variant& value)
{
    Cells body(0, columns - 1, 0, rows - 1);
    // An empty value leaves the cells as the constructor made them.
    if (!value.isEmpty())
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                body(i, j) = value;
    return body;
}

void TablePage::drawTable(StepRunner& run, clsTABELLE& t, int n, const QList<Column>& columns,
                          const std::function<Cells()>& rows, const QString& text)
{
    Cells body;
    run.steps({
        [&] { setColumns(t, columns); },
        [&] { body = rows(); },
        [&] { t.LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { t.SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0); },
        [&] { drawCells(t, n, 0, headerOf(columns)); },
        [&] { drawCells(t, n, 1, body); },
        [&] { title(t, text); },
    });
}

void TablePage::title(clsTABELLE& t, const QString& text)
{
    // Bold applies to the title only, because drawTable resets the font before it draws the cells.
    t.SCHRIFTEINSTELLUNGEN(QString(), 0, true, false, false, 0);
    t.TITEL(Variant(text));
}

TablePage::Extent TablePage::extent(clsDATEN& table, const QString& index, const QString& key, const Variant& value)
{
    Extent e;
    // Only the largest index and the row count are returned; the smallest is dropped.
    int32_t smallest = 0;
    if (key.isEmpty())
        table.INDEXL(smallest, e.largest, e.rows, index);
    else
        table.INDEXL(smallest, e.largest, e.rows, key, value, index);
    return e;
}

// ---------------------------------------------------------------------------
// Time-step caption.

void TablePage::ZEITSCHRITTANGABE(int n, int box, int OBJ, float XDL, float YDO)
{
    StepRunner::Style style;
    style.prefix = QStringLiteral("VB-Error: ");
    style.title = figureTitle(n);
    StepRunner run(style);
    clsGRAFIK* g = nullptr;
    if (!run.step([&] {
            // Assigning replaces any diagram stored earlier under n.
            m_grafik[n] = diagramOnTarget(figureTarget(box, OBJ, XDL, YDO, false), n, m_ID);
            g = m_grafik[n].get();
        })
        || !g)
        return;
    run.steps({
        [&] { g->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
        [&] {
            // For any other m_BVERF the diagram keeps only its font settings and gets no caption.
            if (m_BVERF != 2)
                return;
            // For example, m_AKTIZ 5 with m_BOA3 set gives "Zeitschritt 5, Summenwerte".
            const QString text = QStringLiteral("Zeitschritt %1, %2")
                                     .arg(m_AKTIZ)
                                     .arg(m_BOA3 ? QStringLiteral("Summenwerte") : QStringLiteral("Differenzwerte"));
            g->TEXT(0.2f, 2, text, 2, 0, 0, 0);
        },
    });
}
