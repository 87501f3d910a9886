#pragma once

#include "Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace supportdepths {
struct Row;
}

class CaptionStrip;
class ComboBoxAdapter;
class GridWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class StepRunner;
class clsDATEN;
class clsFLX;

// The input form: the editor of one data set, a child window of the main
// window. Label and comment above a tab control of ten tabs: general data,
// soil parameters, earth pressure, soil layers, supports, water pressure,
// prescribed displacement, calculation settings, surcharges and the loads at
// the wall ends, with twelve grids over the input tables E3 to E11.
//
// The main window creates the form, runs its load (Form_Load), shows it and
// closes it again; the form never closes itself. "Neu" shows the loaded form
// as it stands; "Öffnen" calls OEFFNEN, the status button "OK" calls OK with
// the data set's ID (the label it looks up is txtKEN's text).
//
// Grids are numbered 0 to 11 (msgFLX(i)); grid 8 and grid 5 are the support
// grids of the given-loads (and given-displacements) and of the
// displacement-dependent method, the pairs 1/2, 3/4, 6/7 and 9/10 the left
// and right sides of earth pressure, soil layers, water pressure and
// surcharges.
class mdiEINGABE : public QWidget {
    Q_OBJECT
public:
    static constexpr int GridCount = 12;
    static constexpr int TabCount = 10;

    explicit mdiEINGABE(QWidget* parent = nullptr);
    // The unload: the grid objects and the gateway objects go.
    ~mdiEINGABE() override;

    // The load: language, the twelve grids with their columns (every grid
    // an empty table), the gateway objects (addressing the data set that is
    // current now), tab 0 normalised and formatted, the import frames of the
    // sibling databases that exist. Run once, before the form is shown. A
    // RuntimeError that escapes it reaches the caller, which reports it.
    void Form_Load();

    // Fills the form from the current data set (the one the gateway objects
    // took at the load; AKTID is not consulted) and locks the method. True
    // only when every table was read: after a failed read or an error box the
    // open ends early (or goes on without a part) and answers false, and the
    // caller closes the form, so that no later save can overwrite the tables
    // that the open did not reach.
    bool OEFFNEN(int32_t AKTID);

    // Saves the form as data set AKTID into E1 to E11. First the edits still
    // open in the grids are committed and every field checked (a refusal
    // shows its message, brings its tab forward, focuses the box or the
    // cell's editor and ends the save), then every tab normalised, then the
    // keys of the grids tested (two rows of one time step in a surcharge
    // grid, or in the loads at the wall ends where their tab is offered, are
    // refused), then the writes in the order E1 .. E11. True when every write
    // went through.
    //
    // OK begins and commits no transaction of its own: its caller holds one
    // on cnnX around the label look-up and this call, commits on true and
    // rolls back on false. A column write that failed to commit rolls that
    // transaction back; OK then answers false.
    bool OK(int32_t AKTID);
    // What OK checks before its writes, alone (open edits committed, fields
    // checked, tabs normalised, grids tested): the status button "OK" runs
    // it before it asks whether an existing data set is to be overwritten,
    // so that a refusal comes before the question and nothing is asked for
    // a save that cannot be made. False after the refusal's message.
    bool checkBeforeSave();

    // ---- the form's own routines (their handlers call them) ---------------
    // Brings tab REITER into a complete state: defaults, time steps and
    // running numbers, the number of time steps, the strip division.
    void REITERAKTUALISIEREN(int16_t REITER);
    // Tabs and controls by method, fixity switch, support count and section
    // option.
    void REITERFORMATIEREN(int16_t REITER);
    // The key preview: KeyCode as the run-time numbers keys (67 C, 81 Q,
    // 83 S, 86 V, 110 the keypad's decimal key), Shift bits 1 Shift, 2 Ctrl,
    // 4 Alt. The decimal key itself is replaced by the event filter.
    void Form_KeyDown(int KeyCode, int Shift);
    // The field check of a text box: title, limits and message in the
    // program's language (no message where the form's SPRACHE is neither 1
    // nor 3). True when accepted; a refused text shows its message.
    bool PRUEFEN(QString& TEXT, float MINIMUM, float MAXIMUM, bool GANZZAHL, bool DATUM, const QString& TITEL);
    // The check of one checked box (txtKEN included); false after its message.
    bool validate(QLineEdit* box);

