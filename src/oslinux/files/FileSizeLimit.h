#pragma once
// Writes past the process's file-size limit (RLIMIT_FSIZE, `ulimit -f`) send
// SIGXFSZ, whose default action ends the process with a core dump. Ignored, such
// a write fails with EFBIG instead, and each writer handles it as it handles a
// full disk: the log loses that write's lines, a setting is reported unsaved.

namespace vantrel::os {

// Sets SIGXFSZ to be ignored for the whole process. Call it first thing in
// main, before any thread exists, so that no thread can meet the default action.
void ignoreFileSizeLimitSignal();

} // namespace vantrel::os
