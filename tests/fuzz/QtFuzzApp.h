#pragma once

// Starts the one QApplication of a fuzzing process on the offscreen platform, with the program's
// fonts, as the widget tests run. Call from LLVMFuzzerInitialize.
void startQtFuzzApp();
