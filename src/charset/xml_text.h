#pragma once
#include <string_view>

#include "charset/source_cursor.h"
#include "charset/source_letters.h"

namespace glyphsmith {

// The letters of an XML file (LVGL's XML screens among them): attribute
// values and character data, CDATA sections included, with the entities
// decoded (&amp; &lt; &gt; &quot; &apos;, &#NNN; and &#xHHH;; an unknown one
// stays as written). Left out: element and attribute names, comments,
// processing instructions, declarations such as <!DOCTYPE>, and character
// data that is only blanks (the indentation between elements).
void findXmlTextLetters(const SourceInput& xml, const LettersFound& found);

}  // namespace glyphsmith
