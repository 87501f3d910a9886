#pragma once

#include "Connection.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CheckBoxAccess;
class ComboBoxAccess;
class GridAccess;
class LabelAccess;
class ListBoxAccess;
class OptionButtonAccess;
class StepRunner;
class TextBoxAccess;

// The gateway to the tables of a data set. One object addresses one table
// (ETABELLE) on one connection, restricted to one data set (ESPID = ESPIDW)
// and, when set, to up to three text keys (ESPK1..3 = ESPK1W..3W). Every
// transfer names a value column SPV and up to four index columns with their
// values; from these the object builds one SELECT, works on its rows and
// closes it again. Nothing is held between calls.
//
// Properties are a getter and a setter of the same name: ETABELLE() reads,
// ETABELLE("E3") writes.
//
// Key pairs: every transfer ends with the optional pairs SPI1/SPI1W ..
// SPI4/SPI4W. A name with a value selects the rows holding that value and is
// written into every row the writers write; a name without a value (an Empty
// Variant, the default) only orders the selection and is not written. Any
// other Variant counts as given, an empty text too (the statement then cannot
// be run and the failure is reported as for a malformed statement). Pairs are
// filled from SPI1 onward in the order of significance of the index columns:
//     DVTS("Z", z, "I1", i, "I0", t)
//
// Results and failures:
//  - Single-value members (DVT*, DTV* without F, DFT*, DTF*) return false
//    after the box "Wert ... kann nicht in die Spalte/aus der Spalte ..."
//    titled "Datenfehler" when the row work fails. A value that cannot be
//    converted to the target (text in a number column read into a number,
//    40000 into a 16-bit target) or that a control refuses is thrown to the
//    caller as RuntimeError; the target is then unchanged. Run such calls
//    inside the caller's StepRunner step.
//  - No row and a Null field read as the target's empty value (0, "", False,
//    date 0, an Empty Variant); list elements keep what they held.
//  - An empty text written is stored as Null.
//  - The writers let pending events run while they write (never user
//    input), as often as events::yieldWhenDue() allows.
//  - Every value in a statement is a bound parameter. DTText()/IndexText()
//    and lastStatement() show a statement with its values written in, for
//    tests and messages only.
class clsDATEN {
public:
    // Takes the main connection cnnX and the ID of the first data set marked
    // current in E1 (0 when none is). Failures show the error box titled
    // "Datenfehler".
    clsDATEN();
    ~clsDATEN();
    clsDATEN(const clsDATEN&) = delete;
    clsDATEN& operator=(const clsDATEN&) = delete;
    // A new object on the given table.
    static std::unique_ptr<clsDATEN> onTable(const QString& table);
    // A new object on the given table of the data set that `opened` took
    // when it was made, on the main connection: the current data set is not
    // looked up again. For a routine that opens several tables at once, so
    // that they address one data set and a lookup that fails is told once,
    // not once per table.
    static std::unique_ptr<clsDATEN> onTable(const QString& table, const clsDATEN& opened);

    // ---- Connection and addressing ------------------------------------
    // True: the presets connection cnnX_V (the main connection in developer
    // mode, where presets live in the working copy); False: cnnX.
    void EBOV(bool presets);
    // Opens PROJEKTSPFAD/PROJEKT/<name>.mdb as the object's own connection,
    // only to be read. BOMDB becomes true only when that file was really
    // opened; a missing or unreadable file leaves the object on its
    // previous connection. The project folder is written by other accounts:
    // a link under the name is followed only where its maker could read
    // the file himself (files::HeldName), else one box names it (German,
    // as every message of the gateway) and the sibling counts as absent;
    // the file is read through the descriptor opened then, whatever the
    // name leads to later.
    void EMDB(bool& BOMDB, const QString& name);
    // The sibling database that another object opened with EMDB, on the same
    // connection: one look at the name, one file for both. BOMDB is false
    // (and this object stays on its connection) when that one opened none.
    void EMDB(bool& BOMDB, const clsDATEN& opened);
    QString EMDB() const;

