#pragma once
// Square linear systems by LU decomposition (Crout, implicit partial
// pivoting) and back substitution. Indices run from 1; a system of size n
// (1 to 12) uses the leading n x n block.

#include <cstdint>

#include "refrigerant/CommonTypes.h"

namespace quelvor {

inline constexpr int MaxLinearSystemSize = 12;

using TLUVector = OneBasedArray<double, MaxLinearSystemSize>;
using TLUIndexVector = OneBasedArray<std::int32_t, MaxLinearSystemSize>;
using TLUMatrix = OneBasedArray<TLUVector, MaxLinearSystemSize>;

// Replaces A by L (unit diagonal, below) and U (on and above) of the
// row-permuted matrix. Index[j] is the pivot row chosen for column j, D the
// parity of the interchanges (+1 or -1). A row of zeros sets Singular and
// stops at once: A and Index are then unusable; so does an N outside 1..12.
// NP is accepted and ignored.
void LUDecomposition(TLUMatrix& A, int N, int NP, TLUIndexVector& Index, double& D, bool& Singular);

// Solves A x = B with A and Index from LUDecomposition; B receives x. NP is
// accepted and ignored.
void LUBackSubstitution(const TLUMatrix& A, const TLUIndexVector& Index, int N, int NP, TLUVector& B);

}  // namespace quelvor
