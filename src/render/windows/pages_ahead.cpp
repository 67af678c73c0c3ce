#include "render/pages_ahead.h"

namespace glyphsmith {

// Windows commits a heap block's pages as it hands the block out; there is nothing to ask for ahead.
PagesAhead::PagesAhead(void*, size_t) {}

PagesAhead::~PagesAhead() = default;

}  // namespace glyphsmith
