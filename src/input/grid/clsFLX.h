#pragma once

#include "LooseValue.h"

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class GridWidget;
class CaptionStrip;
class QComboBox;
class QLineEdit;
class StepRunner;

// The editing layer over one input grid: it turns a plain grid control into a
// typed table editor. One object serves one grid, bound to the grid (EFLX),
// an overlay text box (ETXT) and an overlay list (ECBO) that edits are typed
// into, and a caption strip (EPIC) laid over the header row on which the
// two-line column captions are drawn in the text mark-up.
//
// The columns are described by per-column lists (one element per grid
// column, element i for column i): widths in millimetres (ELSB, which also
// sets the number of columns and resets the other lists), captions (ELST1,
// ELST2), tooltips (ELSTTT), types (ELSTYP), display formats (ELFORMAT),
// alignments (ELA), bounds (ELMIN, ELMAX), list items (ELCBO) and import
// keys (ELSELEK). Index columns (types 1 to 3) are the leading fixed columns
// and are numbered from the start values ELINDEXMIN with the maxima
// ELINDEXMAX of the lower levels.
//
// Properties are a getter and a setter of the same name: ELSB() reads,
// ELSB(list) writes. Every setter traps run-time errors in the error box
// titled after the member ("MSFlexGrid / LSB", ...): OK goes on with the next
// statement, Cancel leaves the member.
//
// The grid's events reach the object as event codes through BEARBEITEN (the
// grid's double click 0, key press code, mouse down -2, copy -1) and
// EINFUEGEN (click 0, editor key code, mouse up -2, paste -1); the helper
// connectEvents() wires them the way the input form does.
class clsFLX {
public:
    // Column types (ELSTYP).
    enum ColumnType : int16_t {
        TypeNumber = 0,
        TypeIndex1 = 1,
        TypeIndex2 = 2,
        TypeIndex3 = 3,
        TypeDate = 4,
        TypeTime = 5,
        TypeElapsed = 6,
        TypeList = 7,
    };

    clsFLX();
    ~clsFLX();
    clsFLX(const clsFLX&) = delete;
    clsFLX& operator=(const clsFLX&) = delete;

    // ---- bound controls ---------------------------------------------------
    GridWidget* EFLX() const;
    void EFLX(GridWidget* grid);
    // The coupled object repeats this object's row appends, inserts and
    // removals on its own grid. Reading it when none was set creates one
    // with nothing bound.
    clsFLX& EFLXK();
    void EFLXK(clsFLX& coupled);
    QLineEdit* ETXT() const;
    void ETXT(QLineEdit* textBox);
    QComboBox* ECBO() const;
    void ECBO(QComboBox* list);
    CaptionStrip* EPIC() const;
    void EPIC(CaptionStrip* strip);

    // ---- column lists -------------------------------------------------------
    LooseValue ELSB() const { return m_ELSB; }
    void ELSB(const LooseValue& ELSB);
    LooseValue ELST1() const { return m_ELST1; }
    void ELST1(const LooseValue& ELST1);
    LooseValue ELST2() const { return m_ELST2; }
    void ELST2(const LooseValue& ELST2);
    LooseValue ELSTTT() const { return m_ELSTTT; }
    void ELSTTT(const LooseValue& ELSTTT);
    LooseValue ELSTYP() const { return m_ELSTYP; }
    void ELSTYP(const LooseValue& ELSTYP);
    // Items of the list of column Index.
    LooseValue ELCBO(int16_t Index) const;
    void ELCBO(int16_t Index, const LooseValue& items);
    LooseValue ELFORMAT() const { return m_ELFORMAT; }
    void ELFORMAT(const LooseValue& ELFORMAT);
    LooseValue ELA() const { return m_ELA; }
    void ELA(const LooseValue& ELA);
    LooseValue ELMIN() const { return m_ELMIN; }
    void ELMIN(const LooseValue& ELMIN);
    LooseValue ELMAX() const { return m_ELMAX; }
    void ELMAX(const LooseValue& ELMAX);
    LooseValue ELINDEXMIN() const { return m_ELINDEXMIN; }
    void ELINDEXMIN(const LooseValue& ELINDEXMIN);
    LooseValue ELINDEXMAX() const { return m_ELINDEXMAX; }
    void ELINDEXMAX(const LooseValue& ELINDEXMAX);
    LooseValue ELSELEK() const { return m_ELSELEK; }
    void ELSELEK(const LooseValue& ELSELEK);

