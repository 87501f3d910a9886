#pragma once

// Pages made from the page base that stand for the program's pages in the
// shell's tests, loading one another as the real pages do:
//
//   mdiSEITE1 -> mdiSEITE2 -> mdiSEITE3 -> mdiSEITE4 (only for E2.BVERF = 2)
//   mdiESEITE1 on its own
//
// Each has three figure boxes (the second hidden), moves the progress bar as
// its real page does, reads A1.BONEU of the current data set at its load,
// and draws its name and figure number into each box. What happens is
// written to one log: "load mdiSEITE1 BONEU 1", "print mdiSEITE2",
// "cancelled mdiSEITE3".

#include "OpenConnections.h"
#include "OutputPage.h"
#include "PageHost.h"
#include "ProgramSettings.h"
#include "Progress.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "ShellPageHost.h"
#include "Surface.h"

#include <QList>
#include <QSet>
#include <QStringList>

class FakePage : public OutputPage {
public:
    static inline QStringList log;
    // Pages whose load or whose print fails (once each) with error 5.
    static inline QSet<QString> failLoad;
    static inline QSet<QString> failPrint;

    explicit FakePage(const QString& name) : OutputPage(name)
    {
        for (int n = 1; n <= 3; ++n)
            addFigureBox(number(n));
        picBILD(number(2))->hide();
    }

    // Figure numbers: page k has figures k1, k2, k3 (the input page 01..03).
    int number(int i) const { return pageNumber() * 10 + i; }
    int pageNumber() const
    {
        const QString name = objectName();
        return name.startsWith(QStringLiteral("mdiESEITE")) ? 0 : name.right(1).toInt();
    }

    void Form_Load() override
    {
        placeBox(number(1), 15, 30, 120, 80);
        placeBox(number(2), 140, 30, 60, 80);
        placeBox(number(3), 15, 115, 240, 70);
        m_KEN = QStringLiteral("BG-1");
        const Variant boneu = cnnX()->scalar(
            QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=(SELECT min([ID]) FROM [E1] WHERE [AKT]<>0)"));
        log << QStringLiteral("load %1 BONEU %2").arg(objectName()).arg(boneu.isNull() ? -1 : int(boneu.toBool()));
        if (failLoad.remove(objectName()))
            throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        SEITENKOPFFUSS(0);
        for (double value : progressValues()) {
            progress::setValue(value);
            BILD(number(1), 0, 0, 0);
        }
        BILD(number(2), 0, 0, 0);
        BILD(number(3), 0, 0, 0);
        const QString following = next();
        if (!following.isEmpty())
            PageHost::installed()->loadPage(following);
    }

    void BILD(int n, int OBJ, float XDL, float YDO) override
    {
        if (OBJ == 1 && failPrint.remove(objectName()))
            throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        const Target t = figureTarget(n, OBJ, XDL, YDO);
        if (!t.surface)
            return;
        Surface& s = *t.surface;
        s.Box(t.EXDL + 1, t.EYDO + 1, t.EXDL + t.ELX - 1, t.EYDO + t.ELY - 1, 0x0000FF);
        s.setFontSize(14);
        s.setCurrentX(t.EXDL + 5);
        s.setCurrentY(t.EYDO + 5);
        s.Print(QStringLiteral("%1 Bild %2").arg(objectName()).arg(n));
    }
    using OutputPage::BILD;

    bool DRUCKEN(Surface& printer) override
    {
        const bool printed = OutputPage::DRUCKEN(printer);
        log << QStringLiteral("%1 %2").arg(printed ? QStringLiteral("print") : QStringLiteral("cancelled"), objectName());
        return printed;
    }

    QString printTitle() const override
    {
        return pageNumber() == 0 ? QStringLiteral("Drucken von Eingabeseite 1")
                                 : QStringLiteral("Drucken von Seite %1").arg(pageNumber());
    }

protected:
    QList<Figure> printedFigures() const override { return {{number(1)}, {number(2)}, {number(3)}}; }
    void SEITENKOPFFUSS(int OBJ) override { KOPFFUSS(OBJ, std::max(1, pageNumber()), 4); }
    QString nextPage() const override
    {
        const int k = pageNumber();
        return k >= 1 && k <= 3 ? QStringLiteral("mdiSEITE%1").arg(k + 1) : QString();
    }
    QString previousPage() const override
    {
        const int k = pageNumber();
        return k >= 2 ? QStringLiteral("mdiSEITE%1").arg(k - 1) : QString();
    }

private:
    static ConnectionPtr cnnX() { return OpenConnections::current().cnnX; }

    QList<double> progressValues() const
    {
        switch (pageNumber()) {
        case 0: return {5, 33, 66, 95};
        case 1: return {5, 10, 20, 30, 40, 50};
        case 2: return {55, 65};
        case 3: return method() == 2 ? QList<double>{70} : QList<double>{70, 95};
        default: return {75, 80, 83, 85, 90, 95};
        }
    }
    int method() const
    {
        return cnnX()->scalar(QStringLiteral("SELECT [BVERF] FROM [E2] WHERE [ID]=(SELECT min([ID]) FROM [E1] WHERE [AKT]<>0)"))
            .toInt32();
    }
    QString next() const
    {
        switch (pageNumber()) {
        case 1: return QStringLiteral("mdiSEITE2");
        case 2: return QStringLiteral("mdiSEITE3");
        case 3: return method() == 2 ? QStringLiteral("mdiSEITE4") : QString();
        default: return QString();
        }
    }
};

// Registers the fake pages in place of the program's pages.
inline void registerFakePages(ShellPageHost& host)
{
    FakePage::log.clear();
    FakePage::failLoad.clear();
    FakePage::failPrint.clear();
    for (const char* name : {"mdiSEITE1", "mdiSEITE2", "mdiSEITE3", "mdiSEITE4", "mdiESEITE1"})
        host.registerPage(QString::fromLatin1(name), [n = QString::fromLatin1(name)] { return new FakePage(n); });
}
