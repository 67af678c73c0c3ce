#pragma once
#include <functional>

#include "render/kern_pair.h"

namespace glyphsmith {

// Runs `read` where nothing it loads can end the run: on Linux in a child
// process, since the GLib that HarfBuzz brings aborts the whole process when
// an allocation is refused. The child's pairs and reasons come back as they
// were; a child that ran out of memory, or that GLib ended for want of it,
// throws std::bad_alloc here; one that ended otherwise gives `failure`
// naming how. Windows calls `read` in place (its HarfBuzz has no GLib).
Kerning kerningApart(const std::function<Kerning()>& read);

}  // namespace glyphsmith
