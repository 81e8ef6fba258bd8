// tripex-submit, the submit command F8 runs when no SUBMIT is on the PATH:
// the date stamped into the trip, the copy in the outbox, and every refusal
// leaving the folder as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"
#include "platform/os/system.h"
#include "platform/os/trip_lock.h"
#include "table_test.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "47110001.EXP";

CommandRun RunSubmit(const Scratch& scratch, std::vector<std::string> args,
                     const CommandOptions& options = {}) {
  args.insert(args.begin(), SubmitPath());
  return RunIn(scratch, args, options);
}

std::string SlotText(const DateTime& date) {
  return {static_cast<char>(date.month), static_cast<char>(date.day)};
}

std::string TripWithSlots(const std::string& slots) {
  std::string header = Header("4711", "260308", "Chicago");
  header.replace(320, slots.size(), slots);
  return TripBytes(header, {Item("260308", 'P', 'R', 9950, "Hotel"), Item("260309", 'C', 'F', 5)});
}

// Every file under the folder with its bytes, to see that nothing changed.
std::vector<std::string> Everything(const Scratch& scratch) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Dir())) {
    const std::string name = std::filesystem::relative(entry.path(), scratch.Dir()).string();
    entries.push_back(entry.is_directory() ? name + "/" : name + ": " + ReadBytes(entry.path()));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(SubmitTest, StampsTheFirstEmptySlotAndFilesTheStampedTrip) {
  const std::string two_filled = "\x03\x0f\x04\x01";
  for (const std::string& slots : {std::string(), two_filled}) {
    Scratch scratch;
    scratch.Write(kTrip, TripWithSlots(slots));
    const DateTime before = LocalNow();
    const CommandRun run = RunSubmit(scratch, {kTrip});
    const DateTime after = LocalNow();
    ASSERT_EQ(run.exit_status, 0) << run.errors;

    const std::string stamped = scratch.Read(kTrip);
    const std::string slot_field = stamped.substr(320, 10);
    // The run may straddle midnight: either day will do.
    const std::string blanks(8 - slots.size(), ' ');
    EXPECT_TRUE(slot_field == slots + SlotText(before) + blanks ||
                slot_field == slots + SlotText(after) + blanks)
        << testing::PrintToString(slot_field);
    EXPECT_EQ(stamped.substr(0, 320) + stamped.substr(330),
              TripWithSlots(slots).substr(0, 320) + TripWithSlots(slots).substr(330));

    const std::vector<std::string> copies = NamesIn(scratch.Path("SUBMITTED"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].size(), std::string(kTrip).size() + 16) << copies[0];
    EXPECT_EQ(copies[0].rfind(std::string(kTrip) + ".20", 0), 0u) << copies[0];
    EXPECT_EQ(scratch.Read("SUBMITTED/" + copies[0]), stamped);

    const std::string slot = slots.empty() ? "1" : "3";
    // "Submitted 47110001.EXP on YYYY-MM-DD (N of 5); copy in SUBMITTED/"
    EXPECT_EQ(run.output.rfind("Submitted 47110001.EXP on 20", 0), 0u) << run.output;
    EXPECT_TRUE(run.output.ends_with(" (" + slot + " of 5); copy in SUBMITTED/\n")) << run.output;
    EXPECT_EQ(run.output.size(), 66u) << run.output;
  }
}

// TRIPEX_NOW stands for now, as tripex's F8 sets it; another form stamps
// nothing.
TEST(SubmitTest, StampsTheTimeTripexNowGivesAndRefusesAnotherForm) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithSlots(""));
  CommandOptions given;
  given.environment = {"TRIPEX_NOW=2025-12-31 23:59:58"};
  const CommandRun run = RunSubmit(scratch, {kTrip}, given);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(scratch.Read(kTrip).substr(320, 2), "\x0c\x1f");
  EXPECT_EQ(NamesIn(scratch.Path("SUBMITTED")),
            std::vector<std::string>{std::string(kTrip) + ".20251231-235958"});
  EXPECT_EQ(run.output.rfind("Submitted 47110001.EXP on 2025-12-31 (1 of 5)", 0), 0u) << run.output;

  for (const char* bad : {"2025-02-30 10:00:00", "tomorrow", "2025-12-31"}) {
    const std::vector<std::string> before = Everything(scratch);
    CommandOptions options;
    options.environment = {std::string("TRIPEX_NOW=") + bad};
    const CommandRun refused = RunSubmit(scratch, {kTrip}, options);
    EXPECT_EQ(refused.exit_status, 2) << bad;
    EXPECT_NE(refused.errors.find("TRIPEX_NOW wants 'YYYY-MM-DD HH:MM:SS'"), std::string::npos)
        << refused.errors;
    EXPECT_EQ(Everything(scratch), before) << bad;
  }
}

