#pragma once

// Starts libsodium once for the whole process before any of its calls; throws SecurityError when
// it cannot start (no source of randomness).
void startSodium();