    QString ETABELLE() const;
    void ETABELLE(const QString& table);
    QString ESPID() const;
    void ESPID(const QString& column);
    int32_t ESPIDW() const;
    void ESPIDW(int32_t id);
    QString ESPK1() const;
    void ESPK1(const QString& column);
    QString ESPK1W() const;
    void ESPK1W(const QString& value);
    QString ESPK2() const;
    void ESPK2(const QString& column);
    QString ESPK2W() const;
    void ESPK2W(const QString& value);
    QString ESPK3() const;
    void ESPK3(const QString& column);
    QString ESPK3W() const;
    void ESPK3W(const QString& value);

    // The connection the object works on now (for the grid transfers and
    // tests).
    ConnectionPtr connection() const { return m_cnn; }

    // ---- Statement builder --------------------------------------------
    // Opens the selection: value column SPV first, then ESPID, the named
    // index columns and the text keys; ordered by the named index columns.
    // Failures are thrown (RuntimeError). The caller owns the record set.
    Recordset DT(const QString& SPV, const QString& SPI1 = {}, const Variant& SPI1W = {},
                 const QString& SPI2 = {}, const Variant& SPI2W = {}, const QString& SPI3 = {},
                 const Variant& SPI3W = {}, const QString& SPI4 = {}, const Variant& SPI4W = {});
    // The statement DT runs, with the values written in:
    //   SELECT [Z],[ID],[I0],[I1] FROM [E3] WHERE [ID] = 7 AND [I0]=0 ORDER BY [I0],[I1]
    QString DTText(const QString& SPV, const QString& SPI1 = {}, const Variant& SPI1W = {},
                   const QString& SPI2 = {}, const Variant& SPI2W = {}, const QString& SPI3 = {},
                   const Variant& SPI3W = {}, const QString& SPI4 = {}, const Variant& SPI4W = {}) const;
    // The statement of the index statistics, with the values written in:
    //   SELECT [I1] FROM E3 WHERE [I0]=2 AND [ID] = 7 ORDER BY [I1]
    QString IndexText(const QString& SPI1 = {}, const Variant& SPI1W = {}, const QString& SPI2 = {},
                      const Variant& SPI2W = {}, const QString& SPI3 = {}, const Variant& SPI3W = {},
                      const QString& SPI4 = {}) const;
    // The last statement this object ran, with its values written in.
    QString lastStatement() const;

// The trailing key pairs of the transfer members.
#define CLSDATEN_KEYS \
    const QString& SPI1 = {}, const Variant& SPI1W = {}, const QString& SPI2 = {}, \
    const Variant& SPI2W = {}, const QString& SPI3 = {}, const Variant& SPI3W = {}, \
    const QString& SPI4 = {}, const Variant& SPI4W = {}
// The same with SPI4 as a name only (it orders and selects nothing).
#define CLSDATEN_KEYS_ORDER4 \
    const QString& SPI1 = {}, const Variant& SPI1W = {}, const QString& SPI2 = {}, \
    const Variant& SPI2W = {}, const QString& SPI3 = {}, const Variant& SPI3W = {}, \
    const QString& SPI4 = {}

    // ---- Control transfers: control to table ----------------------------
    bool DFTC(const QString& SPV, const CheckBoxAccess& chkX, CLSDATEN_KEYS);   // Value 0/1/2
    bool DFTCC(const QString& SPV, const CheckBoxAccess& chkX, CLSDATEN_KEYS);  // Caption
    bool DFTCV(const QString& SPV, const CheckBoxAccess& chkX, CLSDATEN_KEYS);  // as DFTC
    bool DFTI(const QString& SPV, const ListBoxAccess& lstX, CLSDATEN_KEYS);    // List(ListIndex)
    bool DFTIL(const QString& SPV, const ListBoxAccess& lstX, CLSDATEN_KEYS);   // ListIndex
    bool DFTIS(const QString& SPV, const ListBoxAccess& lstX, CLSDATEN_KEYS);   // as DFTI
    bool DFTL(const QString& SPV, const LabelAccess& lblX, CLSDATEN_KEYS);      // Caption
    bool DFTLC(const QString& SPV, const LabelAccess& lblX, CLSDATEN_KEYS);     // as DFTL
    bool DFTLI(const QString& SPV, const LabelAccess& lblX, CLSDATEN_KEYS);     // Index
    bool DFTM(const QString& SPV, const ComboBoxAccess& cboX, CLSDATEN_KEYS);   // Text
    bool DFTML(const QString& SPV, const ComboBoxAccess& cboX, CLSDATEN_KEYS);  // ListIndex
    bool DFTMS(const QString& SPV, const ComboBoxAccess& cboX, CLSDATEN_KEYS);  // List(ListIndex), nothing when -1
    bool DFTMT(const QString& SPV, const ComboBoxAccess& cboX, CLSDATEN_KEYS);  // as DFTM
    bool DFTO(const QString& SPV, const OptionButtonAccess& optX, CLSDATEN_KEYS);   // Value
    bool DFTOC(const QString& SPV, const OptionButtonAccess& optX, CLSDATEN_KEYS);  // Caption
    bool DFTOV(const QString& SPV, const OptionButtonAccess& optX, CLSDATEN_KEYS);  // as DFTO
    bool DFTT(const QString& SPV, const TextBoxAccess& txtX, CLSDATEN_KEYS);   // Text
    bool DFTTT(const QString& SPV, const TextBoxAccess& txtX, CLSDATEN_KEYS);  // as DFTT

