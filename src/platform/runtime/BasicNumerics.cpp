/*
 * Computes the shared logarithm and interpolation in double precision and stores each result
 * through calc::sng; a zero divisor shows a box that also counts as a failure.
 */
#include "BasicNumerics.h"

#include "MessageService.h"
#include "ReportedFailures.h"

#include <cmath>

float LOG10(float x)
{
    if (x > 0)
        return calc::sng(std::log(static_cast<double>(x)) / std::log(10.0));
    return 0.0f;
}

float LININT(float X1, float X2, float XI, float Y1, float Y2)
{
    if (X2 != X1) {
        const double x1 = X1, x2 = X2, x = XI, y1 = Y1, y2 = Y2;
        // Example: X1=0, X2=2, XI=1, Y1=10, Y2=20 gives 20 - (10*1)/2 = 15.
        return calc::sng(y2 - calc::div((y2 - y1) * (x2 - x), x2 - x1));
    }
    divisionByZero(QStringLiteral("LININT"));
    return 0.0f;
}

void divisionByZero(const QString& routine)
{
    failures::note();
    msgBox(QStringLiteral("Division durch Null!"), vb::OKOnly, routine);
}
