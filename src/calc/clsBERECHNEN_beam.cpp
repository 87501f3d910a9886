// Beam statics of the given-loads method: shear and moment lines from the
// node forces, and the bending lines by moment areas (conjugate beam): each
// segment's moment area is a fictitious load at the segment's mid-point, its
// running sum the fictitious shear (rotation times EI), the running sum of
// fictitious shear times distance the deflection (times EI).
//
// These three operations handle their own run-time failures: each statement
// shows the box "VB-Fehler:<n>" titled with the operation; OK goes on with
// the next statement, Cancel leaves the operation and the calculation goes on
// with whatever the lists hold.

#include "clsBERECHNEN.h"

#include "StepRunner.h"

using calc::Array1;
using calc::sng;

namespace {

struct LeaveOperation {};

// Statement-wise failure handling of one operation. In a quiet run of the
// length searches (quiet) a failure shows no box and ends that run.
class OwnHandling {
public:
    OwnHandling(const QString& title, bool quiet) : m_run(style(title)), m_quiet(quiet) {}
    void operator()(const std::function<void()>& statement)
    {
        if (m_quiet)
            statement();
        else if (!m_run.step(statement))
            throw LeaveOperation{};
    }

private:
    static StepRunner::Style style(const QString& title)
    {
        StepRunner::Style s;
        s.prefix = QStringLiteral("VB-Fehler:");
        s.title = title;
        s.style = vb::OKCancel | vb::Exclamation;
        return s;
    }
    StepRunner m_run;
    bool m_quiet = false;
};

}  // namespace

void clsBERECHNEN::QMVERLAUF(Array1<float>& F, Array1<float>& z, Array1<float>& Q, Array1<float>& M)
{
    OwnHandling st(QStringLiteral("Auswerten/Q- M-Verlauf"), m_rehearsal.has_value());
    try {
        int N = 0;
        st([&] { N = F.ubound(); });
        // The head shear and moment start the lines; a node force reduces the
        // shear below its node, and the moment grows with the shear of the
        // segment above the node (F(0) is not read: the shear above the first
        // segment is Q0 itself).
        st([&] { Q(0) = Q0; });
        st([&] { M(0) = M0; });
        for (int i = 1; i <= N; ++i) {
            st([&] { Q(i) = sng(double(Q(i - 1)) - F(i)); });
            st([&] { M(i) = sng(double(M(i - 1)) + double(Q(i - 1)) * (double(z(i)) - z(i - 1))); });
        }
    } catch (const LeaveOperation&) {
    }
}

void clsBERECHNEN::BIEGELINIEFUSS(Array1<float>& z, Array1<float>& M, Array1<float>& ZBL, Array1<float>& P,
                                  Array1<float>& PHI, Array1<float>& W)
{
    OwnHandling st(QStringLiteral("Auswerten/Biegelinie"), m_rehearsal.has_value());
    try {
        int N = 0;
        st([&] { N = z.ubound(); });
        st([&] { ZBL(0) = z(0); });
        st([&] { P(0) = 0; });
        st([&] { ZBL(N + 1) = z(N); });
        st([&] { P(N + 1) = 0; });
        for (int i = 1; i <= N; ++i) {
            st([&] { P(i) = sng((double(M(i)) + M(i - 1)) / 2 * (double(z(i)) - z(i - 1))); });
            st([&] { ZBL(i) = sng(double(z(i - 1)) + (double(z(i)) - z(i - 1)) / 2); });
        }
        // The wall is clamped at its foot: no rotation there. The head moment
        // is part of the moment line already and adds no area of its own.
        st([&] {
            double sum = 0;
            for (int i = 1; i <= N; ++i)
                sum += P(i);
            PHI(0) = sng(-sum);
        });
        st([&] { PHI(N + 1) = 0; });
        st([&] { W(N + 1) = 0; });
        for (int i = N; i >= 1; --i)
            st([&] { PHI(i) = sng(double(PHI(i + 1)) - P(i)); });
        for (int i = N; i >= 0; --i)
            st([&] { W(i) = sng(double(W(i + 1)) + (double(ZBL(i + 1)) - ZBL(i)) * PHI(i + 1)); });
        if (EI > 0) {
            for (int i = 0; i <= N + 1; ++i)
                st([&] { W(i) = sng(calc::div(W(i), EI)); });
        }
    } catch (const LeaveOperation&) {
    }
}

void clsBERECHNEN::BIEGELINIESTUETZE(Array1<float>& z, Array1<float>& M, float ZS, Array1<float>& ZBL,
                                     Array1<float>& P, Array1<float>& PHI, Array1<float>& W, float& S)
{
    OwnHandling st(QStringLiteral("Auswerten/Biegelinie"), m_rehearsal.has_value());
    try {
        int n = 0;
        st([&] { n = ZBL.ubound(); });
        st([&] { ZBL(0) = z(0); });
        st([&] { ZBL(n) = z(n - 1); });
        for (int i = 1; i <= n - 1; ++i) {
            st([&] { P(i) = sng((double(M(i)) + M(i - 1)) / 2 * (double(z(i)) - z(i - 1))); });
            st([&] { ZBL(i) = sng((double(z(i - 1)) + z(i)) / 2); });
        }
        // Moment of the fictitious loads below the support about the support
        // level: zero exactly when the foot does not rotate. The deflection is
        // then zero at the foot and at the support (the head moment is in the
        // moment line already and adds nothing here).
        st([&] {
            float sum = 0;
            int i = n;
            while (ZBL(i) > ZS) {
                sum = sng(double(sum) + (double(ZBL(i)) - ZS) * P(i));
                --i;
            }
            S = sum;
        });
        st([&] { PHI(n) = sng(calc::div(-double(S), double(ZBL(n)) - ZS)); });
        for (int i = n - 1; i >= 0; --i)
            st([&] { PHI(i) = sng(double(PHI(i + 1)) + P(i)); });
        st([&] { W(n) = 0; });
        for (int i = n - 1; i >= 0; --i)
            st([&] { W(i) = sng(double(W(i + 1)) - (double(ZBL(i + 1)) - ZBL(i)) * PHI(i + 1)); });
        if (EI > 0) {
            for (int i = n - 1; i >= 0; --i)
                st([&] { W(i) = sng(calc::div(W(i), EI)); });
        }
    } catch (const LeaveOperation&) {
    }
}
