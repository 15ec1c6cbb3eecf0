// accrua-cli batch, run as a program: each line's result is the single run's
// JSON with its line number, in input order whatever the number of jobs; bad
// lines give their own results; CSV in and out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace accrua {
namespace {

using Json = nlohmann::ordered_json;
using testing::lines;
using testing::runCli;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

class BatchCli : public ::testing::Test {
 protected:
  std::string input(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  testing::ScratchFolder scratch_;
  const std::filesystem::path dir_ = scratch_.path();
};

// The single run's JSON result (given --format json) as a batch line gives
// it: "line" after the version, and the inputs without the format.
std::string withLine(const std::string& single, std::size_t line) {
  Json result = Json::parse(single);
  result["inputs"].erase("format");
  Json batch = {{"version", result["version"]}, {"line", line}};
  for (const auto& [name, value] : result.items()) {
    if (name != "version") batch[name] = value;
  }
  return batch.dump();
}

TEST_F(BatchCli, EachLineGivesTheSingleRunsResultInOrder) {
  struct Case {
    std::string json;  // the input line
    Args args;         // the same command line
  };
  const std::vector<Case> cases = {
      {R"({"command":"loan","principal":"100000","rate":"6","years":"30"})",
       {"loan", "--principal", "100000", "--rate", "6", "--years", "30"}},
      {R"({"command":"savings","deposit":"1000","rate":"5","compounded":"quarterly","years":1,"schedule":true})",
       {"savings", "--deposit", "1000", "--rate", "5", "--compounded", "quarterly", "--years", "1", "--schedule"}},
      {R"({"command":"loan","principal":"0","rate":"6","years":"1"})",
       {"loan", "--principal", "0", "--rate", "6", "--years", "1"}},
      {R"({"command":"loan","principal":"abc","rate":"6","years":"30"})",
       {"loan", "--principal", "abc", "--rate", "6", "--years", "30"}},
      {R"({"command":"loan","principal":"1000","rate":"6","years":"1","months":"-12"})",
       {"loan", "--principal", "1000", "--rate", "6", "--years", "1", "--months", "-12"}},
      {R"({"command":"daily","principal":"10000","rate":"8","start":"01/15/1998","receive":"03/15/1998",)"
       R"("report":"preview"})",
       {"daily", "--principal", "10000", "--rate", "8", "--start", "01/15/1998", "--receive", "03/15/1998", "--report",
        "preview"}},
      {R"({"command":"savings","deposit":"\u20ac\u0436","rate":"5","years":"1"})",
       {"savings", "--deposit", "\u20ac\u0436", "--rate", "5", "--years", "1"}},
  };
  std::string text;
  for (const Case& c : cases) text += c.json + "\n";
  const testing::CliRun run = runCli({"batch", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);  // four of the lines stop
  EXPECT_EQ(run.err, "");
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].json);
    Args single = cases[k].args;
    single.insert(single.end(), {"--format", "json"});
    EXPECT_EQ(got[k], withLine(runCli(single).out, k + 1));
  }
  // The typed text reaches the message once as UTF-8 (in capitals, as the
  // field makes them), not encoded twice.
  const Json last = Json::parse(got.back());
  EXPECT_EQ(last["fields"]["Amount Deposited"], "\u20ac\u0416");
  EXPECT_EQ(last["messages"][0]["text"], "\"\u20ac\u0416\" is not a valid value!");
}

