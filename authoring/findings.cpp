/*
 * Builds the report text from findings: formatReport joins what formatFinding makes of each, in
 * the order given, without sorting or filtering.
 */
#include "findings.h"

#include <algorithm>

namespace check {

std::string formatFinding(const Finding& f) {
  std::string out = f.file;
  if (f.line > 0) out += ":" + std::to_string(f.line);
  out += f.severity == Severity::Error     ? ": error: "
         : f.severity == Severity::Warning ? ": warning: "
                                           : ": note: ";
  out += f.text;
  return out;
}

std::string formatReport(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += formatFinding(f) + "\n";
  return out;
}

bool anyError(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace check