TEST(SubmitTest, NeverReplacesAnEarlierCopyAndFilesWhereItIsTold) {
  Scratch scratch;
  std::filesystem::create_directory(scratch.Path("trips"));
  scratch.Write("trips/" + std::string(kTrip), TripWithSlots(""));
  // Two submissions within a second still give two copies.
  ASSERT_EQ(RunSubmit(scratch, {"trips/" + std::string(kTrip)}).exit_status, 0);
  const std::vector<std::string> first = NamesIn(scratch.Path("trips/SUBMITTED"));
  ASSERT_EQ(first.size(), 1u);
  const std::string first_copy = scratch.Read("trips/SUBMITTED/" + first[0]);
  ASSERT_EQ(RunSubmit(scratch, {"trips/" + std::string(kTrip)}).exit_status, 0);
  const std::vector<std::string> both = NamesIn(scratch.Path("trips/SUBMITTED"));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(scratch.Read("trips/SUBMITTED/" + first[0]), first_copy);
  EXPECT_NE(scratch.Read("trips/SUBMITTED/" + both[1]), first_copy);
  EXPECT_EQ(scratch.Read("trips/SUBMITTED/" + both[1]),
            scratch.Read("trips/" + std::string(kTrip)));
  const std::string trip = scratch.Read("trips/" + std::string(kTrip));
  EXPECT_NE(trip[322], ' ');
  EXPECT_EQ(trip.substr(324, 6), "      ");

  // --outbox names the folder; SUBMITTED is then left alone.
  ASSERT_EQ(RunSubmit(scratch, {"--outbox", "sent", "trips/" + std::string(kTrip)}).exit_status, 0);
  EXPECT_EQ(NamesIn(scratch.Path("sent")).size(), 1u);
  EXPECT_EQ(NamesIn(scratch.Path("trips/SUBMITTED")).size(), 2u);
}

// A trip is named as tripex takes it: ".EXP" is added to a name without it.
TEST(SubmitTest, TakesATripNameWithoutItsSuffix) {
  for (const std::string folder : {"", "trips/"}) {
    Scratch scratch;
    if (!folder.empty()) std::filesystem::create_directory(scratch.Path("trips"));
    scratch.Write(folder + kTrip, TripWithSlots(""));
    const CommandRun run = RunSubmit(scratch, {folder + "47110001"});
    ASSERT_EQ(run.exit_status, 0) << folder << ": " << run.errors;
    EXPECT_EQ(run.output.rfind("Submitted " + folder + "47110001.EXP on 20", 0), 0u) << run.output;
    EXPECT_NE(scratch.Read(folder + kTrip).substr(320, 2), "  ") << folder;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path(folder + "47110001"))) << folder;
    EXPECT_EQ(NamesIn(scratch.Path(folder + "SUBMITTED")).size(), 1u) << folder;
  }
}

