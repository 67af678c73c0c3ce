#pragma once

namespace glyphsmith {

// Runs one conversion from the process's argument vector and returns the
// exit status: 0 done (or help shown), 2 bad command line, 1 run failed.
int runConversion(int argc, char** argv);

}  // namespace glyphsmith
