/*
 * Looks up a record type's check by scanning the table; first match wins.
 */
#include "tools/pack/RecordChecks.h"

namespace omb::pack {

RecordCheckFn FindRecordCheck(std::string_view type) {
    for (const auto& entry : RecordCheckTable())
        if (type == entry.type) return entry.check;
    return nullptr;
}

}  // namespace omb::pack
