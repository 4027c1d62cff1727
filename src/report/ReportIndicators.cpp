/*
 * Joins keys and results into report indicators by shared index.
 */
#include "ReportIndicators.h"

ReportIndicators::ReportIndicators(const TKeys& keys, const TResults& results)
{
    for (int i = 1; i <= Count; ++i)
        (*this)[i] = {keys[i].Title, results[i].Percent, results[i].Marked};
}
