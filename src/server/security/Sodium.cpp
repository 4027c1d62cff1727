/*
 * Initialises libsodium on the first call and remembers the result, so after a failure each later
 * call throws too.
 */
#include "Sodium.h"

#include "SecurityError.h"

#include <sodium.h>

void startSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw SecurityError("libsodium не запустилась");
}
