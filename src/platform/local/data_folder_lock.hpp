#pragma once
// One writer per data folder: the game holds an exclusive lock on "duovex.lock" beside its saved progress for
// as long as it runs, and so does every tool that changes the progress. A second copy finds the lock taken
// and writes nothing there. The lock goes with the process, however it ends (a crash or a kill included), and
// a copy that starts later takes it over.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "duovex.lock";

  enum class Outcome {
    Held,            // this process holds the folder
    TakenByAnother,  // another process holds it: write nothing there
    Unavailable,     // no lock can be had (the folder cannot be written): nothing else can write there either
  };

  // Takes the lock of `dataDir` without waiting, creating the folder (with its parents) as needed.
  static DataFolderLock Acquire(const std::filesystem::path& dataDir);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();  // lets go of the lock

  Outcome outcome() const { return outcome_; }
  // TakenByAnother: the holder's process id, when it wrote one. Unavailable: why, for one log line.
  const std::optional<long>& holder() const { return holder_; }
  const std::string& problem() const { return problem_; }
  // One line for the player or the log: "another copy of Duovex (process 1234) is using DIR".
  std::string TakenLine(const std::filesystem::path& dataDir) const;

 private:
  DataFolderLock() = default;

  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
  std::optional<long> holder_;
  std::string problem_;
};

}  // namespace platform
