#pragma once
// One fault or doubt found in a content folder, and the report form editors
// and build logs read: "file:line: error|warning: text", or "file: ..." when
// the fault belongs to the whole file. Errors are what the program refuses;
// warnings are content it takes but a student will trip over; notes only
// inform (which way a file was read).
#include <string>
#include <vector>

namespace check {

enum class Severity { Note, Warning, Error };

struct Finding {
  std::string file;  // native path bytes, as the user named the folder
  int line = 0;      // 0: the file as a whole
  Severity severity = Severity::Warning;
  std::string text;  // UTF-8
  bool operator==(const Finding&) const = default;
};

std::string formatFinding(const Finding& f);
// Every finding, one per line, in order.
std::string formatReport(const std::vector<Finding>& findings);
bool anyError(const std::vector<Finding>& findings);

}  // namespace check