    // ---- Grid column transfers (src/data/clsDATEN_grid.cpp) -------------
    // The writers answer false after Cancel in their box and also after OK
    // there: the failing cell was left out, so the column is not the grid's.
    bool DFTF(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1 = {},
              const Variant& SPI1W = {}, const QString& SPI2 = {}, const Variant& SPI2W = {},
              const QString& SPI3 = {}, const Variant& SPI3W = {}, const QString& SPI4 = {});
    bool DFTFM(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1 = {},
               const Variant& SPI1W = {}, const QString& SPI2 = {}, const Variant& SPI2W = {},
               const QString& SPI3 = {}, const QString& SPI4 = {});
    bool DTFF(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1 = {},
              const Variant& SPI1W = {}, const QString& SPI2 = {}, const Variant& SPI2W = {},
              const QString& SPI3 = {}, const Variant& SPI3W = {}, const QString& SPI4 = {},
              int16_t ZNR = 0);
    bool DTFFM(const QString& SPV, GridAccess& msgFLX, const QString& SPNR, const QString& SPI1 = {},
               const Variant& SPI1W = {}, const QString& SPI2 = {}, const Variant& SPI2W = {},
               const QString& SPI3 = {}, const Variant& SPI3W = {}, const QString& SPI4 = {});

    // ---- Control transfers: table to control ----------------------------
    bool DTFC(const QString& SPV, CheckBoxAccess& chkX, CLSDATEN_KEYS);   // Value := CInt
    bool DTFCC(const QString& SPV, CheckBoxAccess& chkX, CLSDATEN_KEYS);  // Caption := text
    bool DTFCV(const QString& SPV, CheckBoxAccess& chkX, CLSDATEN_KEYS);  // as DTFC
    bool DTFI(const QString& SPV, ListBoxAccess& lstX, CLSDATEN_KEYS);    // AddItem text
    bool DTFIL(const QString& SPV, ListBoxAccess& lstX, CLSDATEN_KEYS);   // ListIndex := CInt, when the list has entries
    bool DTFIS(const QString& SPV, ListBoxAccess& lstX, CLSDATEN_KEYS);   // as DTFI
    bool DTFL(const QString& SPV, LabelAccess& lblX, CLSDATEN_KEYS);      // Caption := text
    bool DTFLC(const QString& SPV, LabelAccess& lblX, CLSDATEN_KEYS);     // as DTFL
    bool DTFM(const QString& SPV, ComboBoxAccess& cboX, CLSDATEN_KEYS);   // Text := text
    bool DTFML(const QString& SPV, ComboBoxAccess& cboX, CLSDATEN_KEYS);  // as DTFIL
    // Appends every non-Null value of all selected rows (the list is not cleared).
    bool DTFMM(const QString& SPV, ComboBoxAccess& cboX, CLSDATEN_KEYS_ORDER4);
    bool DTFMS(const QString& SPV, ComboBoxAccess& cboX, CLSDATEN_KEYS);  // AddItem text
    // Style 2: selects the first entry equal to the value (none: unchanged);
    // other styles: Text := text.
    bool DTFMT(const QString& SPV, ComboBoxAccess& cboX, CLSDATEN_KEYS);
    bool DTFO(const QString& SPV, OptionButtonAccess& optX, CLSDATEN_KEYS);   // Value := CBool
    bool DTFOC(const QString& SPV, OptionButtonAccess& optX, CLSDATEN_KEYS);  // Caption := text
    bool DTFOV(const QString& SPV, OptionButtonAccess& optX, CLSDATEN_KEYS);  // as DTFO
    bool DTFT(const QString& SPV, TextBoxAccess& txtX, CLSDATEN_KEYS);   // Text := text
    bool DTFTT(const QString& SPV, TextBoxAccess& txtX, CLSDATEN_KEYS);  // as DTFT