    // ---- controls ---------------------------------------------------------
    QFrame* fraKEN;
    QLabel* lblKEN;
    QLineEdit* txtKEN;
    QLabel* lblKOM;
    QLineEdit* txtKOM;
    QTabWidget* SSTab;
    std::array<QWidget*, TabCount> fraREITER{};

    // Tab 0: general data.
    std::array<QGroupBox*, 4> fraREITER0{};
    QComboBox* cboBVERF;
    QLineEdit* txtZW;
    QLineEdit* txtE;
    QLineEdit* txtITV;
    QLabel* lblL;
    QLineEdit* txtL;
    QFrame* fraKA;
    QCheckBox* chkKA;
    QLineEdit* txtKA;
    std::array<QRadioButton*, 2> optSTPA{};
    QLineEdit* txtIT;
    std::array<QLabel*, 4> lblDEZMAX{};
    QLineEdit* txtDEZMAX;
    QLineEdit* txtV;
    QLineEdit* txtW;
    QLineEdit* txtWSPL;
    QLineEdit* txtWSPR;
    // Tabs 2 to 5 and 8: the frames of the sides.
    QGroupBox* fraREITER2;
    QGroupBox* fraREITER3;
    std::array<QGroupBox*, 2> fraREITER4{};
    std::array<QGroupBox*, 2> fraREITER5{};
    std::array<QGroupBox*, 2> fraREITER6{};
    QLabel* lblWASSER1;
    QGroupBox* fraPV;
    QGroupBox* fraPVR;
    // Tab 6: prescribed displacement.
    QGroupBox* fraPARALLEL;
    QGroupBox* fraDREH;
    QGroupBox* fraBIEG;
    QLineEdit* txtU;
    QLineEdit* txtZ;
    QLineEdit* txtDEAL;
    QLineEdit* txtPAU;
    // Tab 7: calculation settings.
    QLabel* lblEPS;
    QLineEdit* txtEPS;
    QLineEdit* txtNMAX;

    // The grids with their overlay editors, caption strips and buttons.
    std::array<GridWidget*, GridCount> msgFLX{};
    std::array<QLineEdit*, GridCount> txtFLX{};
    std::array<QComboBox*, GridCount> cboFLX{};
    std::array<CaptionStrip*, GridCount> picFLX{};
    std::array<QPushButton*, GridCount> cmdH{};
    std::array<QPushButton*, GridCount> cmdW{};
    std::array<QPushButton*, GridCount> cmdK{};
    std::array<QPushButton*, GridCount> cmdE{};

    // Import frames of the sibling databases (earth pressure left and right,
    // water pressure left and right).
    QGroupBox* fraLS;
    QGroupBox* fraRS;
    QGroupBox* fraWLS;
    QGroupBox* fraWRS;
    QComboBox* cboKENLS;
    QComboBox* cboKENRS;
    QComboBox* cboKENWLS;
    QComboBox* cboKENWRS;
    QPushButton* cmdLS;
    QPushButton* cmdRS;
    QPushButton* cmdWLS;
    QPushButton* cmdWRS;

    // ---- state --------------------------------------------------------------
    // The grid objects, FLX(i) driving msgFLX(i).
    clsFLX& FLX(int i) const { return *m_FLX.at(i); }
    // The gateway object of input table En (1 to 11).
    clsDATEN& DATENE(int n) const { return *m_DATENE.at(n); }
    bool BONEUDATENSATZ = false;
    bool BOKOLPA = false;
    bool BOMIRELO = false;
    int16_t SPRACHE = 3;

