// Given displacements (E2.BVERF = 1): the wall is moved by a prescribed
// field (a parallel shift, a rotation about a point, a parabolic deflection),
// applied in IZ equal time steps. Per step and node the earth pressure that
// the movement mobilises on each side, and per section the moment that the
// curvature of the displacement line causes. No equation system: the wall
// shape is given.
#include "clsBERECHNEN.h"

#include "MessageService.h"
#include "Mobilisation.h"
#include "SoilTable.h"
#include "clsDATEN.h"

#include <cmath>

// Working data of the method, for one run.
struct clsBERECHNEN::Method1Data {
    int16_t IT = 0, IZ = 0;
    float L = 0;  // wall length: foot level - head level

    // Prescribed field (E8): parallel shift, rotation point and angle,
    // largest parabolic deflection.
    float U = 0, Z8 = 0, DEAL = 0, PAU = 0;

    // Per side 1..2: surcharge, water level (Empty, Null or 0: dry), layers
    // (top level and soil number of layer 0 .. n, in the order of I1).
    float P[3] = {0, 0, 0};
    Variant WSP[3];
    calc::Array1<float> TOP[3];
    calc::Array1<int16_t> SOIL[3];

    // Soil table by soil number.
    SoilTable soil;

    // Per time step: node levels and displacements 0 .. IT, the vertical
    // stress and soil of each node and side (node, side), the mobilised
    // pressures, the moments and mid-levels of the sections 0 .. IT-1.
    calc::Array1<float> z, u;
    calc::Array2<float> SIG, EHS;
    calc::Array2<int16_t> NSOIL;
    calc::Array1<float> m, zp;
};

namespace {

const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kK = QStringLiteral("K");

// The columns of the result rows, in the order of their values.
const QStringList kA2 = {"EHS", "ZPS"};
const QStringList kA8 = {"F", "ZPS"};
const QStringList kA7 = {"M", "ZP"};

// Groundwater only when a level is given and not 0.
bool hasWater(const Variant& level) { return !level.isEmpty() && !level.isNull() && level.toDouble() != 0; }

}  // namespace

void clsBERECHNEN::VORGEGEBENEVERSCHIEBUNGEN()
{
    m_method1 = std::make_shared<Method1Data>();
    Method1Data& d = *m_method1;

    readGivenDisplacementsInput();
    step([&] { PROGRESS(20); });
    step([&] { nodesOfTheWall(); });

    for (int16_t t = 0; t <= d.IZ; ++t) {
        step([&] { displacementsOfStep(t); });

        for (int16_t j = 0; j <= d.IT; ++j) {
            J = j;  // the node counter of KNOTENDRUCK
            step([&] { KNOTENDRUCK(); });
            step([&] {
                const Variant t0(t), node(j);
                for (int16_t k = 1; k <= 2; ++k)
                    newRow(*DATENA2, kA2, kI0, t0, kK, Variant(k), kI1, node).write([&](auto& v) {
                        v << d.EHS(j, k) << d.z(j);
                    });
                newRow(*DATENA8, kA8, kI0, t0, kI1, node).write([&](auto& v) {
                    v << calc::sng(1000.0 * d.u(j)) << d.z(j);
                });
            });
        }

        step([&] { momentsFromCurvature(); });
        step([&] {
            for (int16_t j = 0; j <= d.IT - 1; ++j)
                newRow(*DATENA7, kA7, kI0, Variant(t), kI1, Variant(j)).write([&](auto& v) {
                    v << d.m(j) << d.zp(j);
                });
        });
        step([&] { PROGRESS(20.0 + 80.0 * calc::div(double(t), d.IZ)); });
    }
}