    // ---- Variable transfers: variable to table --------------------------
    // Dates are OLE date numbers (days since 1899-12-30), as the store keeps them.
    bool DVTA(const QString& SPV, double DTM, CLSDATEN_KEYS);
    bool DVTB(const QString& SPV, bool BO, CLSDATEN_KEYS);
    bool DVTT(const QString& SPV, const QString& TXT, CLSDATEN_KEYS);
    bool DVTTF(const QString& SPV, const QStringList& TXT, CLSDATEN_KEYS);
    bool DVTI(const QString& SPV, int16_t I, CLSDATEN_KEYS);
    bool DVTIF(const QString& SPV, const QList<int16_t>& ZAHLEN, CLSDATEN_KEYS);
    bool DVTL(const QString& SPV, int32_t L, CLSDATEN_KEYS);
    bool DVTS(const QString& SPV, float ZAHL, CLSDATEN_KEYS);
    bool DVTSF(const QString& SPV, const QList<float>& ZAHLEN, CLSDATEN_KEYS);
    bool DVTD(const QString& SPV, double ZAHL, CLSDATEN_KEYS);
    bool DVTV(const QString& SPV, const Variant& WERT, CLSDATEN_KEYS);

    // ---- Row transfers: several columns of one row ------------------------
    // WERTE[i] goes into column SPV[i] of the row with the given keys, all
    // in one statement, by the rule of the single-value writers: the first
    // selected row in key order takes the values and every further selected
    // row is deleted; with none selected one row is added holding the data
    // set, the given keys, the text keys with values and the values. Values
    // are converted and Null-ed as by DVTV (an empty text is Null). A value
    // that its column cannot take, or a column that the table lacks, shows
    // "Wert ... kann nicht in die Spalte ..." for that value and column,
    // returns false and leaves the row as it was; a statement that fails
    // names the first value. Yields when due. No columns: nothing is
    // written.
    bool DVTZ(const QStringList& SPV, const QList<Variant>& WERTE, CLSDATEN_KEYS);
    // The same for a row that is known not to exist yet (a calculation's
    // rows after it deleted the data set's earlier results): added without
    // a look-up.
    bool DVTZN(const QStringList& SPV, const QList<Variant>& WERTE, CLSDATEN_KEYS);
    // The same for a row that is known to be the only one with its keys, if
    // it exists (a calculation's row that it added itself after deleting the
    // data set's earlier results, and now completes): the row with the keys
    // takes the values, without the search for the first of several and the
    // deletion of the others; with none it is added.
    bool DVTZW(const QStringList& SPV, const QList<Variant>& WERTE, CLSDATEN_KEYS);

    // ---- Variable transfers: table to variable --------------------------
    // List readers (…F) fill the caller's list in place and keep its size:
    // element i from row i of the selection, Null rows leave their element.
    bool DTVA(const QString& SPV, double& DATUM, CLSDATEN_KEYS);
    bool DTVB(const QString& SPV, bool& BO, CLSDATEN_KEYS);
    bool DTVBF(const QString& SPV, QList<bool>& BO, CLSDATEN_KEYS);
    bool DTVT(const QString& SPV, QString& TXT, CLSDATEN_KEYS);
    bool DTVTF(const QString& SPV, QStringList& ZAHLEN, CLSDATEN_KEYS);
    bool DTVI(const QString& SPV, int16_t& I, CLSDATEN_KEYS);
    bool DTVIF(const QString& SPV, QList<int16_t>& ZAHLEN, CLSDATEN_KEYS);
    bool DTVL(const QString& SPV, int32_t& L, CLSDATEN_KEYS);
    bool DTVS(const QString& SPV, float& ZAHL, CLSDATEN_KEYS);
    bool DTVSF(const QString& SPV, QList<float>& ZAHLEN, CLSDATEN_KEYS);
    bool DTVD(const QString& SPV, double& ZAHL, CLSDATEN_KEYS);
    bool DTVV(const QString& SPV, Variant& WERT, CLSDATEN_KEYS);
    bool DTVVF(const QString& SPV, QList<Variant>& ZAHLEN, CLSDATEN_KEYS);
    // X becomes the non-Null values of all selected rows; with no rows X is
    // left as it was. Failures: false, no box.
    bool DTVCOL(const QString& SPV, QList<Variant>& X, CLSDATEN_KEYS);

