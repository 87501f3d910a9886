#include "frmAUSWAHL.h"

#include "Recordset.h"
#include "StepRunner.h"
#include "Units.h"
#include "WaitPointer.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

namespace {

// The list of labels holds one selection, which the user moves but never
// empties: a click on the blank part below the labels, or Ctrl with a click
// or the space bar on the selected label, leaves it where it is. Qt's list
// would drop it, and OK would then make no data set current, silently,
// where the user meant to confirm the one shown selected. Nothing is
// selected only where no listed data set was current when the list was
// filled.
class OneSelectionList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
        if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect)
            || command.testFlag(QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

}  // namespace

frmAUSWAHL::frmAUSWAHL(QString& tag, int16_t sprache, const ConnectionPtr& cnnX, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_tag(tag), m_sprache(sprache), m_cnnX(cnnX), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmAUSWAHL"));
    setWindowTitle(QStringLiteral("Auswahl"));
    setFixedSize(units::px(2565), units::px(4560));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    setFont(font);
    lstKEN = new OneSelectionList(this);
    lstKEN->setObjectName(QStringLiteral("lstKEN"));
    lstKEN->setGeometry(units::px(240), units::px(330), units::px(2070), units::px(2865));
    lstKEN->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(units::px(570), units::px(3390), units::px(1440), units::px(400));
    cmdOK->setDefault(true);
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdABBRECHEN->setObjectName(QStringLiteral("cmdABBRECHEN"));
    cmdABBRECHEN->setGeometry(units::px(570), units::px(3870), units::px(1440), units::px(400));
    connect(lstKEN, &QListWidget::itemClicked, this, [this] { lstKEN_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { cmdABBRECHEN_Click(); });
    load();
}

void frmAUSWAHL::load()
{
    m_loading = true;
    const bool english = m_sprache == 1;
    if (m_tag == QLatin1String("O"))
        setWindowTitle(english ? QStringLiteral("File/Open") : QStringLiteral("Datei/Öffnen"));
    else if (m_tag == QLatin1String("A"))
        setWindowTitle(english ? QStringLiteral("File/Select") : QStringLiteral("Datei/Auswahl"));
    else if (m_tag == QLatin1String("L"))
        setWindowTitle(english ? QStringLiteral("File/Delete") : QStringLiteral("Datei/Löschen"));
    if (english)
        cmdABBRECHEN->setText(QStringLiteral("Cancel"));
    StepRunner run = StepRunner::shell(windowTitle());
    auto leave = [&] { m_loading = false; };
    const WaitPointer wait;
    Recordset rs;
    if (!run.step([&] { rs = Recordset::open(m_cnnX, QStringLiteral("SELECT * FROM [E1] WHERE ID>0 ORDER BY [KEN]")); }))
        return leave();
    if (!run.step([&] {
            for (; !rs.eof(); rs.moveNext()) {
                lstKEN->addItem(rs.value(QStringLiteral("KEN")).displayText());
                m_ids.append(rs.value(QStringLiteral("ID")).toInt32());
                const Variant kom = rs.value(QStringLiteral("KOM"));
                m_comments.append(kom.isNull() ? QString() : kom.displayText());
                // One selection: of several current rows the last in label
                // order stays selected.
                if (rs.value(QStringLiteral("AKT")).toBool())
                    lstKEN->setCurrentRow(lstKEN->count() - 1);
            }
            rs.close();
        }))
        return leave();
    run.step([&] {
        // A fifth of the main window's width from its left, a third of the
        // room below it from its top.
        if (m_main) {
            const QRect inner = m_main->geometry();
            move(inner.left() + inner.width() / 5, inner.top() + (inner.height() - height()) / 3);
        }
    });
    leave();
}

void frmAUSWAHL::lstKEN_Click()
{
    if (m_loading)
        return;
    StepRunner run = StepRunner::shell(windowTitle());
    run.step([&] { lstKEN->setToolTip(m_comments.value(lstKEN->currentRow())); });
}

void frmAUSWAHL::cmdOK_Click()
{
    StepRunner run = StepRunner::shell(windowTitle());
    const WaitPointer wait;
    // Every listed row: current exactly when its entry is selected.
    if (!run.step([&] {
            m_cnnX->begin();
            try {
                for (int i = 0; i < m_ids.size(); ++i) {
                    const bool selected = lstKEN->item(i)->isSelected();
                    m_cnnX->execute(QStringLiteral("UPDATE [E1] SET [AKT]=? WHERE [ID]=?"),
                                    {Variant(selected), Variant(m_ids[i])});
                }
                m_cnnX->commit();
            } catch (...) {
                m_cnnX->rollback();
                throw;
            }
        }))
        return;
    m_tag = QStringLiteral("OK");
    accept();
}

void frmAUSWAHL::cmdABBRECHEN_Click()
{
    m_tag = QStringLiteral("Abbrechen");
    QDialog::reject();
}

// Esc is the cancel button.
void frmAUSWAHL::reject()
{
    cmdABBRECHEN_Click();
}

// The close box answers nothing: the tag keeps the mode letter.
void frmAUSWAHL::closeEvent(QCloseEvent* event)
{
    event->accept();
    done(QDialog::Rejected);
}