// The input of the given-displacements method: sections and steps, the
// surcharges and water levels of step 0, the layers of both sides, the soil
// table and the displacement field (E8); refused where a count is 0.
void clsBERECHNEN::readGivenDisplacementsInput()
{
    Method1Data& d = *m_method1;

    // Checks first: the displacement field is spread over IZ steps and the
    // parabola is scaled by the wall length; neither can be 0.
    step([&] {
        DATENE2->DTVI(QStringLiteral("IT"), d.IT);
        DATENE2->DTVI(QStringLiteral("IZ"), d.IZ);
    });
    if (!(LW > 0))
        refuse(QStringLiteral("Die Wandlänge muß größer als 0 sein!"));
    if (d.IZ < 1)
        refuse(QStringLiteral("Die Anzahl der Zeitschritte muß mindestens 1 sein!"));

    // Surcharges and water levels of step 0.
    for (int16_t k = 1; k <= 2; ++k) {
        step([&] { DATENE9->DTVS(QStringLiteral("P"), d.P[k], kI0, Variant(int16_t(0)), kK, Variant(k)); });
        step([&] { DATENE10->DTVV(QStringLiteral("Z"), d.WSP[k], kI0, Variant(int16_t(0)), kK, Variant(k)); });
    }

    // Layers of each side, without a time-step condition.
    for (int16_t k = 1; k <= 2; ++k) {
        int16_t mini = 0, maxi = 0, count = 0;
        step([&] { DATENE4->Index(mini, maxi, count, kK, Variant(k), kI1); });
        if (count == 0)
            refuse(QStringLiteral("Zumindest auf einer Seite keine Bodenschichten angegeben!"));
        step([&] {
            d.TOP[k].redim(0, maxi);
            d.SOIL[k].redim(0, maxi);
            for (int16_t l = 0; l <= maxi; ++l) {
                DATENE4->DTVI(QStringLiteral("BNR"), d.SOIL[k](l), kK, Variant(k), kI1, Variant(l));
                DATENE4->DTVS(QStringLiteral("Z"), d.TOP[k](l), kK, Variant(k), kI1, Variant(l));
            }
        });
    }

    // Soil table.
    {
        int16_t mini = 0, maxi = 0, count = 0;
        const QString BNR = QStringLiteral("BNR");
        step([&] { DATENE5->Index(mini, maxi, count, BNR); });
        if (count == 0)
            refuse(QStringLiteral("Keine Bodenkennwerte angegeben"));
        step([&] { d.soil.read(*DATENE5, maxi); });
    }

    step([&] {
        DATENE8->DTVS(QStringLiteral("U"), d.U);
        DATENE8->DTVS(QStringLiteral("Z"), d.Z8);
        DATENE8->DTVS(QStringLiteral("DEAL"), d.DEAL);
        DATENE8->DTVS(QStringLiteral("PAU"), d.PAU);
    });
}

// The wall length, the arrays of a step and the levels of the nodes 0 .. IT.
void clsBERECHNEN::nodesOfTheWall()
{
    Method1Data& d = *m_method1;
    d.L = calc::sng(double(WL) - Z);
    d.z.redim(0, d.IT);
    d.u.redim(0, d.IT);
    d.SIG.redim(0, d.IT, 1, 2);
    d.EHS.redim(0, d.IT, 1, 2);
    d.NSOIL.redim(0, d.IT, 1, 2);
    d.m.redim(0, d.IT - 1);
    d.zp.redim(0, d.IT - 1);
    d.z(0) = Z;
    for (int16_t j = 1; j <= d.IT; ++j)
        d.z(j) = calc::sng(double(Z) + calc::div(double(j) * d.L, d.IT));
}

// The displacement of every node in step t: the share t / IZ of the field of
// parallel shift, rotation about Z8 and parabolic deflection.
void clsBERECHNEN::displacementsOfStep(int16_t t)
{
    Method1Data& d = *m_method1;
    const float angleFactor = 0.017453292f;
    const double tanAlpha = std::tan(double(d.DEAL) * angleFactor);
    const double length = d.L, z0 = Z;
    for (int16_t j = 0; j <= d.IT; ++j) {
        const double zj = d.z(j);
        const double bracket = double(d.U) + (double(d.Z8) - zj) * tanAlpha + d.PAU
            - calc::div(4.0 * d.PAU, length * length) * (zj - z0 - length / 2) * (zj - z0 - length / 2);
        d.u(j) = calc::sng(bracket * calc::div(double(t), d.IZ));
    }
}