    // ---- Index statistics, data-set lists, deletion ---------------------
    // Smallest value, largest value and row count of the deepest named index
    // column, within the values of the names above it. The selection is read
    // ordered, first and last row (not MIN/MAX): a Null at an end is a
    // failure of Index and INDEXL (box "Index" / "Datenfehler"), INDEXV
    // hands it on as Null. No rows: 0, 0, 0.
    void Index(int16_t& MINI, int16_t& MAXI, int16_t& AN, CLSDATEN_KEYS_ORDER4);
    void INDEXL(int32_t& MINI, int32_t& MAXI, int32_t& AN, CLSDATEN_KEYS_ORDER4);
    void INDEXV(Variant& MINI, Variant& MAXI, int16_t& AN, CLSDATEN_KEYS_ORDER4);
    // IDs and labels of the data sets in E1 of the object's connection,
    // ordered by label (element i of both lists is the same data set); with
    // AKT only those marked current. No rows: the list is left as it was.
    // Failures are thrown.
    void LID(QList<int32_t>& ID, bool AKT = false);
    void LKEN(QStringList& KEN, bool AKT = false);
    // Deletes every selected row; with no pairs every row of the data set.
    // The rows go in parts, with pending events let run between them.
    bool LOESCHEN(CLSDATEN_KEYS);

#undef CLSDATEN_KEYS
#undef CLSDATEN_KEYS_ORDER4

private:
    // Helpers shared by the members, also by the grid transfers that live in
    // clsDATEN_grid.cpp.

    // The key pairs of one call, as the members pass them on.
    struct Keys {
        QString name[4];
        Variant value[4];
        // A pair selects and is written only with a name and a value.
        bool given(int n) const { return !name[n].isEmpty() && !value[n].isEmpty(); }
    };
    static Keys keys(const QString& SPI1 = {}, const Variant& SPI1W = {}, const QString& SPI2 = {},
                     const Variant& SPI2W = {}, const QString& SPI3 = {}, const Variant& SPI3W = {},
                     const QString& SPI4 = {}, const Variant& SPI4W = {});

    // One statement: SQL with ? for every value, and the values.
    struct Statement {
        QString sql;
        QList<Variant> params;
        QList<bool> quoted;  // text keys, shown between single quotes
        QString shown() const;
    };
    Statement selection(const QString& SPV, const Keys& keys) const;
    // The text of a selection depends only on the names involved and on
    // which key pairs carry a value; the calculation asks for the same few
    // shapes for every value it writes, so each text is built once.
    struct SelectionShape {
        QString table, SPV, ESPID;
        QString name[4];
        QString ESPK[3];
        unsigned given = 0;  // bit n: pair n selects
        bool operator==(const SelectionShape& o) const;
    };
    friend size_t qHash(const SelectionShape& shape, size_t seed);
    struct SelectionText {
        QString sql;
        QList<bool> quoted;
    };
    static SelectionText selectionText(const SelectionShape& shape);
    // The shape of the selection of a transfer on this object.
    SelectionShape selectionShape(const QString& SPV, const Keys& keys) const;
    // The WHERE clause (the quoted flags of its values in binding order) and
    // the ORDER BY of a selection.
    struct SelectionClauses {
        QString where, order;
        QList<bool> quoted;
    };
    static SelectionClauses selectionClauses(const SelectionShape& shape);
    Statement statistics(const Keys& keys) const;
    // Opens a statement on the object's connection (remembered for
    // lastStatement()).
    Recordset run(const Statement& statement) const;
    // Runs a statement that changes rows the same way; the changed rows.
    int change(const Statement& statement) const;
    // What both do first: remembers the statement and refuses one that has
    // no connection or a condition without a value.
    void check(const Statement& statement) const;
    // Rows deleted by one statement of LOESCHEN.
    static constexpr int DeletionPartRows = 2000;
    // DT with the pairs already packed.
    Recordset open(const QString& SPV, const Keys& keys) const;