TEST_F(BatchCli, ABadLineGivesItsOwnErrorAndTheBatchGoesOn) {
  const std::string text =
      "{\"command\":\"loan\",\"principal\":\"1000\",\"rate\":\"6\",\"years\":\"1\"}\n"
      "\n"
      "not json\n"
      "{\"command\":\"loan\",\"rate\":\"6\"}\n"
      "{\"command\":\"mortgage\"}\n"
      "{\"principal\":\"1\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"pdf\":\"x.pdf\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1\",\"rate\":\"6\",\"schedule\":\"yes\"}\n"
      "{\"command\":\"loan\",\"principal\":1.5,\"rate\":\"6\"}\n"
      "{\"command\":\"loan\",\"principal\":\"1000\",\"rate\":\"6\",\"years\":\"1\",\"rate\":\"7\"}\n"
      "{\"command\":\"loan\",\"command\":\"savings\",\"deposit\":\"1000\",\"rate\":\"5\",\"years\":\"1\"}\n"
      "{\"command\":\"savings\",\"deposit\":\"1000\",\"rate\":\"5\",\"years\":\"1\"}\n";
  const testing::CliRun run = runCli({"batch", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 11u);
  const struct {
    std::size_t line;
    Json command;
    const char* error;
  } errors[] = {
      {3, nullptr, "the line is not a JSON object"},
      {4, "loan", "--principal is required"},
      {5, "mortgage", "unknown command \"mortgage\""},
      {6, nullptr, "no command given"},
      // A batch writes no files of its own either, so the message does not
      // send the reader to a batch --pdf that is refused too.
      {7, "loan", "--pdf cannot be given in a batch line: a batch writes only its result lines"},
      {8, "loan", "--schedule must be true or false, not \"yes\""},
      {9, "loan", "the value of \"principal\" must be a text, true or false"},
      // A name given twice is refused as on the command line (and in a CSV
      // header), never settled silently by taking one of the two values.
      {10, "loan", "option --rate given twice"},
      {11, nullptr, "\"command\" given twice"},
  };
  for (std::size_t k = 0; k < std::size(errors); ++k) {
    SCOPED_TRACE(errors[k].error);
    const Json result = Json::parse(got[k + 1]);
    EXPECT_EQ(result["line"], errors[k].line);
    EXPECT_EQ(result["command"], errors[k].command);
    EXPECT_EQ(result["error"], errors[k].error);
    EXPECT_EQ(result["status"], 2);
  }
  EXPECT_EQ(Json::parse(got[0])["status"], 0);
  EXPECT_EQ(Json::parse(got[10])["line"], 12);
  EXPECT_EQ(Json::parse(got[10])["status"], 0);
}

TEST_F(BatchCli, StatusZeroOnlyWhenEveryLineEndsWithResults) {
  const std::string good = "{\"command\":\"daily\",\"principal\":\"100\",\"rate\":\"8\",\"days\":\"3\"}\n";
  EXPECT_EQ(runCli({"batch", "-"}, {}, input("good.jsonl", good + good)).status, 0);
  EXPECT_EQ(runCli({"batch", input("empty.jsonl", "")}).status, 0);
  const std::string stopped = "{\"command\":\"daily\",\"principal\":\"0\",\"rate\":\"8\",\"days\":\"3\"}\n";
  EXPECT_EQ(runCli({"batch", "-"}, {}, input("bad.jsonl", good + stopped + good)).status, 1);
}

TEST_F(BatchCli, ReadsCsvWithAHeaderOfOptionNames) {
  const std::string text =
      "command,principal,rate,years,payment,schedule\n"
      "loan,100000,6,30,,false\n"
      "loan,\"1,000\",6,1,,\n"
      "loan,\"100\n000\",6,30,,\n"
      "loan,1000,6\n"
      "savings,1000,5,1,,\n";
  const testing::CliRun run = runCli({"batch", "--command", "loan", input("in.csv", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 5u);
  const Json first = Json::parse(got[0]);
  EXPECT_EQ(first["line"], 2);
  EXPECT_EQ(first["fields"]["Total Interest Paid"], "115838.45");
  EXPECT_EQ(first["inputs"].dump(), R"({"principal":"100000","rate":"6","years":"30"})");
  const Json comma = Json::parse(got[1]);
  EXPECT_EQ(comma["messages"][0]["text"], "\"1,000\" is not a valid value!");
  // A quoted field over two lines: the record starts on line 4, the next on 6.
  const Json broken = Json::parse(got[2]);
  EXPECT_EQ(broken["line"], 4);
  EXPECT_EQ(broken["inputs"]["principal"], "100\n000");
  const Json short_ = Json::parse(got[3]);
  EXPECT_EQ(short_["line"], 6);
  EXPECT_EQ(short_["error"], "the line has 3 fields, the header 6");
  const Json savings = Json::parse(got[4]);
  EXPECT_EQ(savings["error"], "unknown option --principal");
}

TEST_F(BatchCli, WritesCsvRowsUnderOneHeader) {
  const std::string text =
      "{\"command\":\"loan\",\"principal\":\"100000\",\"rate\":\"6\",\"years\":\"30\"}\n"
      "{\"command\":\"savings\",\"deposit\":\"1,000\",\"rate\":\"5\"}\n"
      "{\"command\":\"daily\",\"principal\":\"1\"}\n";
  const testing::CliRun run = runCli({"batch", "--format", "csv", input("in.jsonl", text)});
  EXPECT_EQ(run.status, 1);
  const Lines got = lines(run.out);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0],
            "line,command,status,enabled,fault,error,messages,Principal Balance,Interest Rate,Payment Amount,"
            "Number of Years,Number of Months,Payment Answer,Years Answer,Months Answer,Total Payments Paid,"
            "Total Principal Paid,Total Interest Paid,Total Number of Payments,Amount Deposited,Compounded,Years,"
            "Months,Interest Accrued,Ending Balance,Start Date,Receive Date,Number of Days,Daily Rate,"
            "Interest Per Period,Principal Payment,Remaining Balance");
  EXPECT_EQ(got[1],
            "1,loan,0,true,,,,100000.00,6,599.55,30,1,599.55,30,1,215838.45,100000.00,115838.45,361,,,,,,,,,,,,,");
  EXPECT_EQ(got[2],
            "2,savings,1,false,,,\"Error: \"\"1,000\"\" is not a valid value!\",,5,,,,,,,,,,,\"1,000\",Bi-Yearly,0,0,"
            "0.00,0.00,,,,,,,");
  EXPECT_EQ(got[3], "3,daily,2,,,--rate is required,,,,,,,,,,,,,,,,,,,,,,,,,,");
}

TEST_F(BatchCli, TheOrderAndTheResultsDoNotDependOnTheJobs) {
  // Slow lines (a thousand years of monthly savings) among quick ones, so
  // that later lines finish first on many threads.
  std::string text;
  for (int i = 0; i < 400; ++i) {
    if (i % 50 == 7) {
      text += "{\"command\":\"savings\",\"deposit\":\"" + std::to_string(1000 + i) +
              "\",\"rate\":\"3\",\"compounded\":\"monthly\",\"years\":\"900\"}\n";
    } else {
      text += "{\"command\":\"loan\",\"principal\":\"" + std::to_string(5000 + 37 * i) +
              "\",\"rate\":\"7\",\"years\":\"" + std::to_string(1 + i % 30) + "\"}\n";
    }
  }
  const std::string file = input("in.jsonl", text);
  const testing::CliRun one = runCli({"batch", "--jobs", "1", file});
  const testing::CliRun many = runCli({"batch", "--jobs=8", file});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.out, one.out);
  const Lines got = lines(many.out);
  ASSERT_EQ(got.size(), 400u);
  for (std::size_t k = 0; k < got.size(); k += 57) EXPECT_EQ(Json::parse(got[k])["line"], k + 1);
}

