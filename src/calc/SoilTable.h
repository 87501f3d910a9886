#pragma once

#include "CalcRuntime.h"

#include <cstdint>

class clsDATEN;

// The soil parameters of table E5 by soil number (BNR 0 .. max): unit
// weights above and below water, cohesion, friction angle, the earth-pressure
// coefficients of both limits, and the exponents and limit-displacement
// factors of the mobilisation law.
struct SoilTable {
    calc::Array1<float> GAO, GAU, C, PH, KAGA, KAV, KAC, KPGA, KPV, KPC, BA, CA, BP, CP, USAF, USPF;

    // Sizes every list to 0 .. maxi and reads each soil's row through the
    // gateway on E5 (a missing soil number reads as zeros).
    void read(clsDATEN& E5, int16_t maxi);
};
