#pragma once

// A write beyond the file-size limit (ulimit -f) then fails with EFBIG, which the program reports
// naming the file, instead of the signal ending the program and losing the user's session.
void ignoreFileSizeSignal();
