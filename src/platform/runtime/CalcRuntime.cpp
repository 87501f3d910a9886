/*
 * Holds the out-of-line parts of the checked arithmetic: choosing a failed division's error, the
 * power operator's checks and the arrays' subscript error.
 */
#include "CalcRuntime.h"

namespace calc {

RuntimeError divisionError(double numerator, double denominator)
{
    // 0/0 and NaN/0 overflow; only a nonzero number over zero is error 11, and a nonzero divisor
    // whose quotient is infinite overflows.
    if (denominator == 0 && numerator != 0 && !std::isnan(numerator))
        return RuntimeError::divisionByZero();
    return RuntimeError::overflow();
}

double pow(double base, double exponent)
{
    // A case like -8 to the power 1/3 is refused here, because std::pow would give NaN.
    if (base < 0 && exponent != std::floor(exponent))
        throw RuntimeError::invalidCall();
    if (base == 0 && exponent < 0)
        throw RuntimeError::invalidCall();
    return fin(std::pow(base, exponent));
}

void throwSubscript() { throw RuntimeError::subscriptOutOfRange(); }

}  // namespace calc
