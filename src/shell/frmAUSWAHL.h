#pragma once

#include "Connection.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class QListWidget;
class QPushButton;

// The data-set picker: lists the project's data sets (E1 rows with an ID
// above 0) by label, preselects the current one, and on OK makes the
// selected data set the only current one among those listed. The user
// moves the selection but cannot empty it: none is selected only where no
// listed data set was current. The caller's
// tag (the main window's Tag) carries the mode in ("O" open, "A" select, "L"
// delete: the caption) and the answer out ("OK" or "Abbrechen"; the close
// box leaves the mode letter).
//
// Every list entry keeps its row's ID, and OK writes AKT by ID, so a row
// with an empty label or a sort order of the database that differs from the
// list's cannot shift the choice to another row.
class frmAUSWAHL : public QDialog {
    Q_OBJECT
public:
    // Fills itself from cnnX (the dialog's load). `mainWindow` places it.
    frmAUSWAHL(QString& tag, int16_t sprache, const ConnectionPtr& cnnX, QWidget* mainWindow);

    QListWidget* lstKEN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

    // The ID of list entry i.
    int32_t entryId(int i) const { return m_ids.value(i); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void lstKEN_Click();
    void cmdOK_Click();
    void cmdABBRECHEN_Click();

    QString& m_tag;
    int16_t m_sprache;
    ConnectionPtr m_cnnX;
    QWidget* m_main;
    QList<int32_t> m_ids;
    QStringList m_comments;
    bool m_loading = false;
};