TEST_F(BatchCli, WrongBatchCommandLinesAreUsageErrors) {
  const std::string file = input("in.jsonl", "");
  const struct {
    Args args;
    const char* problem;
  } cases[] = {
      {{"batch"}, "accrua-cli batch: the input file (or - for standard input) is required"},
      {{"batch", file, file}, nullptr},
      {{"batch", "--jobs", "0", file}, "accrua-cli batch: --jobs must be a whole number from 1 to 1024, not \"0\""},
      {{"batch", "--format", "text", file}, "accrua-cli batch: --format must be json or csv, not \"text\""},
      {{"batch", "--command", "mortgage", file},
       "accrua-cli batch: --command must be loan, savings or daily, not \"mortgage\""},
      {{"batch", "--schedule", file}, "accrua-cli batch: unknown option --schedule"},
      {{"batch", "--jobs", "2", "--jobs=3", file}, "accrua-cli batch: option --jobs given twice"},
      {{"batch", "--format"}, "accrua-cli batch: option --format needs a value"},
      {{"batch", (dir_ / "missing.jsonl").string()}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const testing::CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    if (c.problem) {
      EXPECT_EQ(lines(run.err).at(0), c.problem);
    }
  }
}

// A header naming a column twice is refused on each line as a JSON line
// naming it twice is, never settled by taking one of the two cells.
TEST_F(BatchCli, ACsvHeaderNamingAColumnTwiceIsRefused) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"command,principal,rate,rate,years\nloan,100000,6,7,30\n", "option --rate given twice"},
      {"command,command,deposit,rate,years\nloan,savings,1000,5,1\n", "\"command\" given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const testing::CliRun run = runCli({"batch", input("in.csv", c.text)});
    EXPECT_EQ(run.status, 1);
    const Lines got = lines(run.out);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Json::parse(got[0])["error"], c.error);
    EXPECT_EQ(Json::parse(got[0])["status"], 2);
  }
}

// An input that opens but cannot be read (a folder) is a usage error that
// says why, not an empty batch ending with status 0.
TEST_F(BatchCli, AnInputThatCannotBeReadIsAUsageError) {
  const std::string folder = dir_.string();
  const struct {
    const char* name;
    Args args;
    std::string input;  // standard input
    std::string problem;
  } cases[] = {
      {"a folder named", {"batch", folder}, "", "accrua-cli batch: cannot read \"" + folder + "\": Is a directory"},
      {"a folder as standard input",
       {"batch", "-"},
       folder,
       "accrua-cli batch: cannot read standard input: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliRun run = runCli(c.args, {}, c.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.problem + "\n");
  }
}

}  // namespace
}  // namespace accrua
