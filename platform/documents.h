#pragma once
// Opening a document (a PDF beside the program) in the desktop's viewer.
#include <functional>
#include <string>

class QObject;

namespace documents {

// path: native bytes. A path Qt cannot spell goes as percent-encoded bytes,
// which a viewer turns back into the same bytes. Returns at once; when the
// desktop has no program to open the document (its opener cannot start, or
// gives up), cannotOpen runs later on context's thread.
void open(const std::string& path, QObject* context, std::function<void()> cannotOpen);

}  // namespace documents