    // The row work of every single-value transfer and the list writers:
    // false when it failed, with the run-time error it met (if it was one)
    // in `failure`.
    bool SCHREIBEN(const QString& SPV, const QList<Variant>& values, const Keys& keys,
                   std::optional<RuntimeError>& failure);
    bool LESEN(const QString& SPV, QList<Variant>& values, const Keys& keys, std::optional<RuntimeError>& failure);

    // One value with the "Wert ..." box on failure.
    bool writeOne(const QString& SPV, const Variant& value, const Keys& keys);
    bool readOne(const QString& SPV, Variant& value, const Keys& keys);
    bool writeList(const QString& SPV, const QList<Variant>& values, const Keys& keys);
    template <class T, class Convert>
    bool readList(const QString& SPV, QList<T>& list, const Keys& keys, Convert convert);
    template <class T, class Convert>
    void statisticsInto(T& MINI, T& MAXI, const Keys& keys, const QString& title, Convert convert,
                        const std::function<void(int)>& setCount);

    // Row transfers: the statements of one shape of row (table, value
    // columns, key names, which keys carry a value, text keys), built once.
    struct RowShape {
        SelectionShape selection;  // without a value column; its given keys are written
        QStringList columns;
        unsigned textKeysWritten = 0;  // bit n: ESPK n has a value
        bool operator==(const RowShape& o) const;
    };
    friend size_t qHash(const RowShape& shape, size_t seed);
    struct RowStatements;
    // The statements of a row of SPV with these keys on this object; given
    // and textKeysWritten as in RowShape.
    const RowStatements& rowStatements(const QStringList& SPV, const Keys& keys, unsigned given,
                                       unsigned textKeysWritten);
    std::shared_ptr<RowStatements> rowStatements(const RowShape& shape);
    // What a row writer knows of the row with its keys.
    enum class RowIs { Unknown, New, Single };
    bool writeRow(const QStringList& SPV, const QList<Variant>& values, const Keys& keys, RowIs row);
    // Its two halves: the values converted to their columns' types, and the
    // statements run.
    void convertRowValues(const RowStatements& st, const QStringList& SPV, const QList<Variant>& values,
                          const Keys& k, unsigned given, unsigned textKeysWritten, int& named);
    void executeRowWrite(const RowStatements& st, const Keys& k, unsigned given, RowIs row);
    // The steps of a grid column's write (DFTF): one cell into its row, and
    // the deletion of the selected rows beyond the grid's; false when the
    // engineer left the transfer.
    bool writeGridCell(StepRunner& run, Recordset& rs, const QString& SPV, const QString& cell, bool first,
                       const Keys& k);
    static bool deleteRowsBeyond(StepRunner& run, Recordset& rs);

    // An object on the main connection that has not looked up the current
    // data set (onTable with an object opened before).
    struct WithoutLookup {};
    explicit clsDATEN(WithoutLookup);

    ConnectionPtr m_cnn;
    QString m_EMDB;
    // m_cnn is a sibling database that EMDB opened.
    bool m_siblingOpened = false;
    QString m_ESPID = QStringLiteral("ID");
    int32_t m_ESPIDW = 0;
    QString m_ESPK1, m_ESPK1W, m_ESPK2, m_ESPK2W, m_ESPK3, m_ESPK3W;
    QString m_ETABELLE = QStringLiteral("E1");
    mutable Statement m_last;
    mutable QHash<SelectionShape, SelectionText> m_selections;
    // Row statements by shape, for the connection they were built on.
    QHash<RowShape, std::shared_ptr<RowStatements>> m_rowStatements;
    QList<std::shared_ptr<RowStatements>> m_recentRowStatements;  // the last used first
    std::weak_ptr<Connection> m_rowStatementsOf;
    // The values of the statements of a row write, kept for the next row.
    QList<Variant> m_rowValues[2];
};
