#pragma once
// A name the media framework can open for a file named by native bytes. Qt
// spells paths as text, so a name that is not valid text would not open by
// its own name; it is handed over as a name of the open file itself, which
// is plain text. The file stays open as long as this object.
#include <QString>
#include <string>

namespace nativefile {

class OpenName {
 public:
  OpenName() = default;
  explicit OpenName(const std::string& path);
  ~OpenName();
  OpenName(OpenName&& other) noexcept;
  OpenName& operator=(OpenName&& other) noexcept;
  OpenName(const OpenName&) = delete;
  OpenName& operator=(const OpenName&) = delete;

  // The path as Qt spells it when it can, else the name of the open file;
  // the path as Qt decodes it when the file cannot be opened either.
  const QString& name() const { return name_; }

 private:
  void release();
  QString name_;
  int fd_ = -1;
};

}  // namespace nativefile