    // Cell text: row SPALTENR, column ZEILENR (row first, as the grid takes
    // them). The setter writes element (SPALTENR, ZEILENR) of a
    // two-dimensional list (a list of rows, each a list of cells).
    QString EMATRIX(int32_t SPALTENR, int ZEILENR);
    void EMATRIX(int32_t SPALTENR, int ZEILENR, const LooseValue& EMATRIX);

    // Enter on the last cell appends a row.
    bool EBOH() const { return m_EBOH; }
    void EBOH(bool EBOH);
    // Reference row of the elapsed-time column: -1 the previous row, 0 the
    // first data row, n > 0 the nearest row above whose text in column n
    // differs.
    int16_t EDET() const { return m_EDET; }
    void EDET(int16_t EDET);
    // Column and row of the cell whose edit was opened last.
    int ESNR() const { return m_ESNR; }
    int32_t EZNR() const { return m_EZNR; }

    // ---- operations -------------------------------------------------------
    void NUMMERIEREN();
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = QString(), int16_t SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, int32_t FARBE = 0);
    void AKTUALISIEREN();
    void BESCHRIFTEN();
    void BEARBEITEN(int16_t BOB = 0, float X = 0);
    void EINFUEGEN(int16_t BOE = 0);
    void ZEILEEINFUEGEN();
    void ZEILEENTFERNEN();
    void TOOLTIP(float X, float Y);
    bool IMPORTIEREN(const QString& AKVK, const QString& DATEI);
    void ZEILENFILTER();

    // The items of the list of column col (ELCBO); empty for a column that
    // is no list column or has no items.
    QStringList listItems(int col) const;

    // The fonts the caption mark-up draws with (slots 1 to 5; slot 0 is the
    // strip's own font while a line is drawn).
    QFont derivedFont(int slot) const;

    // Wires the grid's and the editors' events to this object the way the
    // input form does (double click, key press, click, mouse down/up/move,
    // scroll, editor keys, strip mouse moves). `afterChange` runs where the
    // form normalises its tab (Enter on the grid or in an editor, a click).
    void connectEvents(std::function<void()> afterChange = {});
    // Tells `edited` of the rows whose cells the user changed, first and
    // last row: a committed edit that changed its cell, a paste, a fill.
    void whenRowsEdited(std::function<void(int32_t first, int32_t last)> edited) { m_rowsEdited = std::move(edited); }