    // The grid a copy or paste button acts on (the buttons on the support and
    // water tabs stand beside another grid than their number says).
    static int copyPasteGrid(int buttonIndex);
    // True while OK or OEFFNEN run: the form takes no input then.
    bool busy() const { return m_busy > 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Holds the form's input off while it lives (OK and OEFFNEN).
    class InputBlock {
    public:
        explicit InputBlock(int& busy) : m_busy(busy) { ++m_busy; }
        ~InputBlock() { --m_busy; }
        InputBlock(const InputBlock&) = delete;
        InputBlock& operator=(const InputBlock&) = delete;

    private:
        int& m_busy;
    };

    // Construction of the controls, tab by tab.
    void buildStrip();
    void buildGeneralTab();
    void buildMethodFrame(QWidget* tab);
    void buildSectionsFrame(QWidget* tab);
    void buildGridTabs();
    void buildDisplacementTab();
    void buildSettingsTab();
    void buildGrid(int i, QWidget* parent, int x, int y, int w, int h, int buttonsX, int buttonsY);
    QGroupBox* buildImportFrame(QWidget* parent, int x, int y, QComboBox*& list, QPushButton*& button);
    void connectHandlers();

    // The load's steps.
    void setEnglishCaptions();
    void defineGrids();
    void defineGrid(int i);
    void openSibling(const QString& name, std::unique_ptr<clsDATEN>& e1, std::unique_ptr<clsDATEN>& a2, bool& present,
                     QComboBox* left, QComboBox* right, QGroupBox* leftFrame, QGroupBox* rightFrame);

    // Handlers.
    void cboBVERF_Click();
    void chkKA_Click();
    void optSTPA_Click();
    void SSTab_Click();
    void cmdH_Click(int i);
    void cmdW_Click(int i);
    void cmdK_Click(int i);
    void cmdE_Click(int i);
    void cmdLS_Click();
    void cmdRS_Click();
    void cmdWLS_Click();
    void cmdWRS_Click();
    void earthImport(int grid, QComboBox* list, bool left);
    void waterImport(int grid, QComboBox* list);
    void focusMoved(QWidget* from, QWidget* to);
    void pressOnTable(QWidget* w);

    // Normalisation helpers.
    int method() const;
    void ZEITSCHRITTNUMMERIEREN(int16_t FLXNR, bool BOLFD);
    void mirrorLayersOfStepZero();
    bool ownGroundOfStepZeroOnTheRight() const;
    int32_t placeMirror(int32_t j);
    void removeRow(int i, int32_t r);
    // RowData of a layer row the engineer typed into: on the left one not
    // taken over by the right side yet, on the right the engineer's own.
    static constexpr int32_t RowTyped = -1;
    void markTyped(int i, int32_t first, int32_t last);

    // The grid whose editors, caption strip or buttons a control is (-1 for
    // any other control), and the tab a grid stands on.
    int gridOf(const QWidget* w) const;
    static int16_t tabOf(int grid);
    // The grid the focus went to is typed into. The engineer going anywhere
    // else leaves the grids typed into before, which are put in order; the
    // program sending the focus to a refused value leaves none.
    void followFocus(QWidget* from, QWidget* to);
    // A grid no longer typed into: where its rows have time steps, its tab
    // is normalised, which puts them in order.
    void releaseRows(int grid);
    // An edit of grid i is open in its text box or its list.
    bool editorOpen(int i) const;
    void normaliseGeneral();
    void normaliseSoils();
    void normaliseEarthPressure();
    void normaliseLayers();
    void normaliseSupports();
    void normaliseWater();
    void normaliseSettings();
    void normaliseSurcharges();
    void normaliseEndLoads();

    // Where the columns of a grid are kept: column c of the grid is column
    // names[c] of table E<table> ("" for a column kept elsewhere), within
    // the key pairs (a name with a value selects and is written, a name
    // alone orders the rows).
    struct GridTable {
        int grid;
        int table;
        QStringList names;
        QString key1 = {};
        Variant value1 = {};
        QString key2 = {};
        Variant value2 = {};
        QString key3 = {};
        Variant value3 = {};
    };
    // The grids of table E<table> (3 to 7, 9, 11) in the order the save
    // writes them. E3 by method (the one chosen, unless one is given): grid
    // 8, or grid 5 in two parts with its support kinds between them.
    QList<GridTable> gridTables(int table) const;
    QList<GridTable> gridTables(int table, int chosen) const;
    // The named columns of one grid into its table (DFTF) or back (DTFF),
    // each transfer run through `step`, which answers false to end the save
    // or the open.
    bool transferColumns(const GridTable& g, bool toTable, const std::function<bool(const std::function<bool()>&)>& step);

    // REITERFORMATIEREN of the general tab for method m.
    void formatGeneralTab(StepRunner& run, int m);

    // Save helpers.
    bool readyToSave();
    bool commitOpenEdits();
    bool checkAllFields();
    bool checkRepeatedSteps();
    bool checkListCells();
    bool checkSupportValues();
    // One row per support and time step, and a support keeps the depth of
    // its first row (SupportDepths.h, the rules the calculation applies
    // too), on the rows of the support grid (supportRows).
    bool checkRepeatedSupports();
    bool checkSupportDepths();
    std::vector<supportdepths::Row> supportRows() const;
    // A refusal of OK on one cell of grid `grid`: its message names the tab,
    // the row and the column; the cell becomes current. Answers false.
    bool refuseCell(int grid, int32_t row, int col, const QString& problem);
    QString cellPlace(int grid, int32_t row, int col) const;
    QString columnName(int grid, int col) const;
    static QString quoted(const QString& name);
    static QString refusalTitle();
    bool saveTables(int32_t AKTID);
    // The tables of the save, each through the save's writes, which end it
    // at the first failure.
    class TableWrites;
    bool saveLabel(TableWrites& w, int32_t AKTID);
    bool saveGeneralData(TableWrites& w, int32_t AKTID);
    bool saveSupports(TableWrites& w, int32_t AKTID, int m);
    bool saveSurcharges(TableWrites& w, int32_t AKTID);
    bool saveWaterLevels(TableWrites& w, int32_t AKTID, int m);
    // Open helpers.
    bool readTables();
    // The tables of the open, each through the open's reads, which end it
    // at the first failure.
    class TableReads;
    bool readGeneralData(TableReads& r, bool& known);
    bool readSupports(TableReads& r, int shown);

    void focusOnItsTab(QWidget* w);
    // The caption of the iteration tolerance in the displacement-dependent
    // method, where it is relative and bounds the change of the earth
    // pressure (in the given-loads method it bounds the wall length, in m).
    static QString relativeToleranceCaption();
    void setBoxEnabled(QLineEdit* box, bool enabled);

    // The checked boxes with their limits (txtKEN first, tested apart).
    struct FieldCheck {
        QLineEdit* box;
        float minimum;
        float maximum;
        bool whole;
        QString title;
    };
    QList<FieldCheck> m_checks;

    std::array<std::unique_ptr<clsFLX>, GridCount> m_FLX;
    std::array<std::unique_ptr<clsDATEN>, 12> m_DATENE;
    std::unique_ptr<clsDATEN> DATENKOLPAE1;
    std::unique_ptr<clsDATEN> DATENKOLPAA2;
    std::unique_ptr<clsDATEN> DATENMIRELOE1;
    std::unique_ptr<clsDATEN> DATENMIRELOA2;
    ComboBoxAdapter* m_cboBVERF = nullptr;

    int m_busy = 0;
    // The grids the engineer is typing into: their rows stay where they are,
    // whatever time steps they get, until the engineer leaves them or the
    // form is saved. Mostly one; a refused value the program shows in
    // another grid adds that one.
    std::bitset<GridCount> m_rowsHeld;
    // Why the focus went where it went last.
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
    // A tab comes to the front to show a refused value.
    bool m_showingRefused = false;
    // The next number that links a left layer of step 0 with its mirror.
    int32_t m_nextLayerLink = 1;
    bool m_checking = false;     // a field check's box or its focus return is running
    bool m_keyReplacing = false; // the decimal key's replacement is being delivered
    // The opened data set's stored method is none of the list's: the list
    // stays open for the engineer's choice, as for a new data set.
    bool m_methodToChoose = false;
};