// The receipts that tripex keeps beside a trip go with its copy, each
// submission in a folder of its own; the trip's own receipts stay.
TEST(SubmitTest, FilesTheTripsReceiptsWithItsCopy) {
  Scratch scratch;
  std::filesystem::create_directories(scratch.Path("trips/RECEIPTS/47110001.EXP"));
  std::filesystem::create_directories(scratch.Path("trips/RECEIPTS/47110002.EXP"));
  std::filesystem::create_directories(scratch.Path("trips/RECEIPTS/47110001.EXP/old"));
  scratch.Write("trips/" + std::string(kTrip), TripWithSlots(""));
  const std::vector<std::pair<std::string, std::string>> receipts = {
      {"260308-R-149.00-1.pdf", "%PDF folio"},
      {"260309-D-41.20-1.jpg", std::string("\xff\xd8\0x", 4)}};
  for (const auto& [name, bytes] : receipts) {
    scratch.Write("trips/RECEIPTS/47110001.EXP/" + name, bytes);
  }
  scratch.Write("trips/RECEIPTS/47110001.EXP/.260310-L-9.00-1.png.Ab12Cd", "a copy cut short");
  scratch.Write("trips/RECEIPTS/47110002.EXP/260401-C-20.00-1.png", "another trip's");

  CommandRun run = RunSubmit(scratch, {"trips/" + std::string(kTrip)});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(run.output.ends_with(" (1 of 5); copy+2 receipts in trips/SUBMITTED/\n"))
      << run.output;
  std::vector<std::string> filed = NamesIn(scratch.Path("trips/SUBMITTED"));
  ASSERT_EQ(filed.size(), 2u);
  const std::string copy = filed[0];
  EXPECT_EQ(filed[1], copy + ".receipts");
  EXPECT_EQ(NamesIn(scratch.Path("trips/SUBMITTED/" + filed[1])),
            (std::vector<std::string>{receipts[0].first, receipts[1].first}));
  for (const auto& [name, bytes] : receipts) {
    EXPECT_EQ(scratch.Read("trips/SUBMITTED/" + filed[1] + "/" + name), bytes) << name;
    EXPECT_EQ(scratch.Read("trips/RECEIPTS/47110001.EXP/" + name), bytes) << name;
  }

  // A second submission files them again beside its own copy.
  run = RunSubmit(scratch, {"--outbox", "trips/SUBMITTED", "trips/" + std::string(kTrip)});
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  filed = NamesIn(scratch.Path("trips/SUBMITTED"));
  ASSERT_EQ(filed.size(), 4u);
  EXPECT_EQ(NamesIn(scratch.Path("trips/SUBMITTED/" + filed[3])).size(), 2u) << filed[3];

  // One receipt: the message says so in the singular.
  Scratch one;
  one.Write(kTrip, TripWithSlots(""));
  std::filesystem::create_directories(one.Path("RECEIPTS/47110001.EXP"));
  one.Write("RECEIPTS/47110001.EXP/a.png", "png");
  run = RunSubmit(one, {kTrip});
  EXPECT_TRUE(run.output.ends_with(" (1 of 5); copy+1 receipt in SUBMITTED/\n")) << run.output;
  // Nine receipts still fit the 76 characters of the line F8 shows.
  for (int n = 2; n <= 9; ++n) {
    one.Write("RECEIPTS/47110001.EXP/" + std::to_string(n) + ".png", "png");
  }
  run = RunSubmit(one, {kTrip});
  EXPECT_TRUE(run.output.ends_with(" (2 of 5); copy+9 receipts in SUBMITTED/\n")) << run.output;
  EXPECT_LE(run.output.size(), 76u + 1) << run.output;
}

