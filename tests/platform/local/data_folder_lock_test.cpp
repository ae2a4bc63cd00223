// One writer per data folder: the lock is held until its holder lets go or dies, a second taker is told who
// holds it, and nothing in the folder can make taking it hang.

#include "platform/local/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

namespace {

using platform::DataFolderLock;
using Outcome = platform::DataFolderLock::Outcome;

// Takes the lock on temporary folders and checks the outcome, the holder's process id and the
// message. A lock lives as long as its object, so a scope's end frees it, and a second attempt
// fails even within the same process. The other tests hold the lock in a forked child that is
// killed, and put a FIFO where the lock file belongs.
TEST(DataFolderLock, IsHeldUntilItsHolderLetsGoAndTheSecondTakerIsToldWho) {
  support::TempDir dir;
  const auto folder = dir.path() / "data";
  {
    const DataFolderLock first = DataFolderLock::Acquire(folder);
    ASSERT_EQ(first.outcome(), Outcome::Held) << first.problem();
    const DataFolderLock second = DataFolderLock::Acquire(folder);
    EXPECT_EQ(second.outcome(), Outcome::TakenByAnother);
    EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
    EXPECT_EQ(second.TakenLine(folder), "another copy of Duovex (process " + std::to_string(getpid()) +
                                            ") is using " + folder.string());
  }
  EXPECT_EQ(DataFolderLock::Acquire(folder).outcome(), Outcome::Held);
}

TEST(DataFolderLock, AHolderThatIsKilledLetsGo) {
  support::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DataFolderLock held = DataFolderLock::Acquire(dir.path());
    const char answer = held.outcome() == Outcome::Held ? 'y' : 'n';
    [[maybe_unused]] const ssize_t sent = write(ready[1], &answer, 1);
    // Keeps the child alive with the lock in hand, so that only the kill ends it and no destructor
    // gets to run.
    pause();
    _exit(0);
  }
  char answer = 0;
  // Blocks until the child has tried the lock, so the parent cannot get there first.
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  const DataFolderLock whileHeld = DataFolderLock::Acquire(dir.path());
  EXPECT_EQ(whileHeld.outcome(), Outcome::TakenByAnother);
  EXPECT_EQ(whileHeld.holder(), static_cast<long>(child));
  kill(child, SIGKILL);
  // Waiting for the child makes sure it is gone, and its files closed, before the lock is tried
  // again.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(DataFolderLock::Acquire(dir.path()).outcome(), Outcome::Held);
}

TEST(DataFolderLock, ANonRegularFileOfItsNameIsReportedAtOnce) {
  support::TempDir dir;
  const auto file = dir.path() / DataFolderLock::kFileName;
  // Opening a FIFO can block until another process opens its other end, so a plain open here could
  // hang.
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  const DataFolderLock fifo = DataFolderLock::Acquire(dir.path());
  EXPECT_EQ(fifo.outcome(), Outcome::Unavailable);
  EXPECT_NE(fifo.problem().find("not a regular file"), std::string::npos) << fifo.problem();
}

}  // namespace
