#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class Surface;

// One printed page as one print job, the way every page prints itself: the
// steps draw the page on the printer; a failure shows the page's print box
// ("VB-Fehler: " + number + line break + description, OK and Cancel, titled
// for instance "Drucken von Seite 1"). OK goes on with the next step; Cancel
// discards the job, so that no half page comes out of the printer. Returns
// true when the job was ended and printed.
bool printPage(Surface& printer, const QString& title, std::initializer_list<std::function<void()>> steps);
// The same with a list of steps made at run time (a page's figures by method).
bool printPage(Surface& printer, const QString& title, const QList<std::function<void()>>& steps);
