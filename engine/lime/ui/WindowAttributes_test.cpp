/*
 * Checks the window defaults, the command-line overrides and the way System hands process
 * arguments on to them, then the clipboard and message box of the headless backend. Trace lines
 * and standard error are captured, so reports are tested along with values.
 */
#include "lime/ui/WindowAttributes.h"

#include <gtest/gtest.h>

#include "lime/app/Backend.h"
#include "lime/system/System.h"
#include "runtime/ClassValue.h"
#include "runtime/Trace.h"

namespace {

using lime::ui::WindowAttributes;

TEST(WindowAttributesTest, DefaultsAreTheGamesWindow) {
  WindowAttributes a;
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_TRUE(a.resizable);
  EXPECT_FALSE(a.vsync);
  EXPECT_FALSE(a.fullscreen);
}

TEST(WindowAttributesTest, WindowArgumentsOverrideAndBadOnesAreSkipped) {
  std::vector<std::string> traces;
  runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });
  WindowAttributes a;
  // The bad width and height follow good ones, so the checks below also prove that a refused value
  // leaves the earlier one alone. "--other=1" and "song.json" lack the prefix and leave no trace.
  a.applyArguments({"--window-width=1920", "--window-HEIGHT=1080", "--window-fullscreen", "--window-vsync=false",
                    "--window-title=Murkle Fest Test", "--window-width=wide", "--window-height=-5",
                    "--window-colour=red", "--other=1", "song.json"});
  // The sink holds a reference to the local vector, so it must be replaced before the test
  // returns.
  runtime::setTraceSink({});
  EXPECT_EQ(a.width, 1920);
  EXPECT_EQ(a.height, 1080);
  EXPECT_TRUE(a.fullscreen);
  EXPECT_FALSE(a.vsync);
  EXPECT_EQ(a.title, "Murkle Fest Test");
  EXPECT_EQ(traces.size(), 3u);  // wide, -5 and the unknown name
}

TEST(WindowAttributesTest, SystemKeepsTheProcessArgumentsForTheWindow) {
  // Writable arrays, because argv holds char* and string literals are const.
  char prog[] = "game", width[] = "--window-width=800", other[] = "x";
  char* argv[] = {prog, width, other};
  lime::system::System::init(3, argv);
  // The program name is dropped, while arguments that do not concern the window are kept.
  EXPECT_EQ(lime::system::System::arguments(), (std::vector<std::string>{"--window-width=800", "x"}));
  WindowAttributes a;
  lime::system::System::parseArguments(a);
  EXPECT_EQ(a.width, 800);
  int ran = 0;
  // The entry point returns its own run count, so a result of 1 shows both that it ran once and
  // that its value is passed back.
  lime::system::System::registerEntryPoint("MurkleFest", [&] { return ++ran; });
  EXPECT_EQ(lime::system::System::runEntryPoint(), 1);
}

TEST(ClipboardTest, ScriptsReadAndWriteTheClipboardText) {
  // ASSERT ends the test here when the backend is not headless, before the clipboard is written.
  ASSERT_TRUE(lime::app::Backend::instance().isHeadless());
  auto clip = runtime::ClassValue::find("lime.system.Clipboard");
  ASSERT_TRUE(clip);
  // The escaped bytes are one two-byte UTF-8 character, so the round trip covers more than ASCII.
  clip->setField("text", runtime::Dynamic("copied \xc3\xa9"));
  EXPECT_EQ(clip->getField("text").toString(), "copied \xc3\xa9");
}

TEST(MessageBoxTest, HeadlessAlertsGoToStandardError) {
  ::testing::internal::CaptureStderr();
  lime::app::Backend::instance().showMessageBox("Error!", "Something broke");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error!: Something broke\n");
}

}  // namespace
