#pragma once

#include "TestTypes.h"

// Turns the answers into the 21 indicator percentages and marks those that reach the highest
// value. A key without items raises EInvalidOp "Invalid floating point operation" at the first
// indicator that uses it; the entries before it are then final and the rest hold raw counts.
void ComputeResults(const TAnswers& Answers, const TKeys& Keys, TResults& Results);
