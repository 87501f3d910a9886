/*
 * Implements the axis-minimum dialog. Each figure function returns the Configuration of one
 * diagram. The constructor lays out the controls from that Configuration and then runs Form_Load,
 * which fills the list, reads the stored minimum from G0 and selects the matching entry.
 * cmdOK_Click writes the chosen range, sets A1.BOA4 to 1, redraws the figure on the opening page
 * and accepts the dialog.
 */
#include "frmKONTEXTACHSE.h"

#include "ComboBoxAdapter.h"
#include "OutputPage.h"
#include "PageHost.h"
#include "StepRunner.h"
#include "clsDATEN.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmKONTEXTACHSE::Configuration frmKONTEXTACHSE::figure14()
{
    return {QStringLiteral("Kontextmenü Querkraftverlauf"), 14, xmin::standard(), 1005, xmin::Match::ByText, 0.07};
}

frmKONTEXTACHSE::Configuration frmKONTEXTACHSE::figure15()
{
    return {QStringLiteral("Kontextmenü Momentenverlauf"), 15, xmin::standard(), 1005, xmin::Match::ByText, 0.37};
}

frmKONTEXTACHSE::Configuration frmKONTEXTACHSE::figure16()
{
    // Figure 16 differs from the others: it uses the wide list, a wider box of 1665 twips, and
    // finds the stored minimum by value, not by text.
    return {QStringLiteral("Kontextmenü Verschiebungsverlauf"), 16, xmin::wide(), 1665, xmin::Match::ByValue, 0.66};
}

frmKONTEXTACHSE::Configuration frmKONTEXTACHSE::figure23()
{
    return {QStringLiteral("Kontextmenü Bettungskräfte, Auflagerkräfte und Lasten"), 23, xmin::standard(), 1005,
            xmin::Match::ByText, 0.07};
}

frmKONTEXTACHSE::frmKONTEXTACHSE(const Configuration& configuration, OutputPage* page, QWidget* owner)
    : DiagramDialog(owner, configuration.leftFactor, 0.30, 3690, 2430), m_config(configuration), m_page(page)
{
    // The object name follows the figure; for example, figure 15 gives "frmKONTEXT15".
    setObjectName(QStringLiteral("frmKONTEXT%1").arg(m_config.figure));
    setWindowTitle(m_config.caption);

    fraREITER = new QGroupBox(this);
    fraREITER->setFont(arial(9.75, true));
    fraREITER->setGeometry(twips(0, 0, 3645, 1845));
    lblXACHSE = new QLabel(QStringLiteral("x-Achse"), fraREITER);
    lblXACHSE->setFont(arial(9, true));
    lblXACHSE->setGeometry(twips(480, 420, 795, 225));
    lblXMIN = new QLabel(QStringLiteral("Xmin"), fraREITER);
    lblXMIN->setFont(arial(9));
    lblXMIN->setAlignment(Qt::AlignCenter);
    lblXMIN->adjustSize();
    lblXMIN->move(px(1230), px(780));
    cboXMIN = new QComboBox(fraREITER);
    cboXMIN->setFont(arial(9));
    cboXMIN->setGeometry(twips(1755, 705, m_config.listWidthTwips, 345));
    m_cboXMIN = std::make_unique<ComboBoxAdapter>(cboXMIN);
    lblSY = symmetricNote(fraREITER, 1230, 1260);
    addButtons(0, 1890);

    // This call comes last because the loading steps fill and select through m_cboXMIN, which must
    // exist by then.
    Form_Load();
}

frmKONTEXTACHSE::~frmKONTEXTACHSE() = default;

void frmKONTEXTACHSE::showFor(const Configuration& configuration, OutputPage* page)
{
    PageHost* host = PageHost::installed();
    // The dialog lives on the stack for the length of exec(); with no installed host it has no
    // owner.
    frmKONTEXTACHSE dialog(configuration, page, host ? host->dialogOwner() : nullptr);
    dialog.exec();
}

void frmKONTEXTACHSE::Form_Load()
{
    StepRunner run(m_config.caption);
    run.steps({
        [&] {
            for (const QString& entry : m_config.entries)
                m_cboXMIN->AddItem(entry);
        },
        [&] {
            // A local data object is enough here, since the load only reads m_XMIN from the
            // figure's view row.
            clsDATEN g0;
            g0.ETABELLE(QStringLiteral("G0"));
            g0.DTVS(QStringLiteral("XMIN"), m_XMIN, QStringLiteral("IDOBJEKT"), Variant(m_config.figure));
        },
        [&] { XMINWAEHLEN(); },
    });
}

void frmKONTEXTACHSE::XMINWAEHLEN()
{
    // If no entry matches the stored minimum, entryFor gives a negative index and the list's
    // selection is left as it is.
    const int i = xmin::entryFor(m_config.entries, m_XMIN, m_config.match);
    if (i >= 0)
        m_cboXMIN->setListIndex(i);
}

void frmKONTEXTACHSE::cmdOK_Click()
{
    StepRunner run(m_config.caption);
    clsDATEN g0, a1;
    run.steps({
        [&] {
            g0.ETABELLE(QStringLiteral("G0"));
            a1.ETABELLE(QStringLiteral("A1"));
        },
        [&] { storeSymmetricRange(g0, m_config.figure, *m_cboXMIN); },
        [&] { a1.DVTI(QStringLiteral("BOA4"), 1); },
        [&] {
            // m_page is a QPointer, so a page closed while the dialog was open is skipped instead
            // of redrawn.
            if (m_page)
                m_page->BILD(m_config.figure);
        },
    });
    accept();
}
