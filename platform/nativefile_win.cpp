#include <QString>
#include <utility>

#include "nativefile.h"

namespace nativefile {

// Paths are UTF-8 here and every name is text that Qt opens by itself.
OpenName::OpenName(const std::string& path) : name_(QString::fromStdString(path)) {}

OpenName::~OpenName() = default;

OpenName::OpenName(OpenName&& other) noexcept : name_(std::move(other.name_)) {}

OpenName& OpenName::operator=(OpenName&& other) noexcept {
  if (this != &other) name_ = std::move(other.name_);
  return *this;
}

void OpenName::release() {}

}  // namespace nativefile
