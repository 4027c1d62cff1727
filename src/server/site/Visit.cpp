/*
 * Reads one form field, treating a missing form and a missing field alike.
 */
#include "Visit.h"

std::string Visit::field(const char* name) const
{
    if (!Form)
        return "";
    const auto at = Form->find(name);
    return at == Form->end() ? std::string() : at->second;
}
