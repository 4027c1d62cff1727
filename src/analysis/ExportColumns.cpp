/*
 * Builds indicator column names padded to two digits: 1 gives ind01.
 */
#include "ExportColumns.h"

#include <cstdio>

std::string ExportColumns::indicatorName(int indicator)
{
    char name[16];
    std::snprintf(name, sizeof name, "ind%02d", indicator);
    return name;
}