// Moments from the curvature: the second difference at node j, kept for
// section j; the end sections carry none. Without EI the column holds the
// curvature itself. With the sections' mid-levels.
void clsBERECHNEN::momentsFromCurvature()
{
    Method1Data& d = *m_method1;
    const double dz = calc::div(double(d.L), d.IT);
    d.m(0) = 0;
    d.m(d.IT - 1) = 0;
    for (int16_t j = 1; j <= d.IT - 2; ++j) {
        d.m(j) = calc::sng(-calc::div(double(d.u(j + 1)) - 2.0 * d.u(j) + d.u(j - 1), dz * dz));
        if (EI > 0)
            d.m(j) = calc::sng(double(d.m(j)) * EI);
    }
    const float dzs = calc::sng(dz);
    d.zp(0) = calc::sng(double(Z) + double(dzs) / 2);
    d.zp(d.IT - 1) = calc::sng(double(Z) + d.L - double(dzs) / 2);
    for (int16_t j = 1; j <= d.IT - 2; ++j)
        d.zp(j) = calc::sng(double(d.zp(j - 1)) + dzs);
}

// Node j (the counter J) of the given-displacements method, both sides: the
// vertical stress, the limit pressures and limit displacements of the node's
// soil, and the earth pressure that the node's displacement mobilises from the
// at-rest pressure along the mobilisation law. Pressures are magnitudes.
void clsBERECHNEN::KNOTENDRUCK()
{
    Method1Data& d = *m_method1;
    const int16_t j = J;
    const float zj = d.z(j);
    const float uj = d.u(j);
    for (int16_t k = 1; k <= 2; ++k) {
        const float surface = d.TOP[k](0);
        if (zj < surface) {
            d.SIG(j, k) = 0;
            d.NSOIL(j, k) = 0;
            d.EHS(j, k) = 0;
            continue;
        }
        // The first node in soil starts at the ground surface with the
        // surcharge; every further node from the node above.
        float start, zStart;
        if (j == 0 || d.z(j - 1) < surface) {
            start = d.P[k];
            zStart = surface;
        } else {
            start = d.SIG(j - 1, k);
            zStart = d.z(j - 1);
        }
        // The node's layer: the deepest top at or above the node.
        int16_t s = d.SOIL[k](0);
        for (int l = 0; l <= d.TOP[k].ubound(); ++l)
            if (d.TOP[k](l) <= zj)
                s = d.SOIL[k](l);
        d.NSOIL(j, k) = s;
        const SoilTable& b = d.soil;
        // Vertical stress: the lower node's soil for the whole interval, its
        // buoyant weight below the groundwater level.
        const double gao = b.GAO(s), gau = b.GAU(s);
        double sigma;
        if (hasWater(d.WSP[k]) && d.WSP[k].toSingle() <= zStart) {
            sigma = double(start) + gau * (double(zj) - zStart);
        } else if (hasWater(d.WSP[k]) && zStart < d.WSP[k].toSingle() && d.WSP[k].toSingle() <= zj) {
            const double w = d.WSP[k].toSingle();
            sigma = double(start) + gao * (w - zStart) + gau * (double(zj) - w);
        } else {
            sigma = double(start) + gao * (double(zj) - zStart);
        }
        const float sig = calc::sng(sigma);
        d.SIG(j, k) = sig;

        // Limits of the node: displacements grow with the depth below the
        // side's ground surface; the active pressure cannot pull.
        const float h = calc::sng(double(zj) - surface);
        const float ua = calc::sng(-double(h) * b.USAF(s));
        const float up = calc::sng(double(h) * b.USPF(s));
        float ea = calc::sng(double(sig) * b.KAGA(s) + double(d.P[k]) * b.KAV(s) + double(b.C(s)) * b.KAC(s));
        if (ea < 0)
            ea = 0;
        const float ep = calc::sng(double(sig) * b.KPGA(s) + double(d.P[k]) * b.KPV(s) + double(b.C(s)) * b.KPC(s));
        const float e0 = calc::sng(double(sig) * (1.0 - std::sin(double(b.PH(s)) * 0.017453292f)));

        // A movement to the left pushes the left soil and relieves the right.
        const float towardsSoil = k == 1 ? uj : -uj;
        d.EHS(j, k) = MOBILISIERUNG(towardsSoil, e0, ua, ea, b.BA(s), b.CA(s), up, ep, b.BP(s), b.CP(s));
    }
}
