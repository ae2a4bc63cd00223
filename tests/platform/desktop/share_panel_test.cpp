// The desktop share panel: the e-mail address, saving the picture without overwriting anything, and,
// under an X display (CI runs Xvfb), the copied text read back with xclip.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gio/gio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "platform/desktop/panel_share_sheet.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Exercises the share panel without drawing it: the mail link, the choice of pictures folder, and
// a sheet that holds one text and one picture until cleared. Saving is checked by its returned
// path, where an empty path means nothing was written, and by the files and log lines it leaves.
// The clipboard test needs a real X display and xclip, and has to keep SDL's events running while
// xclip asks this process for the text.
TEST(Mailto, SubjectAndBodyArePercentEncoded) {
  EXPECT_EQ(MailtoAddress("Duovex", "Play  Google Play  https://x.example/?id=a&b#c\nÉ"),
            "mailto:?subject=Duovex&body=Play%20%20Google%20Play%20%20https%3A%2F%2Fx.example%2F%3Fid%3Da"
            "%26b%23c%0A%C3%89");
}

TEST(PicturesFolder, IsTheUsersDirectoryAsXdgUserDirsWritesIt) {
  support::TempDir temp;
  const fs::path home = temp.path() / "home", config = temp.path() / "config";
  // Only the config folder is created. The home folder and the pictures folders do not exist
  // during the cases, so the result comes from the text alone and not from a look at the disk.
  fs::create_directories(config);
  support::ScopedEnvironment env;
  env.Set("HOME", home.string());
  env.Set("XDG_CONFIG_HOME", config.string());
  struct Case {
    const char* file;
    fs::path expected;
  };
  // A trailing slash is dropped, the last of two assignments wins, and $HOME counts only as a
  // whole path component, so $HOMEWORK is refused. A relative, unclosed or differently named entry
  // falls back to Pictures under home.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"# comment\n  XDG_PICTURES_DIR = \"/srv/photos/\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", home / "B"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home / "Pictures"},
      {"XDG_PICTURES_DIR=\"relative/path\"\n", home / "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", home / "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", home / "Pictures"},
      {"XDG_PICTURES_DIRS=\"/nope\"\n", home / "Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The temporary stream truncates the file and closes it at the end of the statement, so each
    // case is read complete and alone.
    std::ofstream(config / "user-dirs.dirs") << c.file;
    EXPECT_EQ(PicturesFolder(), c.expected);
  }
  fs::remove(config / "user-dirs.dirs");
  EXPECT_EQ(PicturesFolder(), home / "Pictures") << "no file";
  // An empty variable is treated like an unset one.
  env.Set("XDG_CONFIG_HOME", "");
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  EXPECT_EQ(PicturesFolder(), home / "Fotos") << "under ~/.config without XDG_CONFIG_HOME";
  env.Set("HOME", "");
  EXPECT_EQ(PicturesFolder(), fs::path()) << "no home, no folder";
}

class SharePanel : public ::testing::Test {
 protected:
  // Leaves pictureStem at its default, which the saving test sees as "Duovex". The pictures folder
  // is not created here; tests that need it do so themselves.
  PanelShareSheet Sheet() {
    PanelShareSheet::Settings s;
    s.assetsDir = DUOVEX_ASSETS_DIR;
    s.picturesFolder = dir / "Pictures";
    return PanelShareSheet(log, s);
  }
  support::TempDir temp;
  const fs::path& dir = temp.path();
  engine::Log log;
};

TEST_F(SharePanel, SharingOpensThePanelAndClosingForgetsWhatWasShared) {
  PanelShareSheet sheet = Sheet();
  int opened = 0;
  sheet.openPanel = [&] { ++opened; };
  sheet.ShareText("hello");
  sheet.ShareImage("images/app_icon.png");
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(sheet.text(), "hello");
  EXPECT_EQ(sheet.picture(), "images/app_icon.png");
  // After this, saving and mailing must report failure through their return values, as nothing is
  // left to share.
  sheet.Clear();
  EXPECT_TRUE(sheet.text().empty());
  EXPECT_TRUE(sheet.SavePicture().empty());
  EXPECT_FALSE(sheet.Email());
}

