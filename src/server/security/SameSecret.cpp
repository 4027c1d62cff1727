/*
 * Rejects an empty or differently sized secret, then compares equal lengths in constant time.
 */
#include "SameSecret.h"

#include <sodium.h>

bool sameSecret(std::string_view expected, std::string_view given)
{
    if (expected.empty() || expected.size() != given.size())
        return false;
    return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}
