#pragma once

#include "GridWidget.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"
#include "Variant.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The input form on a working copy, shown and active, with the shell's
// commands recorded. The form is loaded for the data set that is current
// when it is made (none for a new working copy: "Neu").
//
// Input goes in as the user gives it: clicks on tabs, boxes, grid cells and
// buttons, typed characters and keys to whatever has the focus.
class FormTest : public ScriptedTest {
protected:
    TestDatabase db;
    ShellCommandRecorder shell;
    std::unique_ptr<mdiEINGABE> form;

    // The decimal separator of the test's locale.
    void useSeparator(QChar c)
    {
        VbLocale::setDecimalSeparator(c);
        ProgramSettings::current().DEZIMALPUNKT = QString(c);
    }

    void TearDown() override
    {
        form.reset();
        VbLocale::setDecimalSeparator(QLatin1Char('.'));
        ScriptedTest::TearDown();
    }

    // Loads and shows the form ("Neu" and the first half of "Öffnen").
    mdiEINGABE& load(int16_t sprache = 3)
    {
        ProgramSettings::current().SPRACHE = sprache;
        form = std::make_unique<mdiEINGABE>();
        form->Form_Load();
        form->show();
        QApplication::setActiveWindow(form.get());
        (void)QTest::qWaitForWindowActive(form.get());
        return *form;
    }
    // "Öffnen": the form loaded for the current data set and filled from it.
    bool open(int16_t sprache = 3)
    {
        load(sprache);
        return form->OEFFNEN(0);
    }

    // The status button "OK" as the main window runs it: one transaction
    // around the save, committed when the save answers true.
    bool save(int32_t id)
    {
        const ConnectionPtr& cnn = db.connection();
        cnn->begin();
        const bool ok = form->OK(id);
        if (ok)
            cnn->commit();
        else if (cnn->inTransaction())
            cnn->rollback();
        return ok;
    }

    // ---- real input ----------------------------------------------------------
    QWidget* focus() const { return QApplication::focusWidget(); }
    // Each input is followed by the events it posted, as the event loop
    // would run them before the next input.
    static void settle() { QCoreApplication::processEvents(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(focus(), k, m);
        settle();
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(focus(), ch.toLatin1());
    }
    void clickTab(int tab)
    {
        QTabBar* bar = form->SSTab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // Clicks into a box, replaces its text by typing and leaves it with Tab.
    void fill(QLineEdit* box, const QString& text)
    {
        if (box->isHidden() || !box->isVisibleTo(form.get()))
            return;
        click(box);
        box->selectAll();
        key(Qt::Key_Delete);
        type(text);
    }
    void leave() { key(Qt::Key_Tab); }
    // Chooses a method in the list with the keyboard, as a user does.
    void chooseMethod(int method)
    {
        clickTab(0);
        QComboBox* list = form->cboBVERF;
        list->setFocus(Qt::MouseFocusReason);
        while (list->currentIndex() < method)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > method)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // A new data set labelled "A" with the given method.
    void start(int method)
    {
        load();
        fill(form->txtKEN, "A");
        leave();
        chooseMethod(method);
    }

    void clickCell(GridWidget* g, int32_t row, int col)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
        settle();
    }
    // Types rows into grid i from its first editable column on: one cell
    // after the other (an empty text skips a cell), Enter after each value,
    // Right to the next cell. A row the grid does not have yet is opened
    // with Enter on the last cell of the last row. The grid's tab is brought
    // to the front, and an empty table opened with "Zeile einfügen".
    void typeRows(int i, int tab, const QList<QStringList>& rows)
    {
        clickTab(tab);
        GridWidget* g = form->msgFLX[i];
        if (!g->Enabled())
            click(form->cmdH[i]);
        for (int r = 0; r < rows.size(); ++r) {
            const int32_t row = g->FixedRows() + r;
            if (row < g->Rows()) {
                clickCell(g, row, g->FixedCols());
            } else {
                clickCell(g, g->Rows() - 1, g->FixedCols());
                for (int guard = 0; g->Col() < g->Cols() - 1 && guard < 100; ++guard)
                    key(Qt::Key_Right);
                key(Qt::Key_Return);
            }
            const int first = g->FixedCols();
            for (int c = first; c < rows[r].size() + first && c < g->Cols(); ++c) {
                const QString text = rows[r].value(c - first);
                if (!text.isEmpty())
                    typeIntoCell(i, text);
                if (c < g->Cols() - 1)
                    key(Qt::Key_Right);
            }
        }
    }

    // One value typed into one cell of grid i as a user does, row by row
    // and cell by cell: a click on the cell where it stands on the screen,
    // the text, Enter.
    void typeAt(int i, int32_t row, int col, const QString& text)
    {
        GridWidget* g = form->msgFLX[i];
        clickCell(g, row, col);
        typeIntoCell(i, text);
    }
    // Into the current cell of grid i: the first character opens its
    // editor, what is typed then replaces whatever a text box shows, or, in
    // a list, goes on picking the item; Enter.
    void typeIntoCell(int i, const QString& text)
    {
        type(text.left(1));
        if (form->cboFLX[i]->isVisible()) {
            type(text.mid(1));
        } else {
            key(Qt::Key_A, Qt::ControlModifier);
            type(text);
        }
        key(Qt::Key_Return);
    }
    // Grid i opened with `rows` blank rows by "Zeile einfügen".
    void openRows(int i, int rows)
    {
        for (int k = 0; k < rows; ++k)
            click(form->cmdH[i]);
    }

    QStringList column(int i, int col) const
    {
        QStringList out;
        GridWidget* g = form->msgFLX[i];
        for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    // ---- table contents -----------------------------------------------------
    // Every row of a table for a data set as text (Null as "<null>"), in
    // the order of the texts.
    QStringList rowsOf(const QString& table, int32_t id)
    {
        Recordset rs =
            Recordset::open(db.connection(), QStringLiteral("SELECT * FROM [%1] WHERE [ID]=?").arg(table), {Variant(id)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const Variant v = rs.value(c);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
    QStringList dataSet(int32_t id)
    {
        QStringList out;
        for (int n = 1; n <= 11; ++n) {
            const QString t = QStringLiteral("E%1").arg(n);
            for (const QString& row : rowsOf(t, id))
                out << t + QLatin1Char(':') + row;
        }
        return out;
    }
};
