// The test programs' main. Besides GoogleTest's own report it names every test that
// skipped itself and, when some did and none failed, ends with the line CTest reads to
// report the program as skipped rather than passed.
// On Windows a watchdog ends a program that reaches its time limit before the session's
// own guard kills it, naming the test and what it was waiting for. Natively the guards are
// processor time and a far wall-clock bound, each saying why it ended the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "test_awaiting.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// Keeps the name of the running test where the watchdog can read it.
class TNameKeeper : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    vx::testing::TAwaitingNote& n = vx::testing::AwaitingNote();
    std::lock_guard<std::mutex> g(n.lock);
    n.test = std::string(info.test_suite_name()) + "." + info.name();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    vx::testing::TAwaitingNote& n = vx::testing::AwaitingNote();
    std::lock_guard<std::mutex> g(n.lock);
    n.test = "(between tests)";
  }
};

// The session's guard (scripts/wine-exec) kills the program at VORNIX_TEST_LIMIT seconds;
// half a minute before that the program ends itself with a report.
class TWatchdog {
 public:
  TWatchdog() {
    const char* limit = std::getenv("VORNIX_TEST_LIMIT");
    long seconds = limit ? std::atol(limit) : 0;
    if (seconds <= 60) return;
    ms_ = static_cast<DWORD>(seconds - 30) * 1000;
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (stop_) thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  // Ended and joined before the program ends: a thread still starting while the process
  // goes has crashed Wine.
  ~TWatchdog() {
    if (thread_) {
      SetEvent(stop_);
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
    if (stop_) CloseHandle(stop_);
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* w = static_cast<TWatchdog*>(self);
    if (WaitForSingleObject(w->stop_, w->ms_) != WAIT_TIMEOUT) return 0;
    std::string test, doing;
    {
      vx::testing::TAwaitingNote& n = vx::testing::AwaitingNote();
      std::lock_guard<std::mutex> g(n.lock);
      test = n.test.empty() ? "(before the first test)" : n.test;
      doing = !n.what.empty() ? "while waiting for " + n.what
              : !n.last.empty() ? "at work between waits (the last was for " + n.last + ")"
                                : "before its first wait";
    }
    std::fflush(stdout);
    std::fprintf(stderr, "\nvornix-test: %s reached the program's time limit (%lu s) %s\n", test.c_str(),
                 static_cast<unsigned long>(w->ms_ / 1000), doing.c_str());
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
    return 0;
  }
  DWORD ms_ = 0;
  HANDLE stop_ = nullptr, thread_ = nullptr;
};

}  // namespace
#else
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

// The running test's name, where a signal handler may read it.
char g_running[512] = "(before the first test)";
char g_processorNote[160];

class TNameKeeper : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    std::snprintf(g_running, sizeof g_running, "%s.%s", info.test_suite_name(), info.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { std::snprintf(g_running, sizeof g_running, "(between tests)"); }
};

double ProcessorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void OnProcessorLimit(int) {
  const char head[] = "\nvornix-test: ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, g_running, std::strlen(g_running));
  (void)!write(2, g_processorNote, std::strlen(g_processorNote));
  _exit(1);
}

// A test that never ends uses processor time; one that a busy machine holds back (the host
// tests run at nice 19 beside the Windows tests) uses none, so this bound holds for it
// whatever the load. VORNIX_TEST_CPU_LIMIT seconds, 300 unless given.
void GuardProcessorTime() {
  const char* given = std::getenv("VORNIX_TEST_CPU_LIMIT");
  const long seconds = given ? std::atol(given) : 300;
  if (seconds <= 0) return;
  std::snprintf(g_processorNote, sizeof g_processorNote,
                " used the program's %ld s of processor time: it works on and does not end\n", seconds);
  std::signal(SIGXCPU, OnProcessorLimit);
  rlimit r{};
  getrlimit(RLIMIT_CPU, &r);
  r.rlim_cur = r.rlim_max == RLIM_INFINITY ? rlim_t(seconds) : std::min(rlim_t(seconds), r.rlim_max);
  setrlimit(RLIMIT_CPU, &r);
}

// CTest's wall-clock bound is VORNIX_TEST_LIMIT seconds, far beyond what a test held back
// by the machine takes; half a minute before it the program ends itself, saying how much
// processor time it had, so a test waiting for what never comes shows as such.
class TWallGuard {
 public:
  TWallGuard() {
    const char* limit = std::getenv("VORNIX_TEST_LIMIT");
    const long seconds = limit ? std::atol(limit) : 0;
    if (seconds <= 60) return;
    seconds_ = seconds - 30;
    thread_ = std::thread([this] { Run(); });
  }
  ~TWallGuard() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> g(lock_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> g(lock_);
    if (ended_.wait_for(g, std::chrono::seconds(seconds_), [this] { return done_; })) return;
    std::fflush(stdout);
    std::fprintf(stderr, "\nvornix-test: %s reached the program's time limit (%ld s) with %.1f s of processor time used\n",
                 g_running, seconds_, ProcessorSeconds());
    std::fflush(stderr);
    _exit(1);
  }
  long seconds_ = 0;
  bool done_ = false;
  std::mutex lock_;
  std::condition_variable ended_;
  std::thread thread_;
};

}  // namespace
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TNameKeeper);
#ifdef _WIN32
  TWatchdog watchdog;
#else
  GuardProcessorTime();
  TWallGuard wallGuard;
#endif
  const int rc = RUN_ALL_TESTS();
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      const testing::TestResult& result = *info.result();
      if (!info.should_run() || !result.Skipped()) continue;
      std::string why;
      for (int p = 0; p < result.total_part_count(); ++p)
        if (result.GetTestPartResult(p).skipped()) why = result.GetTestPartResult(p).message();
      std::printf("skipped %s.%s: %s\n", suite.name(), info.name(), why.c_str());
    }
  }
  if (rc == 0 && unit.skipped_test_count() > 0)
    std::printf("vornix-test: %d skipped, none failed\n", unit.skipped_test_count());
  std::fflush(stdout);
  return rc;
}
