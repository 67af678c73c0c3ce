#pragma once

namespace glyphsmith {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so no
// file the run opens later can take their place and receive console output.
// False when one of them could not be opened.
bool openMissingStandardStreams();

}  // namespace glyphsmith
