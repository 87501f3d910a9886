#pragma once

// How the pages show the deflection column A8.F.
//
// The given-loads method stores its bending line as 1000 times what the
// beam integration gives: with a bending stiffness EI [kNm²] that is f in
// mm, without one (EI not greater than 0) EI·f in kNm²·mm, since the line
// is then not divided by EI. The pages label the second "EIf" in MNm³, and
// 1 MNm³ is 10⁶ kNm²·mm. The other methods store f in mm.
namespace deflection {

// Whether the pages show EI·f in MNm³ instead of f in mm; E is E2.E [MNm²].
inline bool isEIf(int method, float E) { return method == 0 && E <= 0; }

// What a stored A8.F is multiplied by to be shown in the unit of its label.
inline float shownPerStored(int method, float E) { return isEIf(method, E) ? 1e-6f : 1.0f; }

}  // namespace deflection