private:
    // Type of column `col` (ELSTYP element; empty counts as 0).
    int16_t columnType(int col) const;
    // Bounds of a column: true when they switch the range test on.
    bool bounds(int col, float& minimum, float& maximum) const;
    // Display format of a column; false when its element is missing.
    bool columnFormat(int col, QString& format) const;
    QString caption(int col) const;
    // Items as a message lists them: each in quotes, separated by commas.
    static QString listed(const QStringList& items);

    // How a column checks a value: title of its messages (the editors',
    // German on every desk, and that of a paste or fill refused, in the
    // desk's language), bounds, whether the value must be whole, a date or
    // time, in range; skip: no check.
    struct ColumnCheck {
        QString title;
        QString blockTitle;
        float minimum = 0;
        float maximum = 0;
        bool whole = false;
        bool date = false;
        bool range = false;
        bool skip = false;
    };
    ColumnCheck columnCheck(int col) const;

    // The value check of the editors. Shows its message and returns false
    // for a refused text; `rangeTest` switches the bound test on.
    bool PRUEFEN(QString& TEXT, float MINIMUM, float MAXIMUM, bool GANZZAHL, bool DATUM, const QString& TITEL,
                 bool rangeTest = true);
    // What is wrong with a text for a column, if anything; the limits of a
    // value out of range.
    struct Fault {
        enum Kind { None, NotDateOrTime, NotNumber, OutOfRange, NotWhole } kind = None;
        float minimum = 0;
        float maximum = 0;
    };
    Fault fault(const QString& text, float minimum, float maximum, bool whole, bool date, bool rangeTest) const;
    // What PRUEFEN would say about a text ("" when it is accepted).
    QString problem(const QString& text, float minimum, float maximum, bool whole, bool date, bool rangeTest) const;
    // The check of a column for a text pasted or filled into it, its words
    // in the desk's language; the title of a refusal in `title`.
    QString blockProblem(int col, const QString& text, QString* title) const;
    // The editor's check of a text for a column, with its message box.
    bool checkCell(int col, QString text);
    // Shows the refusal of a paste or fill naming the cell; true when the
    // value does not fit the column.
    bool refuseBlock(int32_t row, int col, const QString& value, const QString& nothingDone);

    void openEditor(StepRunner& run, int16_t code);
    bool openTextEditor(StepRunner& run, int16_t code, int32_t row, int col, const QString& cell);
    void openListEditor(StepRunner& run, int16_t code, int32_t row, int col, const QString& cell);
    // The open list of a list cell picks its item from a typed character.
    void pickItem(QChar typed);
    bool pickingItems() const;
    void commit(StepRunner& run);
    // Esc in an open editor: the edit is dropped, the cell keeps the value
    // it had, the grid takes the focus. Without it a refused value could
    // only be left by typing a valid one or by emptying the cell.
    bool cancelEdit();
    void paste(StepRunner& run);
    void fill(StepRunner& run);
    void appendRow(StepRunner& run);
    void copy(StepRunner& run);
    void armFill(StepRunner& run, float X);
    void rowsEdited(int32_t first, int32_t last);

    void TEXT(const QString& TEXT, double X, double Y, int AH, int AV);
    float ZEITDIFFERENZ(const QString& D1, const QString& T1, const QString& D2, const QString& T2) const;

    GridWidget* grid() const;  // throws 91 when no grid is bound
    bool hasGrid() const { return !m_grid.isNull(); }

    QPointer<GridWidget> m_grid;
    QPointer<QLineEdit> m_txt;
    QPointer<QComboBox> m_cbo;
    QPointer<CaptionStrip> m_pic;
    clsFLX* m_coupled = nullptr;
    std::unique_ptr<clsFLX> m_ownCoupled;
    // Objects that repeat their row operations on this one: told when this
    // object goes, so that none of them reaches for it afterwards.
    QList<clsFLX*> m_coupledBy;

    LooseValue m_ELSB, m_ELST1, m_ELST2, m_ELSTTT, m_ELSTYP, m_ELFORMAT, m_ELA, m_ELMIN, m_ELMAX, m_ELSELEK;
    QList<LooseValue> m_ELCBO;
    LooseValue m_ELINDEXMIN, m_ELINDEXMAX;

    // Start values of index levels 1 to 3 and maxima of levels 2 and 3.
    int32_t m_start[3] = {0, 0, 0};
    int32_t m_max2 = 0;
    int32_t m_max3 = 0;
    // Number of the column carrying type 1..6 (index 0..5); -1 when none.
    int m_typeCol[6] = {-1, -1, -1, -1, -1, -1};

    bool m_rowBusy = false;
    bool m_EBOH = false;
    int16_t m_EDET = 0;
    int m_ESNR = 0;
    int32_t m_EZNR = 0;

    QFont m_slots[6];

    // The characters typed into the open list in quick succession, and when
    // the last one came.
    QString m_pickedText;
    QElapsedTimer m_picking;

    std::function<void(int32_t, int32_t)> m_rowsEdited;
    QList<QMetaObject::Connection> m_connections;
    QObject* m_keyFilter = nullptr;
};
