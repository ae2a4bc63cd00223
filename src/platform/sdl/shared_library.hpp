#pragma once
// A system library opened at run time rather than linked (see mixer_library.hpp, image_library.hpp), and
// its functions looked up by name. Desktop only: the browser's build links everything.

#include <optional>
#include <string>

namespace platform {

// The library of this soname, opened now (again: the loader counts) and never closed; null with `error`
// set when the loader cannot open it.
void* OpenSharedLibrary(const char* soname, std::string& error);

// The address of `symbol` in `library` (from OpenSharedLibrary, named `soname` in errors); null with `error`
// set when it has none.
void* FindSharedSymbol(void* library, const char* soname, const char* symbol, std::string& error);

// FindSharedSymbol into a typed function pointer; false when it is missing.
template <typename Function>
bool FindFunction(void* library, const char* soname, const char* symbol, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(FindSharedSymbol(library, soname, symbol, error));
  return out != nullptr;
}

// Fills a table of functions from libraries opened in turn: Open names the library that the next Find calls
// look in. The first library or function missing stops the rest, and its error is kept.
class SharedLibraryLookup {
 public:
  void Open(const char* soname) {
    soname_ = soname;
    library_ = found_ ? OpenSharedLibrary(soname, error_) : nullptr;
    found_ = library_ != nullptr;
  }
  template <typename Function>
  void Find(const char* symbol, Function& slot) {
    found_ = found_ && FindFunction(library_, soname_, symbol, slot, error_);
  }
  bool found() const { return found_; }
  const std::string& error() const { return error_; }

 private:
  const char* soname_ = "";
  void* library_ = nullptr;
  bool found_ = true;
  std::string error_;
};

// A table that a SharedLibraryLookup filled, kept for the rest of the process: the table, or the error
// that stopped the lookup.
template <typename Table>
class OpenedTable {
 public:
  OpenedTable(const Table& table, const SharedLibraryLookup& lookup) {
    if (lookup.found()) {
      table_ = table;
    } else {
      error_ = lookup.error();
    }
  }
  // The table; null with `error` set when it could not be made.
  const Table* Get(std::string& error) const {
    if (!table_) error = error_;
    return table_ ? &*table_ : nullptr;
  }

 private:
  std::optional<Table> table_;
  std::string error_;
};

}  // namespace platform
