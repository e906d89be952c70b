#pragma once
// Opening a document (a PDF beside the program) in the desktop's viewer.
#include <string>

namespace documents {

// path: native bytes. A path Qt cannot spell goes as percent-encoded bytes,
// which a viewer turns back into the same bytes.
void open(const std::string& path);

}  // namespace documents