TEST_F(SharePanel, SavingThePictureNeverOverwritesAndWritesAPngThatOpens) {
  fs::create_directories(dir / "Pictures");
  // Takes the second name in advance. The first save gets Duovex.png, and the next finds that and
  // (2) in use and moves on to (3).
  std::ofstream(dir / "Pictures/Duovex (2).png") << "the player's own file";
  PanelShareSheet sheet = Sheet();
  sheet.ShareImage("images/app_icon.png");
  const fs::path first = sheet.SavePicture();
  const fs::path second = sheet.SavePicture();
  EXPECT_EQ(first, dir / "Pictures/Duovex.png");
  EXPECT_EQ(second, dir / "Pictures/Duovex (3).png");
  std::ifstream kept(dir / "Pictures/Duovex (2).png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's own file");
  // Decoding the saved file shows that it is a whole picture, not just a file with the right name.
  SDL_Surface* picture = IMG_Load(first.c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_GT(picture->w, 0);
  EXPECT_GT(picture->h, 0);
  SDL_FreeSurface(picture);
}

TEST_F(SharePanel, AMissingPictureIsOneLineAndNoFile) {
  engine::LogCapture capture(log);
  PanelShareSheet sheet = Sheet();
  sheet.ShareImage("images/none.png");
  EXPECT_TRUE(sheet.SavePicture().empty());
  // One failed save gives one log line, so the player's log is neither silent nor flooded.
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "Pictures/Duovex.png"));
}

TEST_F(SharePanel, APictureOrNameLeadingOutOfItsFolderWritesNothingAnywhere) {
  engine::LogCapture capture(log);
  fs::create_directories(dir / "Pictures");
  std::ofstream(dir / "outside.png") << "not the game's";
  PanelShareSheet::Settings settings;
  settings.assetsDir = DUOVEX_ASSETS_DIR;
  settings.picturesFolder = dir / "Pictures";
  struct Case {
    const char* picture;
    const char* stem;
  };
  // Kept in a named string because a case below holds its c_str() pointer.
  const std::string outside = (dir / "outside.png").string();
  // Two rows lead the picture out of the assets folder, by parent steps and by an absolute path;
  // two use a stem that climbs out of the pictures folder or starts with a dot.
  for (const Case& c :
       {Case{"../../../../etc/hostname", "Duovex"}, Case{outside.c_str(), "Duovex"},
        Case{"images/app_icon.png", "../escaped_picture"}, Case{"images/app_icon.png", ".hidden"}}) {
    SCOPED_TRACE(std::string(c.picture) + " as " + c.stem);
    settings.pictureStem = c.stem;
    PanelShareSheet sheet(log, settings);
    sheet.ShareImage(c.picture);
    // Cleared after ShareImage, so the count covers SavePicture alone.
    capture.Clear();
    EXPECT_TRUE(sheet.SavePicture().empty());
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  // An empty folder also rules out a hidden file or a half-written one left behind.
  EXPECT_TRUE(fs::is_empty(dir / "Pictures"));
  EXPECT_FALSE(fs::exists(dir / "escaped_picture.png"));
}

// Reads the clipboard with xclip while SDL answers the X selection requests of this process.
std::string ReadClipboardWithXclip() {
  gchar* argv[] = {const_cast<gchar*>("xclip"), const_cast<gchar*>("-o"), const_cast<gchar*>("-selection"),
                   const_cast<gchar*>("clipboard"), nullptr};
  GPid pid = 0;
  gint out = -1;
  // Without the do-not-reap flag GLib would not leave the child for the waitpid below to collect.
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                nullptr, nullptr, &pid, nullptr, &out, nullptr, nullptr))
    return "<xclip did not start>";
  std::string text;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  // This process owns the clipboard, so xclip gets its text only while events are pumped here. A
  // blocking wait would leave both sides waiting, hence WNOHANG with short delays and a ten-second
  // limit.
  while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  char buffer[4096];
  // The output is read after the wait, which suits a short text that fits in the pipe's buffer.
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out);
  g_spawn_close_pid(pid);
  return text;
}

TEST_F(SharePanel, DesktopDisplayCopyPutsExactlyTheTextOnTheClipboard) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  gchar* xclip = g_find_program_in_path("xclip");
  if (xclip == nullptr) GTEST_SKIP() << "no xclip";
  g_free(xclip);
  // The hint has to be set before SDL_Init, which picks the video driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  PanelShareSheet sheet = Sheet();
  // Double spaces, accents and Chinese characters would show any trimming or change of encoding.
  const std::string text =
      "Two circles, one tap!  Google Play  https://x.example/?id=com.brelt.duovex  ¡Sí! 两个";
  sheet.ShareText(text);
  EXPECT_TRUE(sheet.CopyText());
  // Must come before SDL_Quit, because the selection is served by this process.
  EXPECT_EQ(ReadClipboardWithXclip(), text);
  SDL_Quit();
}

}  // namespace
}  // namespace platform
