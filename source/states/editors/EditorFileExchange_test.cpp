// The editors' save and open exchange, with the dialogs answered by a scripted user and
// real files in a temporary folder.
#include "states/editors/EditorFileExchange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Anon.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "tests/support/ScriptedFileDialog.h"

namespace {

namespace fs = std::filesystem;
using openfl::net::FileReference;
using runtime::Dynamic;
using states::editors::EditorFileExchange;

// Gives a test its own folder, a scripted user and a record of traces. A test scripts the user's
// answer, starts an exchange, and calls deliver() to have the answer handed over; until then
// nothing has reached the exchange.
class EditorFileExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates the
    // tests within one process.
    folder =
        fs::temp_directory_path() / ("vorta-exchange-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The sink captures this fixture, so TearDown must take it off before the traces vector is
    // destroyed.
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    runtime::setTraceSink({});
    std::error_code ec;
    // With the error code passed in, a folder that cannot be removed does not throw out of the
    // clean-up.
    fs::remove_all(folder, ec);
  }
  std::string at(const std::string& name) const { return (folder / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens a file with the week editor's check; the accepted record and name land here.
  bool openWeek() {
    // Each outcome leaves its own mark: acceptance sets accepted and acceptedName, refusal counts
    // up refusals, and a cancelled or failed dialog touches neither.
    return exchange.open(
        [](const Dynamic& r) {
          return EditorFileExchange::present(r, "weekCharacters") && EditorFileExchange::present(r, "weekName");
        },
        [this](const Dynamic& r, const std::string& name) {
          accepted = r;
          acceptedName = name;
        },
        [this] { ++refusals; });
  }
  static void deliver() { FileReference::deliverAnswers(); }

  fs::path folder;
  openfl::testing::ScriptedFileDialog user;
  // Declared after user, so it is destroyed first and can still detach from an open dialog while
  // the scripted one exists.
  EditorFileExchange exchange;
  std::vector<std::string> traces;
  Dynamic accepted;
  std::string acceptedName;
  int refusals = 0;
};

TEST_F(EditorFileExchangeTest, ASaveWritesThePrintedRecordExactlyAndEndsSilently) {
  const Dynamic record = runtime::Json::parse(R"({"image":"menu_bf","position":[0,-5],"flipX":false,"scale":1.5})");
  user.choose(at("bf.json"));
  ASSERT_TRUE(exchange.save(record, "bf.json"));
  ASSERT_EQ(user.requests().size(), 1u);
  EXPECT_TRUE(user.requests()[0].save);
  EXPECT_EQ(user.requests()[0].defaultName, "bf.json");
  // The user has already chosen at this point, but the exchange learns of it only in deliver().
  EXPECT_TRUE(exchange.running()) << "the exchange runs until the answer is handed over";
  deliver();
  // The whole text is compared, so key order, tab indentation, the negative number and the missing
  // final newline are all fixed by this test.
  EXPECT_EQ(read(at("bf.json")),
            "{\n\t\"image\": \"menu_bf\",\n\t\"position\": [\n\t\t0,\n\t\t-5\n\t],\n\t\"flipX\": false,\n\t\"scale\": "
            "1.5\n}");
  EXPECT_EQ(exchange.file(), nullptr);
  // A successful save posts a notice but leaves no trace; only the failure path of saving traces.
  EXPECT_TRUE(traces.empty());
}

TEST_F(EditorFileExchangeTest, ACancelledSaveWritesNothingAndSaysNothing) {
  user.cancel();
  ASSERT_TRUE(exchange.save(runtime::Json::parse(R"({"a":1})"), "a.json"));
  deliver();
  EXPECT_EQ(exchange.file(), nullptr);
  EXPECT_TRUE(traces.empty());
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(EditorFileExchangeTest, AFailedSaveIsReportedNotPassedOffAsSaved) {
  // A folder stands where the file would go, so the write itself fails after the dialog.
  fs::create_directories(folder / "taken.json" / "inside");
  user.choose(at("taken.json"));
  ASSERT_TRUE(exchange.save(runtime::Json::parse(R"({"a":1})"), "a.json"));
  deliver();
  EXPECT_EQ(exchange.file(), nullptr);
  ASSERT_EQ(traces.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // reason after it open.
  EXPECT_EQ(traces[0].rfind("Problem saving file", 0), 0u) << traces[0];
}

TEST_F(EditorFileExchangeTest, ASecondExchangeWhileOneRunsIsIgnored) {
  // No answer is scripted yet, so the dialog stays open and the exchange keeps running through the
  // next two calls.
  ASSERT_TRUE(exchange.save(runtime::Json::parse(R"({"a":1})"), "first.json"));  // left open
  EXPECT_FALSE(exchange.save(runtime::Json::parse(R"({"b":2})"), "second.json"));
  EXPECT_FALSE(openWeek());
  EXPECT_EQ(user.requests().size(), 1u) << "no second dialog opens";
  user.choose(at("first.json"));
  // Answers the dialog that was left open with the choice just scripted. The first record is what
  // lands on disk, so the refused calls changed nothing.
  user.answerLater();
  deliver();
  EXPECT_EQ(read(at("first.json")), "{\n\t\"a\": 1\n}");
  EXPECT_FALSE(exchange.running());
  // This last exchange is never delivered; the destructor ends it with the fixture.
  EXPECT_TRUE(exchange.save(runtime::Json::parse(R"({"b":2})"), "second.json")) << "free again once answered";
}

TEST_F(EditorFileExchangeTest, AnOpenedRecordOfTheRightKindIsAcceptedUnderItsName) {
  // Bare keys, single quotes and the comma before the closing brace are not strict JSON, so this
  // passes only through the lenient parser.
  write("week2.json", "{weekCharacters: ['dad', 'bf', 'gf'], weekName: 'Two', extra: 3,}");
  user.choose(at("week2.json"));
  ASSERT_TRUE(openWeek());
  ASSERT_EQ(user.requests().size(), 1u);
  EXPECT_FALSE(user.requests()[0].save);
  EXPECT_EQ(user.requests()[0].filterDescription, "JSON");
  EXPECT_EQ(user.requests()[0].extensions, std::vector<std::string>{"json"});
  deliver();
  EXPECT_EQ(acceptedName, "week2");
  ASSERT_TRUE(accepted.asObject());
  EXPECT_EQ(accepted.asObject()->getField("extra"), Dynamic(3)) << "unknown keys are kept";
  EXPECT_EQ(traces, std::vector<std::string>{"Successfully loaded file: week2"});
  EXPECT_EQ(exchange.file(), nullptr);
}

TEST_F(EditorFileExchangeTest, ARefusedOpenKeepsTheEditedRecord) {
  struct Case {
    const char* what;
    const char* text;
    bool traced;
  };
  // The cases stop at different stages. The empty file is refused before parsing; the malformed
  // one throws in the parser and is the only one traced; the other three parse and then fail the
  // check, as a missing key, a null value and an array all make present() false.
  const Case cases[] = {
      {"another editor's file", R"({"dialogue": [{"text": "hi"}]})", false},
      {"a key present but null", R"({"weekCharacters": null, "weekName": "x"})", false},
      {"an empty file", "", false},
      {"not a record at all", "[1, 2]", false},
      {"a malformed file", "{\n\"weekName\": \"x\",\n  oops: [}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so marks left by the case before are cleared; otherwise the
    // count of 1 below would hold only for the first.
    traces.clear();
    accepted = Dynamic();
    refusals = 0;
    write("f.json", c.text);
    user.choose(at("f.json"));
    ASSERT_TRUE(openWeek());
    deliver();
    EXPECT_TRUE(accepted.isNull());
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(exchange.file(), nullptr);
    if (c.traced) {
      ASSERT_EQ(traces.size(), 1u);
      EXPECT_EQ(traces[0].rfind("Problem loading file: ", 0), 0u) << traces[0];
      EXPECT_NE(traces[0].find("on line 3"), std::string::npos) << "the reader's message names the line: " << traces[0];
    } else {
      EXPECT_TRUE(traces.empty());
    }
  }
}

TEST_F(EditorFileExchangeTest, ACancelledOrFailedOpenIsTracedAndChangesNothing) {
  user.cancel();
  ASSERT_TRUE(openWeek());
  deliver();
  user.fail("portal went away");
  // Opening again succeeds only because the cancel before it ended its exchange.
  ASSERT_TRUE(openWeek());
  deliver();
  EXPECT_EQ(traces, (std::vector<std::string>{"Cancelled file loading.", "Problem loading file"}));
  EXPECT_TRUE(accepted.isNull());
  // Refused is for a file that was chosen and turned down; a cancelled or failed dialog has no
  // such file and must not run it.
  EXPECT_EQ(refusals, 0);
  EXPECT_EQ(exchange.file(), nullptr);
}

TEST_F(EditorFileExchangeTest, AnAnswerAfterTheEditorIsGoneReachesNothing) {
  write("week2.json", R"({"weekCharacters": [], "weekName": "x"})");
  {
    EditorFileExchange gone;
    // With an empty check any record would be accepted, so if the answer still arrived, accepted
    // would be set and the test would fail. The inner scope destroys the exchange while its dialog
    // is open.
    ASSERT_TRUE(gone.open({}, [this](const Dynamic& r, const std::string&) { accepted = r; }));
  }
  user.choose(at("week2.json"));
  user.answerLater();
  deliver();
  EXPECT_TRUE(accepted.isNull());
  EXPECT_TRUE(traces.empty());
}

TEST(EditorFileExchangeName, OnlyATrailingJsonEndingIsCut) {
  // "json" and "a.js" are shorter than the ending and stay whole, ".json" alone leaves an empty
  // name, and the last five characters of "x.json.bak" are "n.bak", which do not match.
  const std::pair<const char*, const char*> cases[] = {
      {"week2.json", "week2"},      {"Dad.JSON", "Dad"}, {".json", ""}, {"json", "json"}, {"a.js", "a.js"}, {"", ""},
      {"x.json.bak", "x.json.bak"},
  };
  for (auto [chosen, name] : cases) EXPECT_EQ(EditorFileExchange::acceptedName(chosen), name) << chosen;
}

}  // namespace
