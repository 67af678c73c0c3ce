#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glyphsmith {

// One output of a replacement: the file it replaces, the temporary holding
// its new bytes, and the second name the old file keeps meanwhile ("" when
// the target did not exist).
struct ReplacedOutput {
    std::string target;
    std::string temporary;
    std::string backup;
};

// The record of a replacement of several outputs, kept beside them from
// before the first rename until every target is new (NAME.commit) or, once a
// failed rename is being undone, until every old file is back (NAME.undo).
// The run that next takes the lock on NAME finishes what it says.
std::string recordText(const std::vector<ReplacedOutput>& outputs);

// The outputs the text of a record names; false when it is not whole (a run
// ended while writing it), `outputs` then holding those it names whole.
bool parseRecord(std::string_view text, std::vector<ReplacedOutput>& outputs);

}  // namespace glyphsmith
