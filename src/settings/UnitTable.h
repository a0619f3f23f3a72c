// Unit code -> display text; unknown codes are entered with the empty text on first lookup.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace durarodi {

class UnitTable {
public:
    UnitTable();  // the 38 built-in rows (codes 0..32 and 42..46)

    // The text of a code. A code not in the table yields "" and is inserted with "".
    std::string unitText(int code);

    // Rows in code order (a copy, for tests and dialogs).
    std::map<int, std::string> rows() const;

private:
    mutable std::mutex lock_;  // lookups come from the UI and worker threads
    std::map<int, std::string> table_;
};

}  // namespace durarodi