// A receipt that cannot be read, or a name in the outbox already taken,
// stops the submission before anything is changed or taken back.
TEST(SubmitTest, AReceiptThatCannotBeFiledChangesNothing) {
  Scratch scratch;
  scratch.Write(kTrip, TripWithSlots(""));
  std::filesystem::create_directories(scratch.Path("RECEIPTS/47110001.EXP"));
  scratch.Write("RECEIPTS/47110001.EXP/a.pdf", "%PDF");
  scratch.Write("RECEIPTS/47110001.EXP/b.png", "png");
  std::filesystem::permissions(scratch.Path("RECEIPTS/47110001.EXP/b.png"),
                               std::filesystem::perms::none);
  std::vector<std::string> before = Everything(scratch);
  CommandOptions options;
  options.unprivileged = true;
  if (geteuid() == 0 && chown(scratch.Dir().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
    ADD_FAILURE() << "cannot hand the scratch folder over";
  }
  CommandRun run = RunSubmit(scratch, {kTrip}, options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "tripex-submit: cannot read RECEIPTS/47110001.EXP/b.png: Permission denied; nothing "
            "was changed\n");
  EXPECT_EQ(Everything(scratch), before);
  std::filesystem::permissions(scratch.Path("RECEIPTS/47110001.EXP/b.png"),
                               std::filesystem::perms::owner_all);

  // The receipts' folder of this second's copy is there already (a hand
  // made it): it is never filled, and the copy is taken back.
  std::filesystem::remove(scratch.Path("RECEIPTS/47110001.EXP/b.png"));
  std::filesystem::create_directories(scratch.Path("SUBMITTED"));
  const std::time_t now = std::time(nullptr);
  for (std::time_t second = now; second < now + 3; ++second) {
    std::tm local{};
    localtime_r(&second, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::create_directory(
        scratch.Path("SUBMITTED/" + std::string(kTrip) + "." + stamp + ".receipts"));
  }
  before = Everything(scratch);
  run = RunSubmit(scratch, {kTrip});
  EXPECT_EQ(run.exit_status, 1) << run.output;
  EXPECT_NE(run.errors.find(".receipts: File exists; nothing was changed"), std::string::npos)
      << run.errors;
  EXPECT_EQ(Everything(scratch), before);
}

// A receipt put in by hand as a link is filed as the file it names; a
// link that names nothing and a FIFO cannot be read, and stop the
// submission with their names instead of being left out without a word.
TEST(SubmitTest, ReceiptsThatAreLinksOrFifosAreFiledOrRefusedNeverLeftOut) {
  struct Case {
    const char* what;
    std::function<void(const Scratch&, const std::string&)> make;
    int exit_status;
    std::string said;  // the end of standard output, or all of standard error
  };
  const Case cases[] = {
      {"a link to a file outside the folder",
       [](const Scratch& s, const std::string& at) {
         s.Write("folio.pdf", "%PDF folio");
         std::filesystem::create_symlink(s.Path("folio.pdf"), at);
       },
       0, " (1 of 5); copy+1 receipt in SUBMITTED/\n"},
      {"a link that names nothing",
       [](const Scratch& s, const std::string& at) {
         std::filesystem::create_symlink(s.Path("gone.pdf"), at);
       },
       1,
       "tripex-submit: cannot read RECEIPTS/47110001.EXP/a.pdf: No such file or directory; "
       "nothing was changed\n"},
      {"a FIFO",
       [](const Scratch&, const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, 1,
       "tripex-submit: cannot read RECEIPTS/47110001.EXP/a.pdf: Not a regular file; nothing was "
       "changed\n"},
  };
  ForEachCase(cases, &Case::what, [](const Case& c) {
    Scratch scratch;
    const std::string trip = TripWithSlots("");
    scratch.Write(kTrip, trip);
    std::filesystem::create_directories(scratch.Path("RECEIPTS/47110001.EXP"));
    c.make(scratch, scratch.Path("RECEIPTS/47110001.EXP/a.pdf"));
    const CommandRun run = RunSubmit(scratch, {kTrip});
    EXPECT_EQ(run.exit_status, c.exit_status) << run.errors;
    if (c.exit_status == 0) {
      EXPECT_TRUE(run.output.ends_with(c.said)) << run.output;
      const std::vector<std::string> filed = NamesIn(scratch.Path("SUBMITTED"));
      ASSERT_EQ(filed.size(), 2u);
      EXPECT_EQ(scratch.Read("SUBMITTED/" + filed[1] + "/a.pdf"), "%PDF folio");
      EXPECT_FALSE(std::filesystem::is_symlink(scratch.Path("SUBMITTED/" + filed[1] + "/a.pdf")));
    } else {
      EXPECT_EQ(run.errors, c.said);
      EXPECT_EQ(scratch.Read(kTrip), trip);
      EXPECT_FALSE(scratch.Exists("SUBMITTED"));
    }
  });
}

TEST(SubmitTest, RefusalsChangeNothingAndSayWhy) {
  const std::string all_filled = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
  struct Case {
    const char* what;
    std::string trip;  // empty: there is none
    bool read_only = false;
    bool outbox_there = false;
    std::string message;
  };
  const Case cases[] = {
      {"all five slots filled", TripWithSlots(all_filled), false, false,
       "47110001.EXP has all five submission dates filled; nothing was changed"},
      {"a text file", std::string(400, 'x'), false, false,
       "47110001.EXP is not a trip file: its header holds no start date; nothing was changed"},
      {"a cut trip", TripWithSlots("").substr(0, 360), false, false,
       "47110001.EXP is not a trip file: item 1 is cut short"},
      {"no such file", "", false, false, "cannot read 47110001.EXP: No such file or directory"},
      {"a read-only folder", TripWithSlots(""), true, false,
       "cannot make the folder SUBMITTED: Permission denied; nothing was changed"},
      {"a read-only folder with its outbox there", TripWithSlots(""), true, true,
       "cannot write 47110001.EXP: Permission denied; nothing was changed"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    if (!c.trip.empty()) scratch.Write(kTrip, c.trip);
    if (c.outbox_there) {
      std::filesystem::create_directory(scratch.Path("SUBMITTED"));
      std::filesystem::permissions(scratch.Path("SUBMITTED"), std::filesystem::perms::all);
    }
    if (c.read_only) {
      if (geteuid() == 0 && chown(scratch.Dir().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
        ADD_FAILURE() << "cannot hand the scratch folder over";
      }
      std::filesystem::permissions(scratch.Dir(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
    }
    const std::vector<std::string> before = Everything(scratch);
    CommandOptions options;
    options.unprivileged = c.read_only;
    const CommandRun run = RunSubmit(scratch, {kTrip}, options);
    EXPECT_EQ(run.exit_status, 1) << c.what;
    EXPECT_NE(run.errors.find("tripex-submit: " + c.message), std::string::npos)
        << c.what << ": " << run.errors;
    EXPECT_EQ(run.output, "") << c.what;
    EXPECT_EQ(Everything(scratch), before) << c.what;
    std::filesystem::permissions(scratch.Dir(), std::filesystem::perms::owner_all);
  }
}

// A trip open in tripex is left alone, unless the tripex that holds it
// started the command and handed it the lock.
TEST(SubmitTest, RespectsTheTripsLockUnlessItsHolderHandsItDown) {
  const std::string host = ThisTripLockHolder().host;
  const std::string held = host + " " + std::to_string(getpid());  // alive: this test
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  struct Case {
    const char* what;
    std::string lock;                      // the lock file found; empty: none
    std::vector<std::string> environment;  // what the command is started with
    bool submitted;
    bool lock_stays = true;
  };
  const Case cases[] = {
      {"no lock", "", {}, true, false},
      {"left by a run that is gone", host + " " + std::to_string(gone) + "\n", {}, true, false},
      {"held by a live run", held + "\n", {}, false},
      {"held by another host", "elsewhere 1\n", {}, false},
      {"held by a run that handed down another lock",
       held + "\n",
       {std::string(kTripLockVariable) + "=" + host + " 1"},
       false},
      {"held by the run that started it",
       held + "\n",
       {std::string(kTripLockVariable) + "=" + held},
       true},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    scratch.Write(kTrip, TripWithSlots(""));
    if (!c.lock.empty()) scratch.Write("47110001.LCK", c.lock);
    const std::vector<std::string> before = Everything(scratch);
    CommandOptions options;
    options.environment = c.environment;
    const CommandRun run = RunSubmit(scratch, {kTrip}, options);
    if (c.submitted) {
      EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.errors;
      EXPECT_NE(scratch.Read(kTrip), TripWithSlots("")) << c.what;
      EXPECT_EQ(NamesIn(scratch.Path("SUBMITTED")).size(), 1u) << c.what;
    } else {
      EXPECT_EQ(run.exit_status, 1) << c.what;
      const std::string holder = c.lock.substr(0, c.lock.find(' '));
      EXPECT_NE(
          run.errors.find("tripex-submit: 47110001.EXP is in use on " + holder + " by process "),
          std::string::npos)
          << c.what << ": " << run.errors;
      EXPECT_NE(run.errors.find("(lock file 47110001.LCK); nothing was changed"), std::string::npos)
          << c.what << ": " << run.errors;
      EXPECT_EQ(Everything(scratch), before) << c.what;
    }
    // The holder's lock stays as it was; a lock of its own is let go.
    if (!c.lock_stays) {
      EXPECT_FALSE(std::filesystem::exists(scratch.Path("47110001.LCK"))) << c.what;
    } else {
      EXPECT_EQ(scratch.Read("47110001.LCK"), c.lock) << c.what;
    }
  }
}

// The example folder, whose settings open 12340001.EXP at once.
void CopyExamples(const Scratch& scratch) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TRIPEX_SOURCE_DIR) / "examples")) {
    std::filesystem::copy(entry.path(), scratch.Path(entry.path().filename().string()));
  }
}

// The submission is stamped with the run's clock: a scripted run's F8 gives
// the --now date whatever day it runs.
TEST(SubmitTest, F8InTheExampleTripStampsItWithTheRunsClock) {
  Scratch scratch;
  CopyExamples(scratch);
  RunOptions options;
  options.environment = {"PATH=/usr/bin:/bin"};  // no SUBMIT of a site's own
  options.now = "2026-03-20 10:15:30";
  // The example settings open the trip at once; F8 goes back to the list.
  const RunResult run = RunTripex(scratch, "<F8><Down><Enter>", options);
  EXPECT_NE(run.Final().Row(25).find("Submissions(1-5): 3/15  3/20 "), std::string::npos)
      << run.Final().Row(25);
  const std::vector<std::string> copies = NamesIn(scratch.Path("SUBMITTED"));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].rfind("12340001.EXP.20260320-1015", 0), 0u) << copies[0];
  EXPECT_EQ(scratch.Read("SUBMITTED/" + copies[0]), scratch.Read("12340001.EXP"));
  // What tripex-submit did shows before the grid closes.
  EXPECT_TRUE(run.WaitShowed("Submitted 12340001.EXP on 2026-03-20 (2 of 5)")) << run.error_output;
}

// F8 shows what the command did: its last line of errors, or its status,
// when it failed; its last line of output when it worked.
TEST(SubmitTest, F8ShowsWhatTheSubmitCommandSaid) {
  const struct {
    const char* script;
    const char* shown;
  } cases[] = {
      {"echo checking; echo 'SUBMIT: the outbox is full' >&2; exit 1",
       "SUBMIT: the outbox is full"},
      {"echo 'sent, but'; exit 3", "SUBMIT Failed: status 3"},
      {"echo 'queued 12340001.EXP as job 7'", "queued 12340001.EXP as job 7"},
  };
  for (const auto& c : cases) {
    Scratch scratch, bin;
    CopyExamples(scratch);
    bin.Write("SUBMIT", std::string("#!/bin/sh\n") + c.script + "\n");
    std::filesystem::permissions(bin.Path("SUBMIT"), std::filesystem::perms::owner_all);
    RunOptions options;
    options.environment = {"PATH=" + bin.Dir().string() + ":/usr/bin:/bin"};
    const RunResult run = RunTripex(scratch, "<F8>", options);
    EXPECT_TRUE(run.WaitShowed(c.shown)) << c.script << "\n" << run.error_output;
    // Then the grid has closed: the trip list shows.
    EXPECT_TRUE(run.Final().Contains("12340001.EXP")) << c.script;
    EXPECT_FALSE(run.Final().Contains("Submissions(1-5)")) << c.script;
  }

  // A message longer than a row is shown whole, wrapped at blanks.
  {
    Scratch scratch, bin;
    CopyExamples(scratch);
    bin.Write("SUBMIT",
              "#!/bin/sh\necho 'SUBMIT: 12340001.EXP was not filed: the outbox "
              "/srv/expenses/outbox is full; ask the office to empty it' >&2; exit 1\n");
    std::filesystem::permissions(bin.Path("SUBMIT"), std::filesystem::perms::owner_all);
    RunOptions options;
    options.environment = {"PATH=" + bin.Dir().string() + ":/usr/bin:/bin"};
    const RunResult run = RunTripex(scratch, "<F8>", options);
    EXPECT_TRUE(run.WaitShowedRows(
        {"SUBMIT: 12340001.EXP was not filed: the outbox /srv/expenses/outbox is full;",
         "ask the office to empty it"}))
        << run.error_output;
  }

  // tripex-submit's own refusal: a file stands where its folder would go.
  Scratch scratch;
  CopyExamples(scratch);
  scratch.Write("SUBMITTED", "in the way");
  RunOptions options;
  options.environment = {"PATH=/usr/bin:/bin"};
  const RunResult run = RunTripex(scratch, "<F8>", options);
  EXPECT_TRUE(run.WaitShowed("tripex-submit: cannot make the folder SUBMITTED"))
      << run.error_output;
}

TEST(SubmitTest, AnswersHelpVersionAndWrongArguments) {
  Scratch scratch;
  const CommandRun help = RunSubmit(scratch, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.output.find("usage: tripex-submit [--outbox DIR] TRIPFILE"), std::string::npos);
  const CommandRun version = RunSubmit(scratch, {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.output, std::string("tripex-submit ") + TRIPEX_VERSION + "\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"A.EXP", "B.EXP"}, {"--outbox"}, {"--bogus", "A.EXP"}}) {
    const CommandRun run = RunSubmit(scratch, args);
    EXPECT_EQ(run.exit_status, 2) << testing::PrintToString(args);
    EXPECT_NE(run.errors, "") << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace tripex::e2e
