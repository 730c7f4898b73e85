/*
 * Tests the background file writer, whose work and reports are separate steps. Submit hands over a
 * path, bytes and a callback; waiting makes sure the write has finished, but the callback runs
 * only inside DeliverCompletions, on the thread that calls it. The queue is static and shared by
 * the tests, so the fixture stops and drains it after each one.
 */
#include "engine/file_write_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/file_io.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Copies what one callback was given, along with the thread it ran on, so that a test can check it
// after delivery.
struct Report {
  std::string written;
  bool failed = false;
  std::thread::id thread;
};

// The callback refers to the caller's vector, which must therefore live until the results have
// been delivered.
engine::FileWriteQueue::Done Recorder(std::vector<Report>& reports) {
  return [&reports](std::error_code error, std::vector<std::uint8_t>& written) {
    reports.push_back(Report{std::string(written.begin(), written.end()), bool(error), std::this_thread::get_id()});
  };
}

class FileWriteQueueTest : public testing::Test {
 protected:
  // Stops the queue first and then delivers, so that results still pending do not turn up in the
  // next test.
  void TearDown() override {
    engine::FileWriteQueue::Stop();
    engine::FileWriteQueue::DeliverCompletions();
  }
  fs::path folder = engine::Application::persistentDataPath() / "queued";
};

TEST_F(FileWriteQueueTest, AWriteLandsAndIsReportedOnlyWhenDelivered) {
  std::vector<Report> reports;
  const fs::path path = folder / "a.txt";
  const fs::path blocked = folder / "blocked";
  fs::create_directories(blocked / "child");  // a folder in place of the file: the write fails
  engine::FileWriteQueue::Submit(path, Bytes("first"), Recorder(reports));
  engine::FileWriteQueue::Submit(blocked, Bytes("never"), Recorder(reports));
  engine::FileWriteQueue::WaitAll();
  EXPECT_EQ(engine::ReadFile(path).value_or(""), "first");
  // Both writes are over, yet no callback has run, because waiting does not deliver.
  EXPECT_TRUE(reports.empty());
  engine::FileWriteQueue::DeliverCompletions();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].written, "first");
  EXPECT_FALSE(reports[0].failed);
  EXPECT_TRUE(reports[1].failed);
  // The callbacks ran on the test's own thread, so they need no locking.
  for (const Report& report : reports) EXPECT_EQ(report.thread, std::this_thread::get_id());
  engine::FileWriteQueue::DeliverCompletions();
  EXPECT_EQ(reports.size(), 2u);  // each result once
}

TEST_F(FileWriteQueueTest, TheLastOfManyWritesToOnePathWinsAndIsReportedLast) {
  std::vector<Report> reports;
  const fs::path path = folder / "b.txt";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    reports.clear();
    // Writes that are overtaken by a newer one for the same path may be dropped without a report.
    // The number of reports can therefore be anything from 1 to 50, but the last must be for "50".
    for (int i = 1; i <= 50; ++i) engine::FileWriteQueue::Submit(path, Bytes(std::to_string(i)), Recorder(reports));
    engine::FileWriteQueue::Wait(path);
    engine::FileWriteQueue::DeliverCompletions();
    EXPECT_EQ(engine::ReadFile(path).value_or(""), "50");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().written, "50");
    // Reported in the order written, none twice; the dropped ones not at all.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LT(std::stoi(reports[i - 1].written), std::stoi(reports[i].written));
    // A stopped queue starts a new worker with its next write.
    engine::FileWriteQueue::Stop();
  }
}

}  // namespace
