// Test fixtures: every test runs in its own temporary root, so nothing of it reaches the user's
// home or another test; and a clock the test moves by hand.
#pragma once

#include "platform/clock.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace rvz::testing {

// Points ROVAVUZI_ROOT at a fresh temporary folder for the duration of one test and makes the
// folders and the settings store forget what they saw before.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString Path() const { return dir_.path(); }
    // A path below the root.
    QString File(const QString& relative) const;
    // Writes a file below the root, creating its folders.
    void Write(const QString& relative, const QByteArray& contents) const;
    QByteArray Read(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// A test whose every case has its own root.
class TempRootTest : public ::testing::Test {
protected:
    TempRoot& Root() { return *root_; }
    void SetUp() override { root_ = std::make_unique<TempRoot>(); }
    void TearDown() override { root_.reset(); }

private:
    std::unique_ptr<TempRoot> root_;
};

// A clock that stands still until the test moves it. Installed for its lifetime.
class FakeClock final : public ClockSource {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t Ticks() override { return ticks_; }
    QDateTime Now() override { return now_.addMSecs(ticks_); }

    void Advance(std::int64_t ms) { ticks_ += ms; }
    void SetNow(const QDateTime& now) { now_ = now.addMSecs(-ticks_); }

private:
    std::int64_t ticks_ = 1000;
    QDateTime now_;
};

}  // namespace rvz::testing
