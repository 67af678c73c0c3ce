#include "render/kerning_apart.h"

namespace glyphsmith {

// The Windows HarfBuzz is linked in without GLib: nothing in it aborts the run.
Kerning kerningApart(const std::function<Kerning()>& read) { return read(); }

}  // namespace glyphsmith
